#include "WebApi/PingApi.h"

namespace Palquin::WebApi {

Routine PingApi::Echo(std::function<void(bool)> echoReplied) {
    Infrastructure::RequestPtr request = _httpRequest.Get(settings_.probeAddress, {});
    co_await request->Send();
    if (echoReplied) echoReplied(request->responseCode() == 200);
}

}  // namespace Palquin::WebApi
