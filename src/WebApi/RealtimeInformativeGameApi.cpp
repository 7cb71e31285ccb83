#include "WebApi/RealtimeInformativeGameApi.h"

namespace Palquin::WebApi {

using namespace Models::RealtimeInformativeGame;

Routine RealtimeInformativeGameApi::GetTables(ApiCallback<std::vector<GetTablesApiOutput>> callback) {
    return Get<std::vector<GetTablesApiOutput>>("RealtimeMiniGames/GetTables", {}, Replayed::Yes,
                                                std::move(callback));
}

Routine RealtimeInformativeGameApi::StartSearching(std::int32_t tableId,
                                                   ApiCallback<StartSearchingApiOutput> callback) {
    StartSearchingApiInput input;
    input.tableId = tableId;
    return Post<StartSearchingApiOutput>("RealtimeMiniGames/StartSearching", input, Replayed::Yes,
                                         std::move(callback));
}

Routine RealtimeInformativeGameApi::StopSearching(ApiCallback<> callback) {
    return PostNone("RealtimeMiniGames/StopSearching", Replayed::Yes, std::move(callback));
}

}  // namespace Palquin::WebApi
