#pragma once

namespace Palquin::WebApi::Infrastructure {

class Request;

// The hook through which the service layer decorates every freshly built request
// (time-out and common headers) before anything is sent.
class IHttpPreprocessor {
public:
    virtual ~IHttpPreprocessor() = default;
    virtual void Set(Request& request) = 0;
};

}  // namespace Palquin::WebApi::Infrastructure
