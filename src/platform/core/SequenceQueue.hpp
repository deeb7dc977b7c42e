#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Coroutine.hpp"
#include "platform/core/Ref.hpp"

namespace zb {

class SceneObject;

// The running timed step sequences, filed by what they wait for: those asleep until a game- or
// real-time deadline in a heap by deadline, so that a frame costs nothing per sleeper; the rest
// (next frame, a condition) looked at every frame.
class SequenceQueue {
public:
    struct Running {
        Coroutine::Handle handle;
        Ref<SceneObject> owner;
        std::shared_ptr<SequenceState> state;
        uint64_t order = 0;  // when it was started: sequences are resumed in this order
    };

    SequenceQueue() = default;
    SequenceQueue(const SequenceQueue&) = delete;
    SequenceQueue& operator=(const SequenceQueue&) = delete;
    ~SequenceQueue() { clear(); }

    // A new sequence (it gets its order) or one that waits again.
    void add(Running r);
    // Moves out, in start order, what a frame must look at: every sleeper whose deadline has
    // come and every sequence that waits for something else.
    void takeCandidates(double gameTime, double realTime, std::vector<Running>& out);
    // Whether takeCandidates would take any: most frames every sequence sleeps.
    bool anyCandidates(double gameTime, double realTime) const {
        return !checked_.empty() || due(gameSleepers_, gameTime) || due(realSleepers_, realTime);
    }
    // Ends the sequences whose owner was destroyed.
    void dropOrphans();
    // Ends every sequence unfinished.
    void clear();
    size_t size() const { return checked_.size() + gameSleepers_.size() + realSleepers_.size(); }

    static void end(Running& r);

private:
    using Heap = std::vector<Running>;
    static void takeDue(Heap& heap, double now, std::vector<Running>& out);
    static bool due(const Heap& heap, double now);

    std::vector<Running> checked_;
    Heap gameSleepers_, realSleepers_;
    uint64_t started_ = 0;
};

}  // namespace zb
