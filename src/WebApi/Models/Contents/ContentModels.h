#pragma once

// Questions that players write for the game.

#include "WebApi/Models/GroupGames/CategoryModel.h"
#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::Contents {

using Domain::Enums::MultipleChoice;

// Choices are at most 100 UTF-16 units, the question at most 300; the client checks before sending.
struct AddInformativeGameApiInput {
    MultipleChoice answerKey{};
    std::int32_t categoryId = 0;
    Text choiceA;
    Text choiceB;
    Text choiceC;
    Text choiceD;
    Text question;
    Text descriptiveAnswer;
    Text source;
    std::int32_t time = 0;
};
BOOST_DESCRIBE_STRUCT(AddInformativeGameApiInput, (),
                      (answerKey, categoryId, choiceA, choiceB, choiceC, choiceD, question, descriptiveAnswer,
                       source, time))

struct InformativeGameApiOutput {
    MultipleChoice answerKey{};
    Nested<GroupGames::CategoryModel> category;
    Text choiceA;
    Text choiceB;
    Text choiceC;
    Text choiceD;
    std::int64_t id = 0;
    Text question;
    Text rejectReason;
    Domain::Enums::VerificationStatus state{};
};
BOOST_DESCRIBE_STRUCT(InformativeGameApiOutput, (),
                      (answerKey, category, choiceA, choiceB, choiceC, choiceD, id, question, rejectReason, state))

struct ReportInformativeGameApiInput {
    std::int32_t id = 0;
    Text description;
};
BOOST_DESCRIBE_STRUCT(ReportInformativeGameApiInput, (), (id, description))

}  // namespace Palquin::WebApi::Models::Contents
