#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/desktop/Gl.hpp"

namespace zb::desktop {

// DejaVu Sans rasterised on demand into one alpha atlas: any code point the text uses.
class Font {
public:
    struct Glyph {
        float u0, v0, u1, v1;          // in the atlas
        float x0, y0, x1, y1;          // quad relative to the pen on the baseline, in baked pixels
        float advance;
    };
    explicit Font(const std::string& ttfPath);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    static constexpr float kBakeSize = 48;  // pixels; drawn sizes scale from it
    const Glyph& glyph(uint32_t codepoint);
    float kerning(uint32_t a, uint32_t b) const;
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }
    // Binds the atlas, uploading glyphs rasterised since the last bind.
    void bind();

    static std::vector<uint32_t> decodeUtf8(std::string_view text);

private:
    struct Impl;
    Impl* impl_;
    float ascent_ = 0, lineHeight_ = 0;
};

}  // namespace zb::desktop
