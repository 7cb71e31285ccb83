#pragma once

// The trivia rule: the first option tapped decides, right when it is the
// record's right choice; every later tap, and any tap after the countdown has
// run out, decides nothing.
//
//   TriviaJudge judge(record.correctAnswer);
//   judge.Tap(MultipleChoice::B);   // true or false: send it
//   judge.Tap(MultipleChoice::A);   // none: the options are locked
//
// Pure.

#include <optional>
#include <string>

#include "Domain/Enums/MatchEnums.h"
#include "Presentation/HomePage/Home/InformativeCompetitionUI/RealtimeInformativeChallengeModel.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class TriviaJudge {
public:
    using MultipleChoice = Domain::Enums::MultipleChoice;

    explicit TriviaJudge(MultipleChoice correctAnswer = MultipleChoice::A) : correctAnswer_(correctAnswer) {}

    // Why the record cannot be played (a right choice that is none of the four); none when it can.
    static std::optional<std::string> Validate(const InformativeCompetitionUI::RealtimeInformativeChallengeModel& record);

    // The verdict to send, or none when the tap decides nothing.
    std::optional<bool> Tap(MultipleChoice choice) {
        if (locked_) return std::nullopt;
        locked_ = true;
        return choice == correctAnswer_;
    }
    void Lock() { locked_ = true; }
    bool locked() const { return locked_; }
    MultipleChoice correctAnswer() const { return correctAnswer_; }

private:
    MultipleChoice correctAnswer_;
    bool locked_ = false;
};

inline std::optional<std::string> TriviaJudge::Validate(
    const InformativeCompetitionUI::RealtimeInformativeChallengeModel& record) {
    const auto value = static_cast<int>(record.correctAnswer);
    if (value < 0 || value > 3) return "the right choice is none of the four options";
    return std::nullopt;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
