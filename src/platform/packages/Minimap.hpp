#pragma once
#include "platform/core/Behaviour.hpp"
#include "platform/core/SceneObject.hpp"

namespace zb {

// The minimap overlay: a top-down view around its follow target, drawn in a screen corner by
// the front-end while its object is shown. Markers are objects with a MinimapMarker.
class Minimap : public Behaviour {
public:
    Ref<SceneObject> followTarget;
    float viewRadius = 40;  // world units shown from the centre to the edge
    bool markersOn = true;
};

class MinimapMarker : public Component {
public:
    bool on = true;
};

}  // namespace zb
