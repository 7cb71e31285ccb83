/*
 * Leaves the wording to the shared FailureText function, so the prompt's messages are changed
 * there and not here.
 */
#include "Presentation/ServiceRunners/ErrorMessageResolver.h"

#include "Services/Infrastructure/FailureText.h"

namespace Palquin::Presentation::ServiceRunners {

std::string ErrorMessageResolver::Resolve(const Services::Infrastructure::ServiceResponse<>& response) const {
    return Services::Infrastructure::FailureText(response);
}

}  // namespace Palquin::Presentation::ServiceRunners
