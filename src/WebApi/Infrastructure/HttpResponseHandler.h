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

// The outcome classified, its model read by the JSON service's rules (Json::FromValue)
// straight into the payload: from the text where it can be, through the parsed tree
// otherwise.
template <typename M>
HttpResponse<M> ClassifyModel(const TransferOutcome& outcome) {
    HttpResponse<M> response;
    using Payload = std::optional<M>;
    ModelSink sink{&response.payload,
                   [](void* payload, const boost::json::value& model) {
                       // FromValue gives nothing only for null, which never reaches here.
                       static_cast<Payload*>(payload)->emplace(std::move(*Core::Json::FromValue<M>(model)));
                   },
                   [](void* payload) {
                       auto& model = static_cast<Payload*>(payload)->emplace();
                       return Core::Json::Detail::StreamOps<M>::Of(model);
                   },
                   [](void* payload) { static_cast<Payload*>(payload)->reset(); }};
    ClassifyInto(response, outcome, sink);
    if (!response.result) response.payload.reset();  // a model only beside a read envelope
    return response;
}

class IHttpResponseHandler {
public:
    virtual ~IHttpResponseHandler() = default;

    template <typename M>
    HttpResponse<M> Handle(const Request& request) const {
        return ClassifyModel<M>(request.Outcome());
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
