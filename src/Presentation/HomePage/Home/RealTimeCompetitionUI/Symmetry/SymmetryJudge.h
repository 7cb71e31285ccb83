#pragma once

// The symmetry rule: each dot is tapped at most once and a given dot takes no
// tap; a dot that is not an answer sends false at once; the tap that uses the
// last answer dot sends true. Answers are counted as distinct dots. A wrong
// tap does not end the round: the remaining answers still send true.
//
//   SymmetryJudge judge({{1, 2}, {3, 2}}, {{2, 2}});
//   judge.Tap({1, 2});   // Click: right, more to find
//   judge.Tap({3, 2});   // Complete: send true
//
// Pure.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Symmetry/SymmetryQuestion.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

enum class SymmetryTap {
    Ignored,   // a given dot, or one tapped before
    Click,     // an answer dot, others still free
    Wrong,     // not an answer: send false
    Complete,  // the last answer dot: send true
};

class SymmetryJudge {
public:
    using RowColumn = SymmetryQuestion::RowColumn;

    SymmetryJudge() = default;
    SymmetryJudge(const std::vector<RowColumn>& answers, const std::vector<RowColumn>& given) {
        for (const auto& a : answers) answers_.insert(Key(a));
        for (const auto& g : given) used_.insert(Key(g));
    }

    // Why the record cannot be played: a given or answer dot that names no dot
    // of the board, or an answer dot that is also given (it could never be tapped).
    static std::optional<std::string> Validate(const SymmetryQuestion& record,
                                               const std::function<bool(RowColumn)>& hasDot) {
        for (const auto& p : record.points) {
            if (!hasDot(p)) return "a given dot lies outside the board";
        }
        std::set<std::pair<int, int>> given;
        for (const auto& p : record.points) given.insert(Key(p));
        for (const auto& a : record.answers) {
            if (!hasDot(a)) return "an answer dot lies outside the board";
            if (given.contains(Key(a))) return "an answer dot is also given";
        }
        return std::nullopt;
    }

    SymmetryTap Tap(RowColumn dot) {
        if (!used_.insert(Key(dot)).second) return SymmetryTap::Ignored;
        if (!answers_.contains(Key(dot))) return SymmetryTap::Wrong;
        return ++found_ == static_cast<int>(answers_.size()) ? SymmetryTap::Complete : SymmetryTap::Click;
    }

    // What a tap sends, if anything.
    static std::optional<bool> Verdict(SymmetryTap tap) {
        if (tap == SymmetryTap::Wrong) return false;
        if (tap == SymmetryTap::Complete) return true;
        return std::nullopt;
    }

    bool IsAnswer(RowColumn dot) const { return answers_.contains(Key(dot)); }
    bool IsUsed(RowColumn dot) const { return used_.contains(Key(dot)); }
    int found() const { return found_; }

private:
    static std::pair<int, int> Key(RowColumn c) { return {c.x, c.y}; }

    std::set<std::pair<int, int>> answers_;
    std::set<std::pair<int, int>> used_;
    int found_ = 0;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
