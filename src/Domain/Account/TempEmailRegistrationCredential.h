#pragma once

#include "Domain/Entity.h"

namespace Palquin::Domain::Account {

// An e-mail registration in progress.
struct TempEmailRegistrationCredential : Entity {
    std::optional<std::string> email;
    DateTime modifiedTime;
    bool operator==(const TempEmailRegistrationCredential&) const = default;
};
BOOST_DESCRIBE_STRUCT(TempEmailRegistrationCredential, (Entity), (email, modifiedTime))

}  // namespace Palquin::Domain::Account
