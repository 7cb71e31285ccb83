#pragma once

// Questions players write for the game: submitting, listing, and reporting a
// fault in a question they were asked.
//
// Services hold this interface; ContentApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
#include "WebApi/Models/Contents/ContentModels.h"

namespace Palquin::WebApi {

class IContentApi {
public:
    virtual ~IContentApi() = default;
    // Throws std::invalid_argument at the first advance, sending and storing
    // nothing, when a choice is longer than 100 UTF-16 units or the question
    // longer than 300 ("choiceA max length is 100", ..., "question max length is 300").
    virtual Routine AddInformativeGame(Models::Contents::AddInformativeGameApiInput input,
                                       ApiCallback<> callback) = 0;
    virtual Routine ReportTriviaQuestion(Models::Contents::ReportInformativeGameApiInput input,
                                         ApiCallback<> callback) = 0;
    virtual Routine GetInformativeGames(
        ApiCallback<std::vector<Models::Contents::InformativeGameApiOutput>> callback) = 0;
};

}  // namespace Palquin::WebApi
