#include "Services/Infrastructure/RefreshedTokens.h"

#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Services::Infrastructure {

bool StoreTokenPair(IUserTokenService& tokens, const WebApi::Models::Client::LoginApiOutput& reply) {
    // A token travels in a header line: one no request could carry (too long for a
    // server to take, or holding what a header may not) is no token at all.
    auto unusable = [](const std::optional<std::string>& t) {
        if (!t || t->empty() || t->size() > kMaxTokenLength) return true;
        for (char c : *t)
            if (c <= ' ' || c > '~') return true;
        return false;
    };
    if (unusable(reply.accessToken) || unusable(reply.refreshToken)) return false;
    tokens.Set(*reply.accessToken, *reply.refreshToken, ServerTime::now(), reply.expire);
    return true;
}

bool IsRefreshTokensUrl(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    constexpr std::string_view path = "/Auth/RefreshTokens";
    return url.size() >= path.size() && url.substr(url.size() - path.size()) == path;
}

RefreshReplyKeeper::RefreshReplyKeeper(WebApi::Infrastructure::IPendingRequestService& pendingRequestService,
                                       WebApi::Infrastructure::IHttpResponseHandler& httpResponseHandler,
                                       IUserTokenService& userTokenService)
    : handler_(httpResponseHandler),
      tokens_(userTokenService),
      answered_(pendingRequestService.onHeldRequestAnswered().Subscribe(
          [this](const WebApi::Infrastructure::Request& request) { OnAnswered(request); })) {}

void RefreshReplyKeeper::OnAnswered(const WebApi::Infrastructure::Request& request) {
    if (!IsRefreshTokensUrl(request.url())) return;
    // Read as the refresh operation reads its reply: a payload with both tokens is kept.
    auto reply = handler_.Handle<WebApi::Models::Client::RefreshTokensApiOutput>(request);
    if (reply.payload) StoreTokenPair(tokens_, *reply.payload);
}

}  // namespace Palquin::Services::Infrastructure
