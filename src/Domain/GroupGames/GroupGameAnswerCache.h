#pragma once

// The answer state of the current group-match question.

#include "Domain/Entity.h"

#include <algorithm>

namespace Palquin::Domain {

struct GroupGameAnswerCache : Entity {
    std::optional<std::string> encryptedAnswerJson;
    bool hasSubmitted = false;
    std::optional<std::string> questionUniqueKey;
    std::optional<DateTime> startDate;

    void ClearAnswer() {
        encryptedAnswerJson = std::string();
        startDate.reset();
    }

    // False for no text, empty text or white space only.
    bool HasAnswer() const {
        if (!encryptedAnswerJson) return false;
        return std::any_of(encryptedAnswerJson->begin(), encryptedAnswerJson->end(), [](char c) {
            return c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f';
        });
    }

    bool operator==(const GroupGameAnswerCache&) const = default;
};
BOOST_DESCRIBE_STRUCT(GroupGameAnswerCache, (Entity), (encryptedAnswerJson, hasSubmitted, questionUniqueKey, startDate))

}  // namespace Palquin::Domain
