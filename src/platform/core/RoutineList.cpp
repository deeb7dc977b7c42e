/*
 * Keeps behaviours in serial order while they come and go during a pass. join() only appends and
 * leave() only nulls an entry, so indexes hold still under a running pass; tidy() moves entries
 * when the next run() begins.
 */
#include "platform/core/RoutineList.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

namespace zb {

void RoutineList::join(Behaviour& b, uint32_t serial) {
    // The ordered prefix grows only while nothing waits behind it: after 3 and 7, a 5 stays
    // outside, and so does a 9 joining next.
    if (ordered_ == members_.size() && (serials_.empty() || serials_.back() < serial)) ++ordered_;
    members_.push_back(&b);
    serials_.push_back(serial);
}

void RoutineList::leave(Behaviour& b, uint32_t serial) {
    auto at = [&](size_t i) {
        if (members_[i] != &b) return false;
        members_[i] = nullptr;
        gaps_ = true;
        return true;
    };
    // Gaps keep their serials, so the prefix can still be searched by halves; the unsorted tail
    // needs a full scan.
    size_t i = std::lower_bound(serials_.begin(), serials_.begin() + ordered_, serial) - serials_.begin();
    for (; i < ordered_ && serials_[i] == serial; ++i)
        if (at(i)) return;
    for (i = ordered_; i < members_.size(); ++i)
        if (at(i)) return;
}

// Closes the gaps, then merges those who joined out of order into place.
void RoutineList::tidy() {
    if (gaps_) closeGaps();
    if (ordered_ == members_.size()) return;
    std::vector<std::pair<uint32_t, Behaviour*>> late;
    for (size_t i = ordered_; i < members_.size(); ++i) late.emplace_back(serials_[i], members_[i]);
    std::sort(late.begin(), late.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // From the back, the larger of the two heads goes last.
    for (size_t i = ordered_, t = late.size(), k = members_.size(); t > 0;) {
        --k;
        // With 3, 7 and a late 5, the 7 moves to slot 2 and the 5 takes slot 1. The 3 already
        // stands right, so the loop ends once late is used up.
        if (i > 0 && serials_[i - 1] > late[t - 1].first) {
            --i;
            members_[k] = members_[i];
            serials_[k] = serials_[i];
        } else {
            --t;
            std::tie(serials_[k], members_[k]) = late[t];
        }
    }
    ordered_ = members_.size();
}

void RoutineList::closeGaps() {
    size_t kept = 0, ordered = 0;
    for (size_t i = 0; i < members_.size(); ++i) {
        if (!members_[i]) continue;
        members_[kept] = members_[i];
        serials_[kept] = serials_[i];
        if (i < ordered_) ordered = kept + 1;
        ++kept;
    }
    members_.resize(kept);
    serials_.resize(kept);
    ordered_ = ordered;
    gaps_ = false;
}

}  // namespace zb
