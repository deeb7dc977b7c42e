#include "platform/core/World.hpp"

#include <algorithm>
#include <limits>
#include <typeinfo>
#include <utility>

namespace zb {

namespace {
World* gCurrent = nullptr;

// A snapshot, so that moments may add components while we walk them.
std::vector<Behaviour*> behavioursOf(const SceneObject& obj) {
    std::vector<Behaviour*> out;
    for (const auto& c : obj.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.push_back(b);
    return out;
}

std::vector<std::function<void()>>& staticResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

World::StaticReset::StaticReset(std::function<void()> reset) { staticResets().push_back(std::move(reset)); }

World::World() : prefs_(Preferences::inMemory(trace_)), physics_(std::make_unique<PhysicsWorld>(*this)) {
    previous_ = gCurrent;
    gCurrent = this;
    for (auto& reset : staticResets()) reset();
}

World::~World() {
    sequences_.clear();
    unloadScene();
    for (size_t i = 0; i < objects_.size(); ++i)  // kept objects; children went with their roots
        if (objects_[i]->alive()) destroyNow(*objects_[i]);
    objects_.clear();
    physics_.reset();
    gCurrent = previous_;
}

World& World::current() {
    if (!gCurrent) throw MissingReference("no world is running");
    return *gCurrent;
}

Web& World::web() {
    if (!web_) web_ = std::make_unique<Web>(trace_);
    return *web_;
}

// ---------------------------------------------------------------------------------------------
// One frame, in this order.
void World::frame(float realDeltaTime) {
    // 1. Time.
    time_.realDeltaTime = realDeltaTime;
    time_.deltaTime = suspended_ ? 0 : realDeltaTime * time_.timeScale;
    time_.realTime += realDeltaTime;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    // 2. Input, and the taps it makes on buttons.
    input_.beginFrame();
    ui_.processPointer(input_);
    if (web_) web_->poll();
    // 3. First moment of behaviours that have not started.
    startBehaviours();
    // 4. Physics: fixed steps of game time, zone and collision events after each.
    physics_->simulate(time_.deltaTime, time_.fixedStep);
    // 5. Per-frame routines of the live, started behaviours: one created or come alive during
    // the pass first runs next frame (a new one after its start in step 3).
    runRoutine(framers_, "onFrame", [](Behaviour& b) { b.onFrame(); });
    // 6. Timed step sequences whose wait is over, in the order they were started.
    resumeSequences();
    // 7. After movement: cameras.
    runRoutine(lateFramers_, "onLateFrame", [](Behaviour& b) { b.onLateFrame(); });
    // 8. Render (front-end only).
    if (renderHook_) renderHook_();
    // 9. End of frame: destructions, then a requested scene load.
    destroyPending();
    scenes_.endOfFrame();
}
// ---------------------------------------------------------------------------------------------

// Runs a routine over those due when the pass began (see RoutineList): one who comes alive during
// it first runs next frame.
template <class Call>
void World::runRoutine(RoutineList& list, const char* moment, Call call) {
    list.run([&](Behaviour& b) { guarded(b, moment, [&] { call(b); }); });
}

void World::setTimeScale(float scale) {
    if (scale < 0) scale = 0;
    if (scale == time_.timeScale) return;
    time_.timeScale = scale;
    trace_.emit({{"type", "timescale"}, {"value", scale}});
}

void World::setSuspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    input_.setSuspended(suspended);
    trace_.emit({{"type", "suspended"}, {"value", suspended}});
}

void World::sendToBackground() {
    for (Behaviour* b : std::vector(behaviours_))
        if (b->live_) guarded(*b, "onSentToBackground", [b] { b->onSentToBackground(); });
}

SceneObject& World::create(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& obj = *objects_.back();
    if (parent) obj.transform().setParent(parent, false);
    return obj;
}

void World::destroy(SceneObject& object, float delay) {
    if (object.destroyRequested_) return;
    if (delay <= 0) {
        object.destroyRequested_ = true;
        object.transform_.moved();
    }
    pendingDestroy_.push_back({Ref<SceneObject>(object), time_.time + std::max(0.0f, delay)});
    destroyDue_ = std::min(destroyDue_, pendingDestroy_.back().at);
}

void World::keepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent()) root = root->parent();
    root->keptAcrossLoads_ = true;
}

