#pragma once

// The memory matrix rule: each card is tapped at most once; a card that is not
// a target sends false at once; the tap that completes the target places
// sends true. Targets are counted as distinct places, so a place the record
// repeats cannot leave the board unwinnable. A wrong tap does not end the
// round: the last target found still sends true.
//
//   MemoryMatrixJudge judge(record.places);
//   judge.Tap(4);   // none: a target, more to find
//   judge.Tap(5);   // false: not a target
//
// Pure.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatrix/MemoryMatrixQuestion.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class MemoryMatrixJudge {
public:
    // The largest board a record may ask for.
    static constexpr int maxCards = 100;

    MemoryMatrixJudge() = default;
    explicit MemoryMatrixJudge(const std::vector<std::int32_t>& places) : targets_(places.begin(), places.end()) {}

    // Why the record cannot be played: a board of no cards or too many, a
    // target outside the board, no target, or a picture nobody has.
    static std::optional<std::string> Validate(const MemoryMatrixQuestion& record,
                                               const std::function<bool(int)>& hasPicture);

    // The verdict to send, or none (a target with more to find, or a card tapped before).
    std::optional<bool> Tap(int index) {
        if (!tapped_.insert(index).second) return std::nullopt;
        if (!targets_.contains(index)) return false;
        if (++found_ == static_cast<int>(targets_.size())) return true;
        return std::nullopt;
    }

    bool IsTarget(int index) const { return targets_.contains(index); }
    bool IsTapped(int index) const { return tapped_.contains(index); }
    int found() const { return found_; }
    int targetCount() const { return static_cast<int>(targets_.size()); }

private:
    std::set<int> targets_;
    std::set<int> tapped_;
    int found_ = 0;
};

inline std::optional<std::string> MemoryMatrixJudge::Validate(const MemoryMatrixQuestion& record,
                                                              const std::function<bool(int)>& hasPicture) {
    if (record.x <= 0 || record.y <= 0 || record.x > maxCards || record.y > maxCards ||
        record.x * record.y > maxCards) {
        return "the board size is not one that can be shown";
    }
    if (record.places.empty()) return "the board has no target card";
    for (auto place : record.places) {
        if (place < 0 || place >= record.x * record.y) return "a target place lies outside the board";
    }
    if (hasPicture && !hasPicture(record.picture)) return "the target picture is unknown";
    return std::nullopt;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
