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
// The map, the update and the response handler run as the API task hands its reply
// over (its pending slot already settled); the callback follows once that task ended.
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

namespace Detail {
// What a remote call's answer is made with; the API's callback reaches it through
// one pointer, so the callback needs no storage of its own and the reply is read
// where the API task hands it over, not moved out first.
template <typename Out, typename M, typename Map, typename Update>
struct RemoteAnswer {
    Map& map;
    Update& update;
    IServiceResponseHandler& handler;
    std::optional<ServiceResponse<Out>> response;

    void operator()(HttpResponse<M>& reply) {
        if (response) return;  // an API that answers twice is heard once
        Out output = reply.payload ? Out(map(*reply.payload)) : Out{};
        update(reply, output);
        handler.HandleInPlace(response.emplace(reply, std::move(output)));
    }
};
}  // namespace Detail

template <typename Out, typename M, typename StartApi, typename Map, typename Update>
Routine RemoteCall(const InternetReachabilityChecker& reachability, IServiceResponseHandler& handler,
                   StartApi startApi, Map map, Update update, ServiceCallback<Out> callback) {
    if (reachability.IsNotReachable()) [[unlikely]] {
        ServiceResponse<Out> unreachable;
        unreachable.MarkAsUnreachableInternet();
        if (callback) callback(unreachable);
        co_return;
    }
    Detail::RemoteAnswer<Out, M, Map, Update> answer{map, update, handler, std::nullopt};
    Routine api = startApi(ApiCallback<M>([&answer](HttpResponse<M>&& r) { answer(r); }));
    co_await api;
    if (!answer.response) co_return;  // the API task ended without answering (it cannot, but never call back twice)
    if (callback) callback(*answer.response);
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
