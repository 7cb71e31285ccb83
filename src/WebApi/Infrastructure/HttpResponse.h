#pragma once

// The classified reply of one Web API call.
//
//   HttpResponse<GameApiOutput> r = ...;       // typed reply: payload is the envelope's model
//   if (r.isSucceeded) Use(*r.payload);
//   HttpResponse<> plain = ...;                // reply without a model
//
// Every HttpResponse<M> is an HttpResponse<>, and every response is an
// HttpResponseStatus: the flags, status, result code and message that the services
// copy into their own response. `payload` may be present on a failed call (an
// error envelope that carries a model); callers judge by the flags.
// Plain values, made on the main thread by the classification (ReplyClassifier.h).

#include "Domain/Enums/ApiResultCode.h"
#include "WebApi/Infrastructure/Result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::WebApi::Infrastructure {

// The part of a response every layer above reads.
struct HttpResponseStatus {
    std::optional<std::string> errorMessage;  // absent on success
    std::int64_t httpStatusCode = 0;          // 0 when no HTTP answer came
    bool isApiError = false;                  // an envelope whose code is not Ok
    bool isHttpError = false;                 // HTTP error status, or a status outside 2xx
    bool isNetworkError = false;              // no HTTP exchange took place
    bool isProtocolError = false;             // the exchange broke the protocol
    bool isSucceeded = false;                 // 2xx, envelope read, code Ok
    ApiResultCode resultCode = ApiResultCode::Error;
};

template <typename M = void>
class HttpResponse;

template <>
class HttpResponse<void> : public HttpResponseStatus {
public:
    // The envelope, when the body could be read (also when it had no code).
    std::optional<Result> result;
};

template <typename M>
class HttpResponse : public HttpResponse<void> {
public:
    using Model = M;
    // The envelope's model whenever the envelope was read and its model was not null.
    std::optional<M> payload;
};

}  // namespace Palquin::WebApi::Infrastructure
