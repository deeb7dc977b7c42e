#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Texture.hpp"

namespace zb {

// Pictures for named sprites: an image whose sprite names a picture draws it, tinted by the
// image's colour; any other sprite name draws as a rounded panel in that colour. Scenes register
// their pictures at start-up; each is painted on first use and then kept.
class Pictures {
public:
    using Painter = std::function<Texture()>;
    static void add(const std::string& name, Painter paint);
    struct Registrar {
        Registrar(const std::string& name, Painter paint) { add(name, std::move(paint)); }
    };
    // Null when no picture has that name.
    static std::shared_ptr<Texture> find(const std::string& name);
    // Paints every picture not painted yet, ahead of its first use (the window does it on a
    // thread of its own while it opens).
    static void paintAll();
};

}  // namespace zb
