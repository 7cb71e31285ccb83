#pragma once

// The tokens a sign-in or refresh reply carries, and the refresh replies that
// reach the pending slot by a replay.
//
//   if (!StoreTokenPair(tokens, reply)) ...;          // a reply without both tokens stores nothing
//   RefreshReplyKeeper keeper(slot, handler, tokens);  // made once by the composition root
//
// A refresh is a replayed operation: its request waits in the pending slot until
// answered, and a restart replays it. The server retires a refresh token with its
// first use, so the pair such a replay brings back (or the one its first send
// brought back just before a kill) is the only good pair left: the keeper stores
// it the same way the refresh operation does, before the slot lets the request go.
// Main thread; the references are owned by the composition root.

#include "Platform/Engine/Event.h"
#include "Services/Infrastructure/IUserTokenService.h"
#include "WebApi/Infrastructure/HttpResponseHandler.h"
#include "WebApi/Infrastructure/IPendingRequestService.h"
#include "WebApi/Models/Client/ClientModels.h"

#include <cstddef>
#include <string_view>

namespace Palquin::Services::Infrastructure {

// The longest token kept: servers commonly refuse header lines past 8 KB.
inline constexpr std::size_t kMaxTokenLength = 8 * 1024;

// Stores the reply's pair when it carries both tokens, each of visible ASCII and
// at most kMaxTokenLength long; true when it did. A refused reply may carry a
// payload with no tokens in it; storing that would throw away the refresh token
// still held.
bool StoreTokenPair(IUserTokenService& tokens, const WebApi::Models::Client::LoginApiOutput& reply);

// Whether the URL is the refresh operation's ("…/Auth/RefreshTokens", any query).
bool IsRefreshTokensUrl(std::string_view url);

class RefreshReplyKeeper {
public:
    RefreshReplyKeeper(WebApi::Infrastructure::IPendingRequestService& pendingRequestService,
                       WebApi::Infrastructure::IHttpResponseHandler& httpResponseHandler,
                       IUserTokenService& userTokenService);

private:
    void OnAnswered(const WebApi::Infrastructure::Request& request);

    WebApi::Infrastructure::IHttpResponseHandler& handler_;
    IUserTokenService& tokens_;
    Platform::Engine::Subscription answered_;
};

}  // namespace Palquin::Services::Infrastructure
