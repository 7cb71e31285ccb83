#pragma once

// The making-words rule: a drawn word is taken when it equals one of the
// right words and none found before, both compared after `ApplyWord`'s
// normalisation; the found word is kept as the right words write it. The
// third found word sends true; the game never sends false, and a fourth word
// is taken and sends nothing.
//
//   MakingWordsJudge judge({"کتاب", "تاب", "باک"});
//   judge.Submit("تاب");   // taken as "تاب", nothing to send yet
//
// Pure.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MakingWords/ApplyWord.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

struct MakingWordsResult {
    std::optional<std::string> taken;  // the found word as written in the right words
    std::optional<bool> verdict;       // what to send, if anything
    bool operator==(const MakingWordsResult&) const = default;
};

class MakingWordsJudge {
public:
    static constexpr std::size_t wordsToWin = 3;

    MakingWordsJudge() = default;
    explicit MakingWordsJudge(std::vector<std::string> rightWords) : rightWords_(std::move(rightWords)) {}

    MakingWordsResult Submit(const std::string& word) {
        const std::string drawn = ApplyWord::Normalize(word);
        auto same = [&](const std::string& w) { return ApplyWord::Normalize(w) == drawn; };
        auto match = std::find_if(rightWords_.begin(), rightWords_.end(), same);
        if (match == rightWords_.end() || std::any_of(found_.begin(), found_.end(), same)) return {};
        found_.push_back(*match);
        MakingWordsResult result{*match, std::nullopt};
        if (found_.size() == wordsToWin) result.verdict = true;
        return result;
    }

    const std::vector<std::string>& found() const { return found_; }

private:
    std::vector<std::string> rightWords_;
    std::vector<std::string> found_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
