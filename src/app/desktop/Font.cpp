/*
 * Draws a TrueType font's glyphs into one atlas as they are first asked for and supplies it as an
 * OpenGL texture. glyph() works in memory only and marks the atlas dirty; bind() uploads it whole
 * if it changed. Glyphs for a draw must therefore be fetched before bind(), which also needs a
 * current OpenGL context.
 */
#include "app/desktop/Font.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace zb::desktop {
namespace {
constexpr int kAtlasSize = 1024;
// Keeps linear filtering at a glyph's edge from picking up its neighbour.
constexpr int kPadding = 2;
}  // namespace

struct Font::Impl {
    // stb_truetype keeps pointing into these bytes, so they must stay unchanged as long as info is
    // used.
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    float scale = 1;
    std::vector<unsigned char> atlas = std::vector<unsigned char>(kAtlasSize * kAtlasSize);
    int penX = kPadding, penY = kPadding, rowHeight = 0;
    // True from the start, so the first bind() gives the texture its storage even with no glyph
    // drawn.
    bool dirty = true;
    TextureName texture;
    // References into an unordered_map survive later insertions, so those glyph() returns stay
    // valid as long as the font.
    std::unordered_map<uint32_t, Glyph> glyphs;
};

Font::Font(const std::string& path) : impl_(new Impl) {
    std::ifstream in(path, std::ios::binary);
    impl_->ttf.assign(std::istreambuf_iterator<char>(in), {});
    if (impl_->ttf.empty() || !stbtt_InitFont(&impl_->info, impl_->ttf.data(), 0)) {
        // The destructor does not run when a constructor throws.
        delete impl_;
        throw std::runtime_error("cannot read font " + path);
    }
    impl_->scale = stbtt_ScaleForPixelHeight(&impl_->info, kBakeSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &asc, &desc, &gap);
    ascent_ = asc * impl_->scale;
    // The descent is negative below the baseline: 800 - (-200) + 0 makes 1000 font units.
    lineHeight_ = (asc - desc + gap) * impl_->scale;
}

Font::~Font() { delete impl_; }

const Font::Glyph& Font::glyph(uint32_t cp) {
    auto it = impl_->glyphs.find(cp);
    if (it != impl_->glyphs.end()) return it->second;
    Impl& m = *impl_;
    // A code point the font lacks gives index 0, the font's own missing-glyph shape, which is then
    // cached for it.
    int index = stbtt_FindGlyphIndex(&m.info, static_cast<int>(cp));
    int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&m.info, index, &advance, &bearing);
    stbtt_GetGlyphBitmapBox(&m.info, index, m.scale, m.scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // Glyphs fill rows from the left: at penX = 1000 a width of 30 needs 1032, so a new row starts
    // below the tallest glyph of this one.
    if (m.penX + w + kPadding > kAtlasSize) {
        m.penX = kPadding;
        m.penY += m.rowHeight + kPadding;
        m.rowHeight = 0;
    }
    // Without a bitmap, as for a space, the advance still moves the text on.
    Glyph g{0, 0, 0, 0, 0, 0, 0, 0, advance * m.scale};
    // A full atlas leaves further glyphs blank rather than corrupting others.
    if (w > 0 && h > 0 && m.penY + h + kPadding <= kAtlasSize) {
        stbtt_MakeGlyphBitmap(&m.info, &m.atlas[m.penY * kAtlasSize + m.penX], w, h, kAtlasSize, m.scale, m.scale, index);
        g = {float(m.penX) / kAtlasSize, float(m.penY) / kAtlasSize, float(m.penX + w) / kAtlasSize,
             float(m.penY + h) / kAtlasSize, float(x0), float(y0), float(x1), float(y1), advance * m.scale};
        m.penX += w + kPadding;
        m.rowHeight = std::max(m.rowHeight, h);
        m.dirty = true;
    }
    return m.glyphs.emplace(cp, g).first->second;
}

float Font::kerning(uint32_t a, uint32_t b) const {
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)) * impl_->scale;
}

void Font::bind() {
    Impl& m = *impl_;
    // Made here rather than in the constructor, so a font can be loaded before there is a context.
    if (!m.texture.get()) {
        m.texture = makeTexture();
        glBindTexture(GL_TEXTURE_2D, m.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The single channel reads as white with the glyph's coverage as alpha.
        GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    glBindTexture(GL_TEXTURE_2D, m.texture);
    if (m.dirty) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, m.atlas.data());
        m.dirty = false;
    }
}

std::vector<uint32_t> Font::decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The leading bits tell how many bytes follow: 110 one, 1110 two, 11110 three. A
        // continuation byte in this place gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // i + extra is the sequence's last byte, so one cut off by the end of the text is caught
        // here too.
        if (extra < 0 || i + extra >= s.size()) {
            out.push_back(0xFFFD);  // a stray byte: show the replacement mark and go on
            ++i;
            continue;
        }
        // Keeps the lead byte's payload: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9, é.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(valid ? cp : 0xFFFD);
        // A broken sequence gives up only its first byte, so C3 41 yields the mark and then A.
        i += valid ? extra + 1 : 1;
    }
    return out;
}

}  // namespace zb::desktop
