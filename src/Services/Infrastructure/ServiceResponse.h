#pragma once

// The result every remote service operation calls back with. Network, transport
// and server failures are flags here, never exceptions.
//
//   void Done(const ServiceResponse<GameServiceOutput>& r) {
//       if (r.isHandled) return;               // the central preprocessor reacted already
//       if (r.isSucceeded) Show(r.output); else Prompt(FailureText(r));
//   }
//
// `ServiceResponse<>` carries the flags, status, message and result code;
// `ServiceResponse<T>` adds the operation's `output`, already mapped to the
// service's own model. Made in exactly one of four ways: from a classified HTTP
// reply (logs a warning line when it did not succeed), as a copy, as a local
// success (an answer served from a cache) or as an unreachable answer. Plain
// values; main thread only.

#include "Domain/Enums/ApiResultCode.h"
#include "WebApi/Infrastructure/HttpResponse.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace Palquin::Services::Infrastructure {

using Domain::Enums::ApiResultCode;
using WebApi::Infrastructure::HttpResponseStatus;

template <typename T = void>
class ServiceResponse;

template <>
class ServiceResponse<void> {
public:
    ServiceResponse() = default;
    // Copies the flags of a classified reply; a failed one is logged with its
    // result code, error message and HTTP status (the fixed line is in the source).
    explicit ServiceResponse(const HttpResponseStatus& httpResponse);
    ServiceResponse(const ServiceResponse&) = default;
    ServiceResponse& operator=(const ServiceResponse&) = default;
    ServiceResponse(ServiceResponse&&) noexcept = default;
    ServiceResponse& operator=(ServiceResponse&&) noexcept = default;
    // Not virtual: responses are values, never deleted through the base.
    ~ServiceResponse() = default;

    // Status 200, result Ok, succeeded: the answer of a query served locally.
    static ServiceResponse CreateSucceededResponse();

    // The device had no network, so nothing was sent. Only the two flags change.
    ServiceResponse& MarkAsUnreachableInternet() {
        isInternetNotReachable = true;
        isNetworkError = true;
        return *this;
    }
    void Handle(bool value) { isHandled = value; }

    std::optional<std::string> errorMessage;
    std::int64_t httpStatusCode = 0;
    bool isHandled = false;
    bool isHttpError = false;
    bool isInternetNotReachable = false;
    bool isNetworkError = false;
    bool isProtocolError = false;
    bool isServiceError = false;
    bool isSucceeded = false;
    ApiResultCode resultCode = ApiResultCode::Ok;
};

template <typename T>
class ServiceResponse : public ServiceResponse<void> {
public:
    using Output = T;

    ServiceResponse() = default;
    explicit ServiceResponse(T output) : output(std::move(output)) {}
    ServiceResponse(const HttpResponseStatus& httpResponse, T output)
        : ServiceResponse<void>(httpResponse), output(std::move(output)) {}
    // Hands a response on under another payload type with every flag kept.
    ServiceResponse(const ServiceResponse<void>& other, T output)
        : ServiceResponse<void>(other), output(std::move(output)) {}

    static ServiceResponse CreateSucceededResponse(T output) {
        ServiceResponse r(std::move(output));
        r.resultCode = ApiResultCode::Ok;
        r.httpStatusCode = 200;
        r.isSucceeded = true;
        return r;
    }

    ServiceResponse& MarkAsUnreachableInternet() {
        ServiceResponse<void>::MarkAsUnreachableInternet();
        return *this;
    }

    T output{};
};

// The completion callback every remote service operation takes last.
template <typename T = void>
using ServiceCallback = std::function<void(const ServiceResponse<T>&)>;

}  // namespace Palquin::Services::Infrastructure
