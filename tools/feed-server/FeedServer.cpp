#include "FeedServer.hpp"

#include <httplib.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace feedserver {

namespace {

constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";

// The id appears both as GameId and in the picture's address, whose route matches lowercase
// letters only: an id with a digit or a capital would get links that answer 404.
struct PromotedGame {
    const char* id;
    const char* appId;
    const char* title;
    unsigned char colour[3];
};
// The first is the app the feed is fetched by: it must never promote itself.
const PromotedGame kGames[] = {
    {"zembrook", "com.vantoria.zembrook", "Zembrook", {240, 180, 30}},
    {"harbourhop", "com.vantoria.harbourhop", "Harbour Hop", {30, 120, 200}},
    {"skylantern", "com.vantoria.skylantern", "Sky Lantern", {190, 50, 120}},
};

struct Shape {
    const char* name;  // in the picture's address
    const char* member;  // in the feed
    int width, height;
};
// A new row is enough to add a member to every feed item and a picture behind it; the name must
// stay within a-z for the route to match.
const Shape kShapes[] = {{"banner", "Banner", 480, 80}, {"interstitial", "Interstitial", 640, 360}, {"native", "Native", 300, 300}};

constexpr size_t kHugeBodyBytes = 100u << 20;
constexpr int kHugeSide = 30000;
constexpr auto kDripEvery = std::chrono::milliseconds(100);

// The system's font, for the games' titles on their pictures; without it they go untitled.
struct TitleFont {
    // stb_truetype keeps pointers into these bytes rather than a copy, so they must live, unmoved,
    // as long as info is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ready = false;
    TitleFont() {
        std::ifstream in(FEED_SERVER_FONT_FILE, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), {});
        // The empty check comes first so that a missing font file is never parsed.
        ready = !data.empty() && stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0));
    }
};

// The title in white with a dark shadow, centred, as large as fits.
void drawTitle(std::vector<unsigned char>& rgb, const Shape& shape, const std::string& title) {
    // Loaded at the first title and shared from then on; initialising a local static is
    // thread-safe, which matters because pictures are drawn on the server's worker threads.
    static const TitleFont font;
    if (!font.ready) return;
    float px = shape.height * 0.4f, scale = stbtt_ScaleForPixelHeight(&font.info, px);
    // Cuts each advance to whole pixels exactly as the drawing loop does, so the measured width is
    // the width drawn and the centring holds.
    auto widthAt = [&](float s) {
        int width = 0;
        for (char c : title) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font.info, c, &advance, &bearing);
            width += static_cast<int>(advance * s);
        }
        return width;
    };
    // Shrinks only when needed: on the 480 wide banner the limit is 432, so a title measuring 540
    // has its scale multiplied by 0.8.
    if (widthAt(scale) > shape.width * 0.9f) scale *= shape.width * 0.9f / widthAt(scale);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &gap);
    // descent is negative and y grows downwards, so half the sum moves the baseline below the
    // middle. With ascent 800, descent -200 and scale 0.032 on the 80 high banner, that is 40 + 9
    // = 49.
    const int baseline = shape.height / 2 + static_cast<int>((ascent + descent) * scale / 2);
    // The dark pass, 3 pixels right and down, has to come first so that the white one covers it.
    for (auto [offset, ink] : {std::pair{3, 40}, std::pair{0, 255}}) {
        int x = (shape.width - widthAt(scale)) / 2 + offset;
        for (char c : title) {
            int w = 0, h = 0, x0 = 0, y0 = 0;
            // A space yields a null bitmap with zero width and height; the pixel loops then do
            // nothing and only the advance counts.
            unsigned char* glyph = stbtt_GetCodepointBitmap(&font.info, scale, scale, c, &w, &h, &x0, &y0);
            for (int gy = 0; gy < h; ++gy)
                for (int gx = 0; gx < w; ++gx) {
                    const int px2 = x + x0 + gx, py = baseline + offset + y0 + gy;
                    // Without this clipping a glyph past the right edge would land in the next
                    // row, and one past the top or bottom outside the buffer.
                    if (px2 < 0 || py < 0 || px2 >= shape.width || py >= shape.height) continue;
                    const float a = glyph[gy * w + gx] / 255.0f;
                    for (int ch = 0; ch < 3; ++ch) {
                        unsigned char& p = rgb[(static_cast<size_t>(py) * shape.width + px2) * 3 + ch];
                        // Blends by the glyph's coverage, which keeps edges smooth: a pixel of 100
                        // under white at coverage 128 becomes 49.8 + 128, stored as 177.
                        p = static_cast<unsigned char>(p * (1 - a) + ink * a);
                    }
                }
            stbtt_FreeBitmap(glyph, nullptr);
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font.info, c, &advance, &bearing);
            x += static_cast<int>(advance * scale);
        }
    }
}

