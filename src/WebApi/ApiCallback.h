#pragma once

// What every Web API operation hands back: a lazy task, and a callback invoked
// once with the classified reply. Light on purpose: the interfaces of the server
// areas (I...Api.h) include this, not the client base with its JSON codec.

#include "Platform/Engine/Routine.h"
#include "WebApi/Infrastructure/HttpResponse.h"

#include <functional>

namespace Palquin::WebApi {

using Platform::Engine::Routine;
using Infrastructure::HttpResponse;

// The single-cast callback of an operation: HttpResponse<> for replies without a
// model, HttpResponse<M> otherwise. Invoked once, on the main thread.
template <typename M = void>
using ApiCallback = std::function<void(HttpResponse<M>)>;

// Work on a classified reply before its callback gets it, on the thread that read the
// reply: a worker for a large one (ApiClient::DecodeAway), else the main thread. For a
// caller that turns megabytes of models into its own without waiting for a frame in
// between; it may change the reply (take its payload, say). It must touch nothing of
// the main thread's.
template <typename M>
using ApiDecoded = std::function<void(HttpResponse<M>&)>;

}  // namespace Palquin::WebApi
