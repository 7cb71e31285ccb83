#pragma once

// Classifies a finished request into the typed response of its operation.
//
//   HttpResponse<GameApiOutput> r = handler.Handle<GameApiOutput>(*request);
//   HttpResponse<> plain = handler.Handle(*request);
//
// The model is read with the app's JSON rules; a model of the wrong shape makes
// the body unreadable ("Response body could not be parsed."). Like the JSON
// service, the rules are fixed, so the operations are not virtual. Stateless:
// one shared instance; main thread (it reads the request after its transfer).

#include "Core/Json/IJsonService.h"
#include "WebApi/Infrastructure/ReplyClassifier.h"
#include "WebApi/Infrastructure/Request.h"

namespace Palquin::WebApi::Infrastructure {

class IHttpResponseHandler {
public:
    virtual ~IHttpResponseHandler() = default;

    template <typename M>
    HttpResponse<M> Handle(const Request& request) const {
        return Classify<M>(request.Outcome(), [](const boost::json::value& model) {
            // FromValue gives nothing only for null, which never reaches here.
            return std::move(*Core::Json::FromValue<M>(model));
        });
    }
    virtual HttpResponse<> Handle(const Request& request) const = 0;
};

class HttpResponseHandler final : public IHttpResponseHandler {
public:
    HttpResponseHandler() = default;
    // The JSON service is taken for the composition root's sake; the rules it
    // stands for are the ones Handle applies.
    explicit HttpResponseHandler(const Core::Json::IJsonService&) {}

    using IHttpResponseHandler::Handle;
    HttpResponse<> Handle(const Request& request) const override { return Classify(request.Outcome()); }
};

}  // namespace Palquin::WebApi::Infrastructure