SceneObject* World::find(const std::string& path) const {
    std::string first = path.substr(0, path.find('/'));
    for (const auto& o : objects_) {
        if (o->name() != first || o->destroyRequested()) continue;
        if (first.size() == path.size()) return o.get();
        if (SceneObject* found = o->findChild(path.substr(first.size() + 1))) return found;
    }
    return nullptr;
}

SceneObject* World::findWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (o->tag() == tag && !o->destroyRequested() && o->shownInHierarchy()) return o.get();
    return nullptr;
}

// --- behaviour moments --------------------------------------------------------------------

void World::componentAdded(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        b->serial_ = ++behavioursMade_;
        for (auto* list : {&behaviours_, &unstarted_}) list->push_back(b);
        if (!building_) refreshBehaviour(*b);
    }
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    world().refreshBehaviour(*this);
}

// The empty defaults: a behaviour without its own routine leaves that frame pass for good.
void Behaviour::onFrame() {
    framesUnused_ = true;
    world().refreshRoutines(*this);
}

void Behaviour::onLateFrame() {
    lateFramesUnused_ = true;
    world().refreshRoutines(*this);
}

SequenceHandle Behaviour::startSequence(Coroutine sequence) { return world().startSequence(*this, std::move(sequence)); }

void World::removeComponent(Component& component) {
    if (!component.alive()) return;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) takeDown(*b);
    component.detached();
    component.life_->alive = false;
    auto& owned = component.object().components_;
    auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == &component; });
    removed_.push_back(std::move(*it));
    owned.erase(it);
    component.object().componentsChanged();
}

void World::refreshBehaviour(Behaviour& b) {
    if (!b.alive()) return;  // taken off during this pass
    SceneObject& obj = b.object();
    bool shown = obj.shownInHierarchy() && !obj.destroyRequested_;
    if (shown && !b.created_) {
        b.created_ = true;
        guarded(b, "onCreate", [&b] { b.onCreate(); });
        shown = obj.shownInHierarchy() && !obj.destroyRequested_;  // it may have hidden its object
    }
    bool live = shown && b.enabled_ && b.alive();
    if (live == b.live_) return;
    b.live_ = live;
    refreshRoutines(b);
    startsDue_ |= live && !b.started_;
    if (live) guarded(b, "onEnable", [&b] { b.onEnable(); });
    else guarded(b, "onDisable", [&b] { b.onDisable(); });
}

// Its last moments, as its component or object goes.
void World::takeDown(Behaviour& b) {
    if (b.live_) {
        b.live_ = false;
        refreshRoutines(b);
        guarded(b, "onDisable", [&b] { b.onDisable(); });
    }
    if (b.created_) guarded(b, "onDestroy", [&b] { b.onDestroy(); });
}

namespace {
// Joins or leaves a list of routines; returns whether it is in it now.
bool place(RoutineList& list, Behaviour& b, uint32_t serial, bool in, bool due) {
    if (due != in) due ? list.join(b, serial) : list.leave(b, serial);
    return due;
}
}  // namespace

void World::refreshRoutines(Behaviour& b) {
    const bool runs = b.live_ && b.started_;
    b.framing_ = place(framers_, b, b.serial_, b.framing_, runs && !b.framesUnused_);
    b.lateFraming_ = place(lateFramers_, b, b.serial_, b.lateFraming_, runs && !b.lateFramesUnused_);
}

void World::refreshSubtree(SceneObject& root) {
    if (building_) return;
    for (Behaviour* b : behavioursOf(root)) refreshBehaviour(*b);
    for (SceneObject* child : std::vector(root.transform().children())) refreshSubtree(*child);
}

// Over those unstarted when the pass began, as runRoutine; most frames none came alive.
void World::startBehaviours() {
    if (!std::exchange(startsDue_, false)) return;
    bool started = false;
    for (size_t i = 0, n = unstarted_.size(); i < n; ++i)
        if (Behaviour* b = unstarted_[i]; b->live_ && !b->started_) {
            b->started_ = started = true;
            refreshRoutines(*b);
            guarded(*b, "onStart", [b] { b->onStart(); });
        }
    if (started) std::erase_if(unstarted_, [](Behaviour* b) { return b->started_; });
}

void World::reportFailure(Behaviour& b, const char* moment, const std::string& what) {
    log_.write("Error in " + b.object().name() + " (" + typeid(b).name() + ") " + moment + ": " + what);
}

// --- timed step sequences -----------------------------------------------------------------

