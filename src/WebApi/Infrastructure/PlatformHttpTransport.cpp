#include "WebApi/Infrastructure/PlatformHttpTransport.h"

#include <exception>

namespace Palquin::WebApi::Infrastructure {

using Platform::Http::WebRequest;
using Platform::Http::WebRequestResult;

TransportResult PlatformHttpTransport::Map(WebRequestResult result) {
    switch (result) {
    case WebRequestResult::Success: return TransportResult::Success;
    case WebRequestResult::ConnectionError: return TransportResult::ConnectionError;
    case WebRequestResult::ProtocolError: return TransportResult::ProtocolError;
    case WebRequestResult::DataProcessingError: return TransportResult::DataProcessingError;
    case WebRequestResult::InProgress: break;
    }
    return TransportResult::InProgress;
}

Platform::Engine::AsyncOperationPtr PlatformHttpTransport::Start(const RequestPtr& request) {
    auto web = std::make_shared<WebRequest>(request->method(), request->url());
    try {
        // The shared block is handed on as it is; only the request's own are copied.
        web->SetRequestHeaders(request->headerParts());
    } catch (const std::exception& e) {
        // A header the client refuses: the request never leaves, as if unconnected.
        request->SetOutcome(TransportResult::ConnectionError, 0, e.what(), {});
        return nullptr;
    }
    if (request->upload()) web->SetUploadData(*request->upload());
    web->timeout = request->timeout;
    client_.Send(web);
    // The request holds `web` as its operation for as long as it lives, so the
    // collector can point at it; the body is handed over, not copied.
    request->SetOutcomeSource([raw = web.get()](Request& r) {
        r.SetOutcome(Map(raw->result()), raw->responseCode(), raw->error(), raw->TakeDownloadedData());
    });
    return web;
}

}  // namespace Palquin::WebApi::Infrastructure
