#include "Services/RealtimeInformativeGameService.h"

#include "Services/Infrastructure/RemoteCall.h"

#include <utility>

namespace Palquin::Services {

using namespace Infrastructure;
using namespace Models::RealtimeInformativeGame;
using WebApi::ApiCallback;
namespace Api = WebApi::Models::RealtimeInformativeGame;

Routine RealtimeInformativeGameService::GetTables(ServiceCallback<std::optional<Tables>> callback) {
    using Reply = std::vector<Api::GetTablesApiOutput>;
    return RemoteCall<std::optional<Tables>, Reply>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Reply> done) { return realtimeInformativeGameApi_.GetTables(std::move(done)); },
        [](const Reply& items) {
            Tables out;
            out.reserve(items.size());
            std::int32_t index = 0;
            for (const auto& t : items) {
                GetTablesServiceOutput table{t.id, ++index, t.inGamePlayerCount, t.playerCount, t.prizeCoins,
                                             t.requiredCoins, {}, t.title};
                // A table sent without score rows is shown with none rather than dropped.
                if (t.Scores)
                    for (const auto& s : *t.Scores) table.Scores.push_back({s.Rank, s.Score});
                out.push_back(std::move(table));
            }
            return std::optional(std::move(out));
        },
        std::move(callback));
}

Routine RealtimeInformativeGameService::StartSearching(
    std::int32_t tableId, ServiceCallback<std::optional<StartSearchingServiceOutput>> callback) {
    return RemoteCall<std::optional<StartSearchingServiceOutput>, Api::StartSearchingApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, tableId](ApiCallback<Api::StartSearchingApiOutput> done) {
            return realtimeInformativeGameApi_.StartSearching(tableId, std::move(done));
        },
        [](const Api::StartSearchingApiOutput& m) {
            return std::optional(StartSearchingServiceOutput{m.inSearchPlayerCount});
        },
        std::move(callback));
}

Routine RealtimeInformativeGameService::StopSearching(ServiceCallback<> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<> done) { return realtimeInformativeGameApi_.StopSearching(std::move(done)); },
        std::move(callback));
}

}  // namespace Palquin::Services