SequenceHandle World::startSequence(Behaviour& owner, Coroutine sequence) {
    Running r{sequence.release(), Ref<SceneObject>(owner.object()), std::make_shared<SequenceState>()};
    SequenceHandle handle(r.state);
    if (!r.handle) return handle;
    if (!finishIfEnded(r)) sequences_.add(std::move(r));
    return handle;
}

bool World::ready(const Wait& w) const {
    switch (w.kind) {
        case Wait::Kind::None: return true;
        case Wait::Kind::GameTime: return time_.time >= w.until - 1e-9;
        case Wait::Kind::RealTime: return time_.realTime >= w.until - 1e-9;
        case Wait::Kind::Frame: return time_.frameCount > w.afterFrame;
        case Wait::Kind::Condition: return !w.condition || w.condition();
    }
    return true;
}

// Ends a sequence that returned or failed; true if it is over.
bool World::finishIfEnded(Running& r) {
    auto& promise = r.handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            log_.write("Error in a sequence of " + (r.owner ? r.owner->name() : std::string("?")) + ": " + e.what());
        } catch (...) {
        }
    }
    if (!r.handle.done()) return false;
    r.handle.destroy();
    r.state->done = true;
    return true;
}

void World::resumeSequences() {
    if (std::exchange(ownersDied_, false)) sequences_.dropOrphans();
    if (!sequences_.anyCandidates(time_.time, time_.realTime)) return;
    // Those started during this pass are filed away and wait for the next frame.
    sequences_.takeCandidates(time_.time, time_.realTime, candidates_);
    for (Running& r : candidates_) {
        if (!r.owner) {  // its object was destroyed
            SequenceQueue::end(r);
            continue;
        }
        bool due = false;
        try {
            due = ready(r.handle.promise().wait);
        } catch (const std::exception& e) {
            log_.write(std::string("Error in a sequence's wait: ") + e.what());
            due = true;
        }
        if (due) r.handle.resume();
        if (!due || !finishIfEnded(r)) sequences_.add(std::move(r));
    }
    candidates_.clear();
}

// --- destruction and scenes ---------------------------------------------------------------

void World::destroyPending() {
    if (removed_.empty() && time_.time + 1e-9 < destroyDue_) return;
    std::vector<SceneObject*> due;
    destroyDue_ = std::numeric_limits<double>::infinity();
    std::erase_if(pendingDestroy_, [&](const PendingDestroy& p) {
        if (!p.object) return true;
        if (time_.time + 1e-9 < p.at) {
            destroyDue_ = std::min(destroyDue_, p.at);
            return false;
        }
        due.push_back(p.object.get());
        return true;
    });
    for (SceneObject* o : due)
        if (o->alive()) destroyNow(*o);
    if (!due.empty() || !removed_.empty()) sweep();
}

// Forgets the behaviours and frees the objects that destroyNow took out.
void World::sweep() {
    for (auto* list : {&behaviours_, &unstarted_})
        std::erase_if(*list, [](Behaviour* b) { return !b->alive(); });
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o->alive(); });
    removed_.clear();
}

// Takes the object and its subtree out of the world; their memory goes at the next sweep.
void World::destroyNow(SceneObject& object) {
    ownersDied_ = true;
    object.destroyRequested_ = true;
    object.transform().setParent(nullptr, false);
    std::vector<SceneObject*> subtree{&object};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (SceneObject* c : subtree[i]->transform().children()) subtree.push_back(c);
    for (SceneObject* o : subtree) {
        o->destroyRequested_ = true;
        for (Behaviour* b : behavioursOf(*o)) takeDown(*b);
    }
    for (SceneObject* o : subtree) {
        for (const auto& c : o->components()) {
            c->detached();
            c->life_->alive = false;
        }
        o->life_->alive = false;
    }
}

void World::unloadScene() {
    std::vector<SceneObject*> roots;
    for (const auto& o : objects_)
        if (o->alive() && !o->parent() && !o->keptAcrossLoads_) roots.push_back(o.get());
    for (SceneObject* r : roots) destroyNow(*r);
    sweep();
}

void World::buildScene(const std::function<void(World&)>& builder) {
    size_t firstNew = objects_.size();
    ++building_;
    try {
        builder(*this);
    } catch (const std::exception& e) {
        log_.write(std::string("Error while building the scene: ") + e.what());
    }
    --building_;
    for (size_t i = firstNew; i < objects_.size(); ++i)
        for (Behaviour* b : behavioursOf(*objects_[i])) refreshBehaviour(*b);
}

}  // namespace zb
