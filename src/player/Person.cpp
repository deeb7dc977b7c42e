#include "player/Person.hpp"

#include "platform/core/SceneObject.hpp"

void Person::onStart() { anim = object().get<zb::Animator>(); }
