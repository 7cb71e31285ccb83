#pragma once

// Player-made questions: one submitted for review and the player's questions
// with their review outcome. Plain records.

#include "Core/Json/JsonModel.h"
#include "Core/Utils/DateTime.h"
#include "Domain/Enums/AccountEnums.h"
#include "Domain/Enums/MatchEnums.h"
#include "Services/Models/GroupGames/CategoryModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Services::Models::Contents {

struct AddInformativeGameServiceInput {
    Domain::Enums::MultipleChoice answerKey = Domain::Enums::MultipleChoice::A;  // the right choice
    std::int32_t categoryId = 0;
    std::optional<std::string> choiceA;
    std::optional<std::string> choiceB;
    std::optional<std::string> choiceC;
    std::optional<std::string> choiceD;
    Core::Utils::DateTime insertDate{};  // set by the submitting page; stays on the device
    std::optional<std::string> question;
    std::optional<std::string> descriptiveAnswer;
    std::optional<std::string> source;
    std::int32_t time = 0;  // answer time for the question
};

struct InformativeGameServiceOutput {
    Domain::Enums::MultipleChoice answerKey = Domain::Enums::MultipleChoice::A;
    std::optional<GroupGames::CategoryModel> category;
    std::optional<std::string> choiceA;
    std::optional<std::string> choiceB;
    std::optional<std::string> choiceC;
    std::optional<std::string> choiceD;
    std::int64_t id = 0;
    std::optional<std::string> question;
    std::optional<std::string> rejectReason;  // set when rejected
    Domain::Enums::VerificationStatus state = Domain::Enums::VerificationStatus::Pending;
    bool operator==(const InformativeGameServiceOutput&) const = default;
};

}  // namespace Palquin::Services::Models::Contents
