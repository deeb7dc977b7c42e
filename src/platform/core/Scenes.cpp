/*
 * Switches scenes: loadNow() at once, load() and loadAsync() through endOfFrame(). Unknown names
 * are refused and logged up front, and accepted ones end in activate(), which unloads the old
 * scene, builds and traces the new one, then tells the listeners.
 */
#include "platform/core/Scenes.hpp"

#include <algorithm>

#include "platform/core/World.hpp"

namespace zb {

std::map<std::string, Scenes::Builder>& Scenes::globals() {
    static std::map<std::string, Builder> builders;
    return builders;
}

void Scenes::registerGlobal(const std::string& name, Builder builder) { globals()[name] = std::move(builder); }

Scenes::Scenes(World& world) : world_(world), builders_(globals()) {}

std::vector<std::string> Scenes::names() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : builders_) out.push_back(name);
    return out;
}

bool Scenes::known(const std::string& name) const {
    if (has(name)) return true;
    world_.log().write("Scene \"" + name + "\" is not a known scene; nothing was loaded");
    return false;
}

void Scenes::load(const std::string& name) {
    // A later request in the same frame replaces an earlier one; an unknown name leaves it
    // standing.
    if (known(name)) requested_ = name;
}

std::shared_ptr<SceneLoad> Scenes::loadAsync(const std::string& name) {
    if (!known(name)) return nullptr;
    auto op = std::make_shared<SceneLoad>();
    op->name_ = name;
    op->startedAt_ = world_.time().realTime;
    background_.push_back(op);
    return op;
}

bool Scenes::loadNow(const std::string& name) {
    if (!known(name)) return false;
    activate(name);
    return true;
}

void Scenes::endOfFrame() {
    // Emptied before anything is activated, so a load() called while the new scene is being built
    // is kept for the next call.
    std::optional<std::string> next = std::exchange(requested_, std::nullopt);
    for (auto it = background_.begin(); it != background_.end();) {
        SceneLoad& op = **it;
        double share = (world_.time().realTime - op.startedAt_) / kBackgroundLoadSeconds;
        // Waiting fills only the first 0.9: half the time gives 0.45, and a load past its time
        // stays at 0.9 until it is activated.
        op.progress_ = static_cast<float>(std::clamp(share, 0.0, 1.0) * 0.9);
        // One scene is activated per call. A pending load() or an earlier ready entry goes first,
        // and this one stays queued for a later frame.
        if (op.progress_ >= 0.9f && op.activateWhenReady && !next) {
            next = op.name_;
            op.progress_ = 1;
            op.done_ = true;
            it = background_.erase(it);
        } else {
            ++it;
        }
    }
    if (next) activate(*next);
}

void Scenes::activate(const std::string& name) {
    world_.unloadScene();
    active_ = name;
    world_.buildScene(builders_.at(name));
    world_.trace().emit({{"type", "scene"}, {"name", name}});
    // Walks a copy, since a listener may add or forget listeners while it runs; one forgotten
    // midway is still called this time.
    for (auto& [id, listener] : std::vector(listeners_)) listener(name);
}

int Scenes::onLoaded(std::function<void(const std::string&)> listener) {
    listeners_.emplace_back(++nextListener_, std::move(listener));
    return nextListener_;
}

void Scenes::forgetLoaded(int listener) {
    std::erase_if(listeners_, [listener](const auto& l) { return l.first == listener; });
}

}  // namespace zb
