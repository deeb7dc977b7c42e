#pragma once
#include "platform/core/Behaviour.hpp"

namespace zb {

// The root of a UI tree: while it is enabled on a shown object, the UI elements below it are
// drawn over the 3D view and take taps. Higher sortOrder draws on top.
class Canvas : public Behaviour {
public:
    int sortOrder = 0;
};

}  // namespace zb
