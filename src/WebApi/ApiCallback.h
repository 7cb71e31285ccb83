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

}  // namespace Palquin::WebApi
