#pragma once

// The shape of a remote service operation, for services to reuse: ask the
// reachability check (unreachable: answer at once, send nothing), run the API
// client's operation, map its payload when one came (whatever the flags), let
// the service update its cached state, then build the response through the
// response handler (which runs the central preprocessor) and call back.
//
//   Routine GameService::GetGame(std::int64_t id, ServiceCallback<std::optional<GameServiceOutput>> callback) {
//       return RemoteCall<std::optional<GameServiceOutput>, GameApiOutput>(
//           _reachability, _serviceResponseHandler,
//           [this, id](ApiCallback<GameApiOutput> done) { return _gameApi.GetGame(id, std::move(done)); },
//           [](const GameApiOutput& m) { return std::optional(MapGame(m)); },
//           [this](const HttpResponse<GameApiOutput>& reply, const auto& output) {
//               if (reply.isSucceeded) Cache(*output);
//           },
//           std::move(callback));
//   }
//
// Out is the service's output type: an optional, a list or a model; a reply
// without a payload gives Out{}. Main thread; the references must outlive the task.

#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/ApiClient.h"

#include <optional>
#include <utility>

namespace Palquin::Services::Infrastructure {

using Platform::Engine::Routine;
using WebApi::ApiCallback;
using WebApi::Infrastructure::HttpResponse;

struct NoCacheUpdate {
    template <typename Reply, typename Output>
    void operator()(const Reply&, const Output&) const {}
};

template <typename Out, typename M, typename StartApi, typename Map, typename Update>
Routine RemoteCall(const InternetReachabilityChecker& reachability, IServiceResponseHandler& handler,
                   StartApi startApi, Map map, Update update, ServiceCallback<Out> callback) {
    if (reachability.IsNotReachable()) {
        ServiceResponse<Out> unreachable;
        unreachable.MarkAsUnreachableInternet();
        if (callback) callback(unreachable);
        co_return;
    }
    std::optional<HttpResponse<M>> reply;
    co_await startApi(ApiCallback<M>([&reply](HttpResponse<M>&& r) { reply.emplace(std::move(r)); }));
    if (!reply) co_return;  // the API task ended without answering (it cannot, but never call back twice)
    Out output{};
    if (reply->payload) output = map(*reply->payload);
    update(*reply, output);
    ServiceResponse<Out> response = handler.Handle(*reply, std::move(output));
    if (callback) callback(response);
}

template <typename Out, typename M, typename StartApi, typename Map>
Routine RemoteCall(const InternetReachabilityChecker& reachability, IServiceResponseHandler& handler,
                   StartApi startApi, Map map, ServiceCallback<Out> callback) {
    return RemoteCall<Out, M>(reachability, handler, std::move(startApi), std::move(map), NoCacheUpdate{},
                              std::move(callback));
}

// For operations whose reply carries no model: `update(const HttpResponse<>&)`.
template <typename StartApi, typename Update>
Routine RemoteCallPlain(const InternetReachabilityChecker& reachability, IServiceResponseHandler& handler,
                        StartApi startApi, Update update, ServiceCallback<> callback) {
    if (reachability.IsNotReachable()) {
        ServiceResponse<> unreachable;
        unreachable.MarkAsUnreachableInternet();
        if (callback) callback(unreachable);
        co_return;
    }
    std::optional<HttpResponse<>> reply;
    co_await startApi(ApiCallback<>([&reply](HttpResponse<>&& r) { reply.emplace(std::move(r)); }));
    if (!reply) co_return;
    update(*reply);
    ServiceResponse<> response = handler.Handle(*reply);
    if (callback) callback(response);
}

template <typename StartApi>
Routine RemoteCallPlain(const InternetReachabilityChecker& reachability, IServiceResponseHandler& handler,
                        StartApi startApi, ServiceCallback<> callback) {
    return RemoteCallPlain(reachability, handler, std::move(startApi), [](const HttpResponse<>&) {},
                           std::move(callback));
}

// A task that, on its first advance, answers a locally made success carrying
// `output` (an answer served from memory); nothing is sent.
template <typename T>
Routine AnswerLocally(T output, ServiceCallback<T> callback) {
    if (callback) callback(ServiceResponse<T>::CreateSucceededResponse(std::move(output)));
    co_return;
}

}  // namespace Palquin::Services::Infrastructure
