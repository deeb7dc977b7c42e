#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Coroutine.hpp"
#include "platform/core/RoutineList.hpp"
#include "platform/core/Scenes.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/SequenceQueue.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/prefs/Preferences.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/AndroidBridge.hpp"
#include "platform/services/Input.hpp"
#include "platform/services/LocalClock.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Random.hpp"
#include "platform/services/Reachability.hpp"
#include "platform/services/Settings.hpp"
#include "platform/services/System.hpp"
#include "platform/services/Trace.hpp"
#include "platform/services/Web.hpp"
#include "platform/ui/UiSystem.hpp"

namespace zb {

// One running game: its objects, its frame loop and its services. The newest world is the
// current one (sequences' waits and the game's statics refer to it).
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    static World& current();

    // Game statics are reset through these hooks whenever a world (an app run) starts.
    struct StaticReset {
        explicit StaticReset(std::function<void()> reset);
    };

    // --- objects ---
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // Leaves its parent and dies at the end of the frame, or of the first frame after `delay`
    // seconds of game time.
    void destroy(SceneObject& object, float delay = 0);
    void keepAcrossLoads(SceneObject& object);
    // First name anywhere (shown or not, creation order), then children by name: "a/b/c".
    SceneObject* find(const std::string& path) const;
    // First object shown in the hierarchy with this tag, in creation order.
    SceneObject* findWithTag(const std::string& tag) const;
    template <class T>
    T* findComponent(bool includeHidden = false) const;
    template <class T>
    std::vector<T*> findComponents(bool includeHidden = false) const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    // --- the frame ---
    void frame(float realDeltaTime);
    const Time& time() const { return time_; }
    void setTimeScale(float scale);
    // A suspended game (a full-screen ad over it, as a phone app under one) gets no game time
    // and no keys; real time, per-frame routines and taps on what covers it go on.
    void setSuspended(bool suspended);
    // Tells the live behaviours that the player left the game (see Behaviour::onSentToBackground).
    void sendToBackground();
    bool suspended() const { return suspended_; }
    void setFixedStep(float step) { time_.fixedStep = step; }
    void setRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }

    // --- services ---
    Trace& trace() { return trace_; }
    Log& log() { return log_; }
    Analytics& analytics() { return analytics_; }
    Input& input() { return input_; }
    Preferences& prefs() { return *prefs_; }
    void setPrefs(std::unique_ptr<Preferences> prefs) { prefs_ = std::move(prefs); }
    Scenes& scenes() { return scenes_; }
    PhysicsWorld& physics() { return *physics_; }
    UiSystem& ui() { return ui_; }
    Audio& audio() { return audio_; }
    System& system() { return system_; }
    LocalClock& clock() { return clock_; }
    Reachability& reachability() { return reachability_; }
    Settings& settings() { return settings_; }
    Random& random() { return random_; }
    AndroidBridge& android() { return android_; }
    Web& web();

    // --- called by the core itself ---
    void refreshSubtree(SceneObject& root);
    void componentAdded(Component& component);
    void removeComponent(Component& component);
    void refreshBehaviour(Behaviour& behaviour);
    // Keeps a behaviour in the frame passes exactly while it is live, started and has that routine.
    void refreshRoutines(Behaviour& behaviour);
    SequenceHandle startSequence(Behaviour& owner, Coroutine sequence);
    void unloadScene();
    void buildScene(const std::function<void(World&)>& builder);
    // Runs one moment of a behaviour; a failure is logged with its place, never escapes.
    template <class F>
    void guarded(Behaviour& b, const char* moment, F&& f);
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

private:
    using Running = SequenceQueue::Running;
    struct PendingDestroy {
        Ref<SceneObject> object;
        double at;
    };

    void startBehaviours();
    template <class Call>
    void runRoutine(RoutineList& list, const char* moment, Call call);
    void takeDown(Behaviour& b);
    void sweep();
    void resumeSequences();
    bool ready(const Wait& wait) const;
    bool finishIfEnded(Running& r);
    void destroyPending();
    void destroyNow(SceneObject& object);
    void reportFailure(Behaviour& b, const char* moment, const std::string& what);

    Trace trace_;
    Log log_{trace_};
    Analytics analytics_{trace_};
    Input input_;
    Time time_;
    std::unique_ptr<Preferences> prefs_;
    Audio audio_{trace_};
    System system_{trace_};
    LocalClock clock_{[this] { return time_.realTime; }};
    Reachability reachability_;
    Settings settings_;
    Random random_;
    AndroidBridge android_{trace_, log_};
    std::unique_ptr<Web> web_;
    UiSystem ui_{*this};
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> unstarted_;  // in the same order, those not started yet
    // Those whose onFrame / onLateFrame is due each frame.
    RoutineList framers_, lateFramers_;
    uint32_t behavioursMade_ = 0;
    std::unique_ptr<PhysicsWorld> physics_;
    Scenes scenes_{*this};
    SequenceQueue sequences_;
    std::vector<Running> candidates_;  // the sequences a frame looks at, in start order
    bool ownersDied_ = false;          // objects were destroyed since sequences were last swept
    bool startsDue_ = false;           // an unstarted behaviour came alive since the last start pass
    std::vector<PendingDestroy> pendingDestroy_;
    // The earliest of their times: until then a frame has none to destroy.
    double destroyDue_ = std::numeric_limits<double>::infinity();
    std::vector<std::unique_ptr<Component>> removed_;  // freed at the next sweep
    std::function<void()> renderHook_;
    int building_ = 0;
    bool suspended_ = false;
    World* previous_ = nullptr;
};

template <class F>
void World::guarded(Behaviour& b, const char* moment, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        reportFailure(b, moment, e.what());
    }
}

template <class T>
T* World::findComponent(bool includeHidden) const {
    for (const auto& o : objects_)
        if (!o->destroyRequested() && (includeHidden || o->shownInHierarchy()))
            if (T* c = o->get<T>()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> World::findComponents(bool includeHidden) const {
    std::vector<T*> out;
    for (const auto& o : objects_)
        if (!o->destroyRequested() && (includeHidden || o->shownInHierarchy()))
            for (const auto& c : o->components())
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

}  // namespace zb
