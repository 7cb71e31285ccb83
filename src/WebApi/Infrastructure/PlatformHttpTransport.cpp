#include "WebApi/Infrastructure/PlatformHttpTransport.h"

namespace Palquin::WebApi::Infrastructure {

Platform::Engine::AsyncOperationPtr PlatformHttpTransport::Start(const RequestPtr& request) {
    // The transfer inside the request already holds its URL, upload and headers; the
    // client checks the headers as it starts it, and a header the wire cannot carry
    // completes it at once as a connection error, before anything leaves.
    Platform::Http::WebRequest& web = request->webRequest();
    web.timeout = request->timeout;
    web.KeepResponseHeaders(false);  // the Web API reads no response header
    return client_.Send(request->SharedWebRequest());
}

}  // namespace Palquin::WebApi::Infrastructure
