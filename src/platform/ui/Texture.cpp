/*
 * Turns PNG or JPEG bytes into a Texture through stb_image. The header is read and checked against
 * the caps first, and only then are the pixels decoded and copied out.
 */
#include "platform/ui/Texture.hpp"

#include <climits>
#include <limits>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

namespace zb {

std::shared_ptr<Texture> Texture::decode(const std::string& bytes) {
    std::string error;
    // With the largest values as caps no size is refused; the reason for a failure is dropped.
    return decode(bytes, {std::numeric_limits<int>::max(), std::numeric_limits<long long>::max()}, error);
}

std::shared_ptr<Texture> Texture::decode(const std::string& bytes, const PictureCaps& caps, std::string& error) {
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int w = 0, h = 0, channels = 0;
    // stb_image takes the length as an int, so longer input is turned away before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX) ||
        !stbi_info_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels)) {
        error = "not a picture";
        return nullptr;
    }
    // The header's size, before a pixel is allocated.
    if (w > caps.maxSide || h > caps.maxSide || static_cast<long long>(w) * h > caps.maxPixels) {
        // With the default caps 4096 x 1024 passes, being exactly 4194304 pixels, while 4096 x
        // 1025 ends here.
        error = "picture too large: " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
        return nullptr;
    }
    // The 4 asks for RGBA whatever the file holds; channels receives the file's own count, so it
    // must not be used to size the copy.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        error = "not a picture";
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->width = w;
    texture->height = h;
    texture->rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return texture;
}

}  // namespace zb
