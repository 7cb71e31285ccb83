#pragma once

// The abstract base of IHttpRequestLegacy: builds GET and POST requests with the
// Web API client's query rule and hands each to Prepare, where a derived class
// sets what its server wants (headers, time-out) before the caller sends it.
//
//   class JsonRequests final : public HttpRequestLegacy {
//       void Prepare(WebRequest& r) override { r.SetRequestHeader("Accept", "application/json"); }
//   };

#include "Core/Legacy/IHttpRequestLegacy.h"

namespace Palquin::Core::Legacy {

class HttpRequestLegacy : public IHttpRequestLegacy {
public:
    Platform::Http::WebRequestPtr Get(std::string url, const std::vector<std::string>& keyValues) override;
    Platform::Http::WebRequestPtr Post(std::string url, std::string_view data) override;

protected:
    // Runs once on every request made, before it is returned.
    virtual void Prepare(Platform::Http::WebRequest& request) = 0;
};

}  // namespace Palquin::Core::Legacy
