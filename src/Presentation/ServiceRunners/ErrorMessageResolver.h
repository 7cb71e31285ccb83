#pragma once

// The text of the error prompt for a failed response: the internet or the
// server unreachable, the server unavailable (503), the server's own message
// where it is meant for the player, else the general apology. A succeeded
// response is the caller's fault and throws std::invalid_argument. Stateless.

#include <string>

#include "Services/Infrastructure/ServiceResponse.h"

namespace Palquin::Presentation::ServiceRunners {

class ErrorMessageResolver {
public:
    std::string Resolve(const Services::Infrastructure::ServiceResponse<>& response) const;
};

}  // namespace Palquin::Presentation::ServiceRunners
