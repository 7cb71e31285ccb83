#pragma once

// Player-made content: submitting a quiz question for review, listing the
// player's questions with their review outcome, and reporting a faulty
// question seen in a match.
//
//   runner.Start(content.AddInformativeGame(input, [](const ServiceResponse<>& r) { ... }));
//
// The Web API client refuses a choice longer than 100 characters or a question
// longer than 300 with std::invalid_argument before sending; the submitting page
// keeps its texts within them. A reply without a list answers an empty one.
// Main thread only.

#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/Contents/ContentServiceModels.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Palquin::Services {

class IContentService {
public:
    virtual ~IContentService() = default;
    virtual Platform::Engine::Routine AddInformativeGame(Models::Contents::AddInformativeGameServiceInput input,
                                                         Infrastructure::ServiceCallback<> callback) = 0;
    virtual Platform::Engine::Routine GetInformativeGames(
        Infrastructure::ServiceCallback<std::vector<Models::Contents::InformativeGameServiceOutput>> callback) = 0;
    virtual Platform::Engine::Routine ReportTriviaQuestion(std::int32_t id, std::string description,
                                                           Infrastructure::ServiceCallback<> callback) = 0;
};

}  // namespace Palquin::Services
