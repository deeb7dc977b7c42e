#pragma once
#include <memory>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Shape.hpp"
#include "platform/ui/Texture.hpp"

namespace zb {

// A texture drawn as it is (a downloaded picture); takesTaps says whether it takes taps.
class RawImage : public Behaviour {
public:
    std::shared_ptr<Texture> texture;
    Colour color;
    bool takesTaps = true;
};

}  // namespace zb
