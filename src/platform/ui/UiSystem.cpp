#include "platform/ui/UiSystem.hpp"

namespace zb {

void UiSystem::processPointer(const Input&) {}
bool UiSystem::tap(Vec2) { return false; }
bool UiSystem::tapObject(SceneObject&) { return false; }
std::vector<UiElement> UiSystem::drawList() const { return {}; }

}  // namespace zb
