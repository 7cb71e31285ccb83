/*
 * Makes a request with the WebRequest factory, lets the derived class's Prepare adjust it in
 * place, then returns it unsent.
 */
#include "Core/Legacy/HttpRequestLegacy.h"

#include "Platform/Http/QueryString.h"

namespace Palquin::Core::Legacy {

using Platform::Http::WebRequest;
using Platform::Http::WebRequestPtr;

WebRequestPtr HttpRequestLegacy::Get(std::string url, const std::vector<std::string>& keyValues) {
    auto request = WebRequest::Get(Platform::Http::AppendQuery(std::move(url), keyValues));  // throws first
    Prepare(*request);
    return request;
}

WebRequestPtr HttpRequestLegacy::Post(std::string url, std::string_view data) {
    // The viewed bytes are copied, so the caller's buffer need not outlive this call.
    auto request = WebRequest::Post(std::move(url), std::string(data));
    Prepare(*request);
    return request;
}

}  // namespace Palquin::Core::Legacy
