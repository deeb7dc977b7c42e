#include "platform/core/Camera.hpp"
#include "platform/core/Shape.hpp"
#include "platform/core/World.hpp"

namespace {

// A tiny scene for trying the runner and the front-end without the game.
void buildTestbed(zb::World& world) {
    auto& ground = world.create("Ground");
    ground.add<zb::Shape>(zb::Shape::Kind::Plane, zb::Vec3{20, 0, 20}, zb::Colour{0.3f, 0.6f, 0.3f, 1});
    auto& cam = world.create("MainCamera");
    cam.add<zb::Camera>();
    cam.transform().setPosition({0, 3, -8});
    cam.transform().lookAt({0, 0, 0});
}

const zb::Scenes::Registrar kTestbed{"Testbed", buildTestbed};

}  // namespace
