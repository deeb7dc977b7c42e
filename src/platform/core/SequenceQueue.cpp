/*
 * Files each sequence by what it waits for: two min-heaps hold the game-time and real-time
 * sleepers, a plain list the rest. takeCandidates moves out the due sleepers and the whole list,
 * and a sequence that must wait again comes back through add. A filed coroutine frame belongs to
 * the queue, which destroys it when it is dropped or cleared.
 */
#include "platform/core/SequenceQueue.hpp"

#include <algorithm>

#include "platform/core/SceneObject.hpp"

namespace zb {
namespace {

constexpr double kSlack = 1e-9;  // a deadline met to within rounding is met

double deadline(const SequenceQueue::Running& r) { return r.handle.promise().wait.until; }

// A min-heap on the deadline, ties in start order.
bool later(const SequenceQueue::Running& a, const SequenceQueue::Running& b) {
    return deadline(a) != deadline(b) ? deadline(a) > deadline(b) : a.order > b.order;
}

}  // namespace

void SequenceQueue::add(Running r) {
    // Zero means never filed before; one that waits again keeps its number, and so its turn.
    if (!r.order) r.order = ++started_;
    const Wait::Kind kind = r.handle.promise().wait.kind;
    Heap* heap = kind == Wait::Kind::GameTime ? &gameSleepers_ : kind == Wait::Kind::RealTime ? &realSleepers_ : nullptr;
    if (!heap) {
        checked_.push_back(std::move(r));
        return;
    }
    heap->push_back(std::move(r));
    std::push_heap(heap->begin(), heap->end(), later);
}

bool SequenceQueue::due(const Heap& heap, double now) {
    // With a deadline of 1.0, a clock at 0.9999999999 already counts as due.
    return !heap.empty() && deadline(heap.front()) <= now + kSlack;
}

void SequenceQueue::takeDue(Heap& heap, double now, std::vector<Running>& out) {
    while (due(heap, now)) {
        std::pop_heap(heap.begin(), heap.end(), later);
        out.push_back(std::move(heap.back()));
        heap.pop_back();
    }
}

void SequenceQueue::takeCandidates(double gameTime, double realTime, std::vector<Running>& out) {
    out.clear();
    std::move(checked_.begin(), checked_.end(), std::back_inserter(out));
    checked_.clear();
    takeDue(gameSleepers_, gameTime, out);
    takeDue(realSleepers_, realTime, out);
    // The heaps gave deadline order; this restores start order across all three sources.
    std::sort(out.begin(), out.end(), [](const Running& a, const Running& b) { return a.order < b.order; });
}

void SequenceQueue::end(Running& r) {
    r.handle.destroy();
    r.handle = nullptr;
    r.state->done = true;
}

void SequenceQueue::dropOrphans() {
    for (auto* list : {&checked_, &gameSleepers_, &realSleepers_}) {
        for (Running& r : *list)
            if (!r.owner) end(r);
        // end nulled the handles of the orphans, which marks them here.
        std::erase_if(*list, [](const Running& r) { return !r.handle; });
    }
    // Erasing from the middle breaks the heap order that push_heap and pop_heap rely on.
    std::make_heap(gameSleepers_.begin(), gameSleepers_.end(), later);
    std::make_heap(realSleepers_.begin(), realSleepers_.end(), later);
}

void SequenceQueue::clear() {
    for (auto* list : {&checked_, &gameSleepers_, &realSleepers_}) {
        for (Running& r : *list) r.handle.destroy();
        list->clear();
    }
}

}  // namespace zb
