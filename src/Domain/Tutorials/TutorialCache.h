#pragma once

// The question tutorials already seen: a bit set over QuestionType values.

#include "Domain/Entity.h"

#include <cstdint>

namespace Palquin::Domain::Tutorials {

struct TutorialCache : Entity {
    std::int32_t seenQuestionTypes = 0;
    bool operator==(const TutorialCache&) const = default;
};
BOOST_DESCRIBE_STRUCT(TutorialCache, (Entity), (seenQuestionTypes))

}  // namespace Palquin::Domain::Tutorials
