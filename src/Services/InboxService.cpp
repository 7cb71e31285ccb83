#include "Services/InboxService.h"

#include "Services/Infrastructure/RemoteCall.h"

namespace Palquin::Services {

using namespace Infrastructure;
using namespace Models::Inbox;
using Platform::Engine::Routine;
using WebApi::ApiCallback;
using Messages = std::vector<WebApi::Models::Inbox::InboxApiOutput>;

Routine InboxService::GetAll(ServiceCallback<std::vector<InboxServiceOutput>> callback) {
    return RemoteCall<std::vector<InboxServiceOutput>, Messages>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Messages> done) { return inboxApi_.GetAll(std::move(done)); },
        [](const Messages& reply) {
            std::vector<InboxServiceOutput> out;
            out.reserve(reply.size());
            for (const auto& m : reply) out.push_back({m.createdDate, m.description, m.isPublic, m.pageUrl, m.title});
            return out;
        },
        // Whatever the flags: the player has now seen every message of the list.
        [this](const HttpResponse<Messages>& reply, const auto&) {
            if (!reply.payload) return;
            if (auto* account = _accountService.data()) account->newInboxMessageCount(0);
        },
        std::move(callback));
}

Routine InboxService::GetNews(ServiceCallback<std::vector<NewsServiceOutput>> callback) {
    return RemoteCall<std::vector<NewsServiceOutput>, Messages>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Messages> done) { return inboxApi_.GetAll(std::move(done)); },
        [](const Messages& reply) {
            std::vector<NewsServiceOutput> out;
            out.reserve(reply.size());
            for (const auto& m : reply) {
                NewsServiceOutput news;
                news.description = m.description;
                out.push_back(std::move(news));
            }
            return out;
        },
        std::move(callback));
}

}  // namespace Palquin::Services
