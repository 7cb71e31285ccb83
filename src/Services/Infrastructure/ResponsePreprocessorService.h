#pragma once

// Reacts centrally to three answers of the server, whatever operation got them:
// the access token is not accepted (HTTP 401 or result code InvalidToken: the
// token is cleared and stored, then onInvalidateAccessToken), a general error
// (onGeneralError with the server's message) and "you are not in a group"
// (onYouAreNotInGroup). It then answers true, so the response is marked handled
// and the calling screen shows nothing of its own; that holds with no handler set.
//
//   preprocessor.onGeneralError = [&](const std::optional<std::string>& m) { ShowMessage(m); };
//   Subscription s = preprocessor.onYouAreNotInGroup.Subscribe([&] { ResetGroupPages(); });
//
// One instance for the app; survives scene loads. Main thread only.

#include "Platform/Engine/Event.h"
#include "Services/Infrastructure/IResponsePreprocessor.h"
#include "Services/Infrastructure/IUserTokenService.h"

#include <functional>
#include <optional>
#include <string>

namespace Palquin::Services::Infrastructure {

class ResponsePreprocessorService final : public IResponsePreprocessor {
public:
    explicit ResponsePreprocessorService(IUserTokenService& userTokenService)
        : _userTokenService(userTokenService) {}

    bool Handle(ServiceResponse<>& serviceResponse) override;

    // One handler each, the last assigned; may be empty.
    std::function<void(const std::optional<std::string>& message)> onGeneralError;
    std::function<void()> onInvalidateAccessToken;
    // Multicast.
    Platform::Engine::Event<> onYouAreNotInGroup;

private:
    bool InvalidateAccessToken();

    IUserTokenService& _userTokenService;
};

}  // namespace Palquin::Services::Infrastructure
