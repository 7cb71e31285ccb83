#pragma once

#include "Domain/Entity.h"

namespace Palquin::Domain::Account {

// A mobile-number registration in progress.
struct TempMobileRegistrationCredential : Entity {
    std::optional<std::string> mobile;
    DateTime modifiedTime;
    bool operator==(const TempMobileRegistrationCredential&) const = default;
};
BOOST_DESCRIBE_STRUCT(TempMobileRegistrationCredential, (Entity), (mobile, modifiedTime))

}  // namespace Palquin::Domain::Account
