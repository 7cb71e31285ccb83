#pragma once

// The three addends rule: numbers are picked and taken back freely; each time
// the count of picks goes from two to three, the three are judged, right when
// their sum is the target. A fourth pick is taken and judges nothing.
//
//   ThreeAddendsJudge judge(10);
//   judge.Pick(0, 2); judge.Pick(1, 3);
//   judge.Pick(2, 5);     // true: 2 + 3 + 5 = 10
//
// Pure.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Presentation/HomePage/Home/RealTimeCompetitionUI/ThreeAddends/TripleAddendsQuestion.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class ThreeAddendsJudge {
public:
    static constexpr int numberAllowed = 3;

    explicit ThreeAddendsJudge(std::int32_t target = 0) : target_(target) {}

    // Why the record cannot be played: fewer numbers than buttons.
    static std::optional<std::string> Validate(const TripleAddendsQuestion& record, std::size_t buttonCount) {
        if (record.numbers.size() < buttonCount) return "there are fewer numbers than buttons";
        return std::nullopt;
    }

    // The verdict to send when this pick made the third.
    std::optional<bool> Pick(int button, std::int32_t value) {
        picks_.emplace_back(button, value);
        if (static_cast<int>(picks_.size()) != numberAllowed) return std::nullopt;
        return IsAnswer();
    }
    void Unpick(int button) {
        auto it = std::find_if(picks_.begin(), picks_.end(), [&](const auto& p) { return p.first == button; });
        if (it != picks_.end()) picks_.erase(it);
    }
    bool IsAnswer() const {
        std::int64_t sum = 0;
        for (const auto& p : picks_) sum += p.second;
        return sum == target_;
    }
    int count() const { return static_cast<int>(picks_.size()); }

private:
    std::int32_t target_;
    std::vector<std::pair<int, std::int32_t>> picks_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
