// Writes the game's sound clips as small mono 16-bit WAV files, so no audio ships in the tree.
// Usage: GenerateSounds OUTPUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Voice = std::function<double(double t)>;  // seconds → sample in -1..1

// Integers go out in the host's byte order, and WAV is little-endian, so this relies on a
// little-endian host.
void writeWav(const std::string& path, const std::vector<int16_t>& samples) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return;
    }
    auto u32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8 leading bytes: 36 more header bytes plus the samples.
    // Half a second is 11025 samples, 22050 bytes, so 22086 is written.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    std::fwrite(samples.data(), 2, samples.size(), f);
    std::fclose(f);
}

void render(const std::string& dir, const char* name, double seconds, const Voice& voice) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        double t = double(i) / kRate;
        // The factor stays at 1 until the last 10 ms, then falls in a straight line; 5 ms before
        // the end it is 0.5.
        double fadeOut = std::min(1.0, (seconds - t) / 0.01);  // no click at the end
        double v = std::clamp(voice(t) * fadeOut, -1.0, 1.0);
        // Scaling by 30000 keeps a full-scale voice inside the 16-bit limit of 32767.
        samples[i] = static_cast<int16_t>(v * 30000);
    }
    writeWav(dir + "/" + name + ".wav", samples);
}

double tone(double hz, double t) { return std::sin(2 * kPi * hz * t); }
double decay(double rate, double t) { return std::exp(-rate * t); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: GenerateSounds OUTPUT_DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    Voice click = [](double t) { return 0.8 * tone(1800, t) * decay(60, t); };
    render(dir, "click", 0.06, click);
    render(dir, "sound_touch", 0.06, click);
    render(dir, "coin", 0.25, [](double t) { return 0.5 * tone(t < 0.08 ? 988 : 1319, t) * decay(10, t); });
    render(dir, "win", 0.9, [](double t) {
        static const double notes[] = {523, 659, 784, 1047};
        // Each note lasts 0.2 s. From 0.8 s the quotient is 4, past the table, so min holds the
        // last note until 0.9 s.
        return 0.45 * tone(notes[std::min(3, int(t / 0.2))], t) * decay(2.5, t);
    });
    // The sine's phase holds t times the falling value, so the pitch heard drops at twice the
    // written slope: 440 - 520t, about 24 Hz at 0.8 s. The rising "pick" doubles its slope
    // likewise.
    render(dir, "lose", 0.8, [](double t) { return 0.45 * tone(440 - 260 * t, t) * decay(2, t); });
    // The two tones peak together at 0.7, below the clamp; the last 50 ms are silence.
    render(dir, "horn", 0.5, [](double t) { return 0.35 * (tone(392, t) + tone(494, t)) * (t < 0.45 ? 1 : 0); });
    render(dir, "door", 0.3, [](double t) { return 0.6 * tone(90 + 40 * std::sin(60 * t), t) * decay(9, t); });
    render(dir, "pick", 0.15, [](double t) { return 0.5 * tone(660 + 2000 * t, t) * decay(18, t); });
    return 0;
}
