#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zb {

class Behaviour;

// The behaviours whose routine of one kind is due each frame, in the order they were made (by
// their serial). Only those due are in it, so that a pass calls them without looking at any
// flag. Joining and leaving are safe during a pass: one who leaves is passed over at once, one
// who joins waits for the next pass.
class RoutineList {
public:
    void join(Behaviour& b, uint32_t serial);
    void leave(Behaviour& b, uint32_t serial);
    size_t size() const { return members_.size(); }

    template <class Call>
    void run(Call call) {
        if (gaps_ || ordered_ != members_.size()) tidy();
        for (size_t i = 0, n = members_.size(); i < n; ++i)
            if (Behaviour* b = members_[i]) call(*b);
    }

private:
    // Puts those who joined out of order in their place and closes the gaps of those who left.
    void tidy();
    void closeGaps();

    std::vector<Behaviour*> members_;  // null where one left
    std::vector<uint32_t> serials_;    // alongside, kept where one left too
    size_t ordered_ = 0;               // members_[0, ordered_) are in serial order
    bool gaps_ = false;
};

}  // namespace zb
