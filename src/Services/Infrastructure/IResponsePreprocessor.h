#pragma once

#include "Services/Infrastructure/ServiceResponse.h"

namespace Palquin::Services::Infrastructure {

// Looks at every response built from an HTTP reply; true means it reacted
// centrally and the caller should show nothing of its own.
class IResponsePreprocessor {
public:
    virtual ~IResponsePreprocessor() = default;
    virtual bool Handle(ServiceResponse<>& serviceResponse) = 0;
};

}  // namespace Palquin::Services::Infrastructure
