#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zb {

// An RGBA picture in memory, 8 bits a channel, rows top to bottom.
struct Texture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Decodes PNG or JPEG bytes; nullptr when they are not a picture.
    static std::shared_ptr<Texture> decode(const std::string& bytes);
};

}  // namespace zb