// A picture in the game's colour: a lit gradient with a faint ring and the game's title, so that
// tiles of different games and shapes tell apart at a glance.
std::string picture(const PromotedGame& game, const Shape& shape) {
    std::vector<unsigned char> rgb(static_cast<size_t>(shape.width) * shape.height * 3);
    const float cx = shape.width * 0.5f, cy = shape.height * 0.5f, ring = std::min(shape.width, shape.height) * 0.35f;
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x) {
            // Falls from 1.0 in the top row to just above 0.55 in the bottom one, so base never
            // exceeds the game's colour and fits a byte.
            float light = 0.55f + 0.45f * (1 - static_cast<float>(y) / shape.height);
            float d = std::hypot(x - cx, y - cy);
            // The ring's half-width grows with the picture but is at least 3 pixels: the banner
            // has radius 28 and 3.36, the interstitial 126 and 15.12.
            bool onRing = std::fabs(d - ring) < std::max(3.0f, ring * 0.12f);
            bool onBorder = x < 4 || y < 4 || x >= shape.width - 4 || y >= shape.height - 4;
            for (int c = 0; c < 3; ++c) {
                const float base = game.colour[c] * light;
                rgb[(static_cast<size_t>(y) * shape.width + x) * 3 + c] = static_cast<unsigned char>(
                    onBorder ? 255 : onRing ? base + (255 - base) * 0.3f : base);
            }
        }
    drawTitle(rgb, shape, game.title);
    std::string png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and reaches the
    // string through the context argument.
    stbi_write_png_to_func([](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size); },
                           &png, shape.width, shape.height, 3, rgb.data(), shape.width * 3);
    return png;
}

// Appends one PNG chunk: length, type, data, checksum. The length counts the data alone while the
// CRC covers type and data, so an empty IEND has length 0 but still a CRC over its four letters.
void chunk(std::string& png, const char* type, const std::string& data) {
    auto be32 = [&png](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<char>((v >> s) & 0xff));
    };
    be32(static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    be32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A real grey PNG of kHugeSide × kHugeSide black pixels (900 MB once decoded), deflated row by
// row so that it never exists unpacked here; it packs to well under a megabyte.
std::string hugePng() {
    z_stream z{};
    // Window bits of 15 give the zlib wrapper that PNG requires; Z_RLE suits input that is one
    // long run of equal bytes.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_RLE) != Z_OK) throw std::runtime_error("deflateInit failed");
    // Each PNG row starts with a filter byte, hence the extra one; zero there means no filter, so
    // a single all-zero buffer serves for every row.
    std::vector<unsigned char> row(kHugeSide + 1, 0), out(1 << 16);
    std::string idat;
    // Repeats while deflate fills the whole output buffer, since more may then be waiting; space
    // left over means this input is used up.
    auto pump = [&](int flush) {
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            idat.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    };
    for (int y = 0; y < kHugeSide; ++y) {
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        pump(Z_NO_FLUSH);
    }
    pump(Z_FINISH);
    deflateEnd(&z);

    std::string header;
    for (uint32_t v : {static_cast<uint32_t>(kHugeSide), static_cast<uint32_t>(kHugeSide)})
        for (int s = 24; s >= 0; s -= 8) header.push_back(static_cast<char>((v >> s) & 0xff));
    // The explicit length keeps the zero bytes, where a plain literal would end after the first
    // byte. With the two sizes this makes the 13 bytes of IHDR.
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", idat);
    chunk(png, "IEND", "");
    return png;
}

}  // namespace

// Each name is also the last part of an address under /fault/ and a value for the feed's
// "pictures" parameter, so an entry and its route must be added or renamed together.
const std::vector<FeedServer::Fault>& FeedServer::faults() {
    static const std::vector<Fault> list = {
        {"not-found", "404 Not Found"},
        {"server-error", "500 Internal Server Error"},
        {"not-json", "200 with an HTML page"},
        {"wrong-shape", "JSON whose \"Items\" hold games of the wrong types"},
        {"empty-items", "a feed whose \"Items\" is empty"},
        {"huge", "a 100 MB body"},
        {"drip", "a body of one byte every 100 ms, without end"},
        {"timeout", "a connection that is accepted and never answered"},
        {"redirect-loop", "a redirect to itself"},
        {"redirect-file", "a redirect to file:///etc/passwd"},
        {"not-image", "200 image/png with an HTML page"},
        {"huge-image", "a real PNG of 30000 x 30000 pixels"},
    };
    return list;
}

// The same links the feed carries, in the same order, so the first is the fetching app's own.
std::vector<std::string> FeedServer::gameLinks() {
    std::vector<std::string> links;
    for (const auto& g : kGames) links.push_back(std::string(kStorePage) + g.appId);
    return links;
}

FeedServer::FeedServer(int port) : server_(std::make_unique<httplib::Server>()) {
    routes();
    // Port 0 lets the system choose a free one. Binding happens here and not on the thread, so
    // url() is right as soon as the constructor returns and a failure throws before there is a
    // thread to join.
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) throw std::runtime_error("the feed server could not listen on 127.0.0.1:" + std::to_string(port));
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

