#pragma once

// The memory match rule: cards are turned two at a time. Two of one picture
// stay up as a found pair; finding as many pairs as half the cards (whole-
// number division) sends true. Two different pictures send false, and both
// stay up, so after a mismatch no win is left; each later mismatch sends false
// again. The open card, and every card already up, take no tap.
//
//   MemoryMatchJudge judge(record.placesPictures);
//   judge.Tap(0);   // Opened
//   judge.Tap(2);   // Pair (with verdict true when it was the last pair)
//
// Pure.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatch/MemoryMatchQuestion.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class MemoryMatchJudge {
public:
    static constexpr int maxCards = 100;

    enum class Move { Refused, Opened, Pair, Mismatch };
    struct Outcome {
        Move move = Move::Refused;
        std::optional<bool> verdict;  // to send
        int other = -1;               // the card it was compared with, for a pair or a mismatch
    };

    MemoryMatchJudge() = default;
    explicit MemoryMatchJudge(std::vector<std::int32_t> placesPictures) : pictures_(std::move(placesPictures)) {}

    // Why the record cannot be played: a board of no cards or too many, a
    // picture list that is not one per card of the board, or a picture nobody has.
    static std::optional<std::string> Validate(const MemoryMatchQuestion& record,
                                               const std::function<bool(int)>& hasPicture);

    Outcome Tap(int position) {
        if (position < 0 || position >= static_cast<int>(pictures_.size())) return {};
        if (position == open_ || up_.contains(position)) return {};
        up_.insert(position);
        if (open_ < 0) {
            open_ = position;
            return {Move::Opened, std::nullopt, -1};
        }
        const int other = open_;
        open_ = -1;
        if (pictures_[static_cast<std::size_t>(other)] == pictures_[static_cast<std::size_t>(position)]) {
            rightUserAnswers_.push_back(pictures_[static_cast<std::size_t>(position)]);
            if (IsGameOver()) return {Move::Pair, true, other};
            return {Move::Pair, std::nullopt, other};
        }
        return {Move::Mismatch, false, other};
    }

    bool IsGameOver() const {
        return static_cast<int>(rightUserAnswers_.size()) == static_cast<int>(pictures_.size()) / 2;
    }
    const std::vector<std::int32_t>& rightUserAnswers() const { return rightUserAnswers_; }
    int open() const { return open_; }

private:
    std::vector<std::int32_t> pictures_;
    std::vector<std::int32_t> rightUserAnswers_;
    std::set<int> up_;
    int open_ = -1;
};

inline std::optional<std::string> MemoryMatchJudge::Validate(const MemoryMatchQuestion& record,
                                                             const std::function<bool(int)>& hasPicture) {
    if (record.x <= 0 || record.y <= 0 || record.x > maxCards || record.y > maxCards ||
        record.x * record.y > maxCards) {
        return "the board size is not one that can be shown";
    }
    if (static_cast<int>(record.placesPictures.size()) != record.x * record.y) {
        return "the pictures are not one per card of the board";
    }
    for (auto picture : record.placesPictures) {
        if (hasPicture && !hasPicture(picture)) return "a card's picture is unknown";
    }
    return std::nullopt;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
