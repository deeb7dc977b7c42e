#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zb {

// How large a picture from outside may be before it is decoded.
struct PictureCaps {
    int maxSide = 4096;
    long long maxPixels = 2048LL * 2048;
};

// An RGBA picture in memory, 8 bits a channel, rows top to bottom.
struct Texture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Decodes PNG or JPEG bytes; nullptr when they are not a picture.
    static std::shared_ptr<Texture> decode(const std::string& bytes);
    // The same, refusing from the header alone a picture beyond the caps; nullptr with the
    // reason in `error` when it is not a picture or too large.
    static std::shared_ptr<Texture> decode(const std::string& bytes, const PictureCaps& caps, std::string& error);
};

}  // namespace zb