FeedServer::~FeedServer() {
    // Must come first: the drip and timeout handlers run until they see this flag, and the join
    // would wait for them forever.
    stopping_ = true;
    server_->stop();
    thread_.join();
}

std::string FeedServer::url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

// Takes the path without its query, so "/feed?games=self" is counted under "/feed"; a path never
// asked for gives 0.
int FeedServer::requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = requests_.find(path);
    return it == requests_.end() ? 0 : it->second;
}

void FeedServer::count(const std::string& path) {
    std::lock_guard lock(mutex_);
    ++requests_[path];
}

// Built at the first request and unchanged afterwards, which is why the reference may be used once
// the lock is gone. While it is being built, counting waits on the same mutex.
const std::string& FeedServer::hugePicture() {
    std::lock_guard lock(mutex_);
    if (hugePicture_.empty()) hugePicture_ = hugePng();
    return hugePicture_;
}

void FeedServer::routes() {
    httplib::Server& s = *server_;
    // Unhandled passes the request on to its route; counting here includes paths that no route
    // matches.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        count(req.path);
        return httplib::Server::HandlerResponse::Unhandled;
    });

    s.Get("/feed", [this](const httplib::Request& req, httplib::Response& res) {
        // Names a fault that every picture link then points to: "/feed?pictures=huge-image" gives
        // a valid feed whose pictures all lead to /fault/huge-image.
        const std::string fault = req.get_param_value("pictures");
        nlohmann::json items = nlohmann::json::array();
        for (const auto& g : kGames) {
            nlohmann::json game = {{"GameId", g.id}, {"GameLink", std::string(kStorePage) + g.appId}};
            for (const auto& shape : kShapes)
                game[shape.member] = url(fault.empty() ? "/pictures/" + std::string(g.id) + "/" + shape.name + ".png"
                                                       : "/fault/" + fault);
            items.push_back(game);
            // Stops after the first game, leaving a feed that offers nothing but the fetching app
            // itself.
            if (req.get_param_value("games") == "self") break;
        }
        res.set_content(nlohmann::json{{"Items", items}}.dump(2), "application/json");
    });

    s.Get(R"(/pictures/([a-z]+)/([a-z]+)\.png)", [](const httplib::Request& req, httplib::Response& res) {
        for (const auto& g : kGames)
            for (const auto& shape : kShapes)
                if (req.matches[1] == g.id && req.matches[2] == shape.name) return res.set_content(picture(g, shape), "image/png");
        res.status = 404;
    });

    s.Get("/fault/not-found", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("<html><body>Not Found</body></html>", "text/html");
    });
    s.Get("/fault/server-error", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("<html><body>Internal Server Error</body></html>", "text/html");
    });
    s.Get("/fault/not-json", [](const httplib::Request&, httplib::Response& res) {
        // Labelled as JSON on purpose, so that only parsing the body reveals the page.
        res.set_content("<html><body>Welcome!</body></html>", "application/json");
    });
    s.Get("/fault/wrong-shape", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"Items":[{"GameId":42,"GameLink":["not","a","link"],"Banner":null}]})", "application/json");
    });
    s.Get("/fault/empty-items", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"Items":[]})", "application/json");
    });
    s.Get("/fault/huge", [](const httplib::Request&, httplib::Response& res) {
        // Shared because the provider is called again and again after this handler has returned.
        // Blocks of 65536 bytes reach the 104857600 limit after exactly 1600 writes, and the
        // following call ends the body.
        auto sent = std::make_shared<size_t>(0);
        res.set_chunked_content_provider("application/json", [sent](size_t, httplib::DataSink& sink) {
            if (*sent >= kHugeBodyBytes) {
                sink.done();
                return true;
            }
            static const std::string block(1 << 16, ' ');
            *sent += block.size();
            return sink.write(block.data(), block.size());
        });
    });
    s.Get("/fault/drip", [this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(kDripEvery);
            // Returning false breaks off the response, so it ends when the server is stopping or
            // the client has gone.
            return !stopping_ && sink.write(" ", 1);
        });
    });
    // Holds its worker thread until the destructor raises stopping_; the 503 merely lets the
    // handler finish.
    s.Get("/fault/timeout", [this](const httplib::Request&, httplib::Response& res) {
        while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        res.status = 503;
    });
    s.Get("/fault/redirect-loop", [](const httplib::Request&, httplib::Response& res) {
        // Each hop is a new request and is counted, so requests() tells how many the client
        // followed.
        res.set_redirect("/fault/redirect-loop");
    });
    s.Get("/fault/redirect-file", [](const httplib::Request&, httplib::Response& res) {
        // Only the Location header carries this address; the server opens no file.
        res.set_redirect("file:///etc/passwd");
    });
    s.Get("/fault/not-image", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body>Not a picture</body></html>", "image/png");
    });
    s.Get("/fault/huge-image", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(hugePicture(), "image/png");
    });
}

}  // namespace feedserver
