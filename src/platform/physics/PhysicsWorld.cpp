#include "platform/physics/PhysicsWorld.hpp"

namespace zb {

struct PhysicsWorld::Impl {};
PhysicsWorld::PhysicsWorld(World&) : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::simulate(float, float) {}
std::optional<RayHit> PhysicsWorld::raycast(Vec3, Vec3, float, uint32_t) const { return std::nullopt; }

}  // namespace zb
