#pragma once

// The lobby of the real-time competitions: the tables, and entering and leaving
// the search for opponents at one. All three requests are kept for replay.
//
// Services hold this interface; RealtimeInformativeGameApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
#include "WebApi/Models/RealtimeInformativeGame/RealtimeInformativeGameModels.h"

namespace Palquin::WebApi {

class IRealtimeInformativeGameApi {
public:
    virtual ~IRealtimeInformativeGameApi() = default;
    virtual Routine GetTables(
        ApiCallback<std::vector<Models::RealtimeInformativeGame::GetTablesApiOutput>> callback) = 0;
    virtual Routine StartSearching(std::int32_t tableId,
                                   ApiCallback<Models::RealtimeInformativeGame::StartSearchingApiOutput> callback) = 0;
    virtual Routine StopSearching(ApiCallback<> callback) = 0;
};

}  // namespace Palquin::WebApi
