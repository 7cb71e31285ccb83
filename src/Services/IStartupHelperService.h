#pragma once

// The game-data fetch as the screens run it: the device's match cache is loaded
// first and the matches of the reply are merged into it, with their unread chat
// counts; server failures in a row are counted; and the home page shell can hold
// fetches back while a finished turn is being submitted.
//
//   helper.isSkippingGameData(true);                       // a match page asks for quiet
//   runner.Start(helper.GetGameData(cb));                  // cb: a skipped answer at once
//   helper.isSkippingGameData(false);
//   if (helper.isAnyPendingGameData()) runner.Start(helper.GetGameData(cb));
//
// A skipped fetch answers at once with a response that IsSkipped() recognises:
// not succeeded, marked handled (so callers that stop on a handled response
// show nothing), carrying SkippedMessage. Main thread only.

#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/Games/GameServiceOutput.h"

#include <optional>
#include <vector>

namespace Palquin::Services {

class IStartupHelperService {
public:
    using Games = std::optional<std::vector<Models::Games::GameServiceOutput>>;

    virtual ~IStartupHelperService() = default;

    virtual bool isAnyPendingGameData() const = 0;
    // From the second server failure in a row on.
    virtual bool isConsecutiveGameDataErrorOccurred() const = 0;
    virtual bool isSkippingGameData() const = 0;
    virtual void isSkippingGameData(bool value) = 0;
    // The output is the reply's matches; absent when the fetch failed or was skipped.
    virtual Platform::Engine::Routine GetGameData(Infrastructure::ServiceCallback<Games> callback) = 0;
    virtual void ResetConsecutiveGameDataErrorCounter() = 0;
    // The app starts again within the process: nothing is held back or pending.
    virtual void OnApplicationRestart() = 0;

    static constexpr const char* SkippedMessage = "GetGameData is pending";
    static bool IsSkipped(const Infrastructure::ServiceResponse<>& response) {
        return !response.isSucceeded && response.isHandled && response.errorMessage == SkippedMessage;
    }
};

}  // namespace Palquin::Services
