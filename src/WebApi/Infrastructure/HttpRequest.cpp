#include "WebApi/Infrastructure/HttpRequest.h"

#include "WebApi/Infrastructure/QueryString.h"

namespace Palquin::WebApi::Infrastructure {

RequestPtr HttpRequest::Get(std::string url, const std::vector<std::string>& keyValues) {
    // Most callers hand over a whole URL and no pairs; then it is taken as it is.
    if (!keyValues.empty()) url = AppendQuery(std::move(url), keyValues);  // throws before anything exists
    RequestPtr request = std::make_shared<Request>("GET", std::move(url), &transport_);
    Preprocess(*request);
    return request;
}

RequestPtr HttpRequest::Post(std::string url, std::span<const std::byte> data) {
    std::string bytes(reinterpret_cast<const char*>(data.data()), data.size());
    RequestPtr request = std::make_shared<Request>("POST", std::move(url), std::move(bytes), &transport_);
    Preprocess(*request);
    return request;
}

RequestPtr HttpRequest::Post(std::string url, std::string_view data) {
    RequestPtr request = std::make_shared<Request>("POST", std::move(url), std::string(data), &transport_);
    Preprocess(*request);
    return request;
}

}  // namespace Palquin::WebApi::Infrastructure
