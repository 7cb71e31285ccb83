#pragma once

// The memory wheel rule: the answers are the distinct pictures of the second
// set that are not in the first, in their first order. Each pick is kept in
// `userAnswers`; a picture not among the answers sends false at once; the
// pick that completes the distinct answers sends true. A wrong pick, or a
// right picture picked again (the ring may show it twice), never counts
// towards the total, so a wrong pick cannot be made up by a right one.
//
//   MemoryWheelJudge judge({1, 2}, {1, 2, 7, 8});   // answers 7, 8
//   judge.Pick(7).verdict;   // none: right, one more to find
//   judge.Pick(8).verdict;   // true
//
// Pure.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MemoryWheel/MemoryWheelQuestion.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

struct MemoryWheelPick {
    bool right = false;
    std::optional<bool> verdict;  // what to send, if anything
    bool operator==(const MemoryWheelPick&) const = default;
};

class MemoryWheelJudge {
public:
    MemoryWheelJudge() = default;
    MemoryWheelJudge(const std::vector<std::int32_t>& primary, const std::vector<std::int32_t>& total)
        : answers_(Answers(primary, total)) {}

    // The distinct pictures of `total`, in their first order, that `primary` lacks.
    static std::vector<std::int32_t> Answers(const std::vector<std::int32_t>& primary,
                                             const std::vector<std::int32_t>& total) {
        std::vector<std::int32_t> out;
        for (auto picture : total) {
            if (std::find(primary.begin(), primary.end(), picture) != primary.end()) continue;
            if (std::find(out.begin(), out.end(), picture) != out.end()) continue;
            out.push_back(picture);
        }
        return out;
    }

    // Why the record cannot be played: an empty ring, or a picture nobody has.
    static std::optional<std::string> Validate(const MemoryWheelQuestion& record,
                                               const std::function<bool(int)>& hasPicture) {
        if (record.primaryPictures.empty() || record.totalPictures.empty()) return "the wheel has no pictures";
        if (hasPicture) {
            for (const auto* list : {&record.primaryPictures, &record.totalPictures}) {
                for (auto picture : *list) {
                    if (!hasPicture(picture)) return "a picture is unknown";
                }
            }
        }
        return std::nullopt;
    }

    MemoryWheelPick Pick(std::int32_t picture) {
        userAnswers_.push_back(picture);
        if (!IsAnswer(picture)) return {false, false};
        if (!found_.insert(picture).second) return {true, std::nullopt};
        if (found_.size() == answers_.size()) return {true, true};
        return {true, std::nullopt};
    }

    bool IsAnswer(std::int32_t picture) const {
        return std::find(answers_.begin(), answers_.end(), picture) != answers_.end();
    }
    const std::vector<std::int32_t>& answers() const { return answers_; }
    const std::vector<std::int32_t>& userAnswers() const { return userAnswers_; }

private:
    std::vector<std::int32_t> answers_;
    std::vector<std::int32_t> userAnswers_;
    std::set<std::int32_t> found_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
