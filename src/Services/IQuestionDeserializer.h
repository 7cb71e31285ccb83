#pragma once

// Reads questions from JSON text under the JSON service's rules: names matched
// without regard to case, unknown members skipped, missing members left at
// their defaults.
//
//   std::optional<Question> q = questions.Deserialize(text, category);
//
// Empty text and the literal null give none; text that is not JSON, or not of
// the question's shape, throws Core::Json::JsonError to the caller. `category`
// is not used. Stateless; main thread like every service.

#include "Domain/Enums/Category.h"
#include "Domain/Games/Questions/Question.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Palquin::Services {

class IQuestionDeserializer {
public:
    using Question = Domain::Games::Questions::Question;

    virtual ~IQuestionDeserializer() = default;

    virtual std::optional<Question> Deserialize(std::string_view value, const Domain::Enums::Category& category) const = 0;
    virtual std::optional<std::vector<Question>> DeserializeAll(std::string_view value,
                                                                const Domain::Enums::Category& category) const = 0;
};

}  // namespace Palquin::Services
