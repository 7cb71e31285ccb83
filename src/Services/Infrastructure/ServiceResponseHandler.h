#pragma once

// Builds every ServiceResponse from a classified HTTP reply and runs the central
// response preprocessor on it, marking it handled when the preprocessor reacted.
//
//   ServiceResponse<GameServiceOutput> r = handler.Handle(httpResponse, Map(httpResponse.payload));
//
// One instance for the app; it holds a reference to the preprocessor (owned by
// the composition root). Main thread only.

#include "Services/Infrastructure/IResponsePreprocessor.h"
#include "Services/Infrastructure/ServiceResponse.h"

#include <utility>

namespace Palquin::Services::Infrastructure {

class IServiceResponseHandler {
public:
    virtual ~IServiceResponseHandler() = default;

    template <typename T>
    ServiceResponse<T> Handle(const HttpResponseStatus& response, T serviceOutput) {
        ServiceResponse<T> r(response, std::move(serviceOutput));
        Preprocess(r);
        return r;
    }
    ServiceResponse<> Handle(const HttpResponseStatus& response) {
        ServiceResponse<> r(response);
        Preprocess(r);
        return r;
    }
    // The same for a response its caller has already made from the reply, in place.
    void HandleInPlace(ServiceResponse<>& response) { Preprocess(response); }

protected:
    virtual void Preprocess(ServiceResponse<>& response) = 0;
};

class ServiceResponseHandler final : public IServiceResponseHandler {
public:
    explicit ServiceResponseHandler(IResponsePreprocessor& responsePreprocessor)
        : responsePreprocessor_(responsePreprocessor) {}

protected:
    void Preprocess(ServiceResponse<>& response) override {
        if (responsePreprocessor_.Handle(response)) response.Handle(true);
    }

private:
    IResponsePreprocessor& responsePreprocessor_;
};

}  // namespace Palquin::Services::Infrastructure
