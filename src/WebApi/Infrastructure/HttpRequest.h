#pragma once

#include "WebApi/Infrastructure/IHttpPreprocessor.h"
#include "WebApi/Infrastructure/IHttpRequest.h"

namespace Palquin::WebApi::Infrastructure {

// The request builder. Keeps no state but its hook (may be absent: then nothing
// is preprocessed) and the transport its requests are sent with; both are owned
// by the composition root. A new builder is made for every consumer.
class HttpRequest final : public IHttpRequest {
public:
    HttpRequest(IHttpPreprocessor* httpPreprocessor, IHttpTransport& transport)
        : _httpPreprocessor(httpPreprocessor), transport_(transport) {}

    RequestPtr Get(std::string url, const std::vector<std::string>& keyValues) override;
    RequestPtr Post(std::string url, std::span<const std::byte> data) override;
    RequestPtr Post(std::string url, std::string_view data) override;

private:
    void Preprocess(Request& request) {
        if (_httpPreprocessor) _httpPreprocessor->Set(request);
    }

    IHttpPreprocessor* _httpPreprocessor;
    IHttpTransport& transport_;
};

}  // namespace Palquin::WebApi::Infrastructure
