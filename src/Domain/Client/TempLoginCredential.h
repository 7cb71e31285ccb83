#pragma once

#include "Domain/Entity.h"

#include <cstdint>

namespace Palquin::Domain::Client {

// A login code requested by e-mail, kept across restarts.
struct TempLoginCredential : Entity {
    std::optional<std::string> email;
    std::int64_t loginId = 0;
    DateTime modifiedTime;
    bool operator==(const TempLoginCredential&) const = default;
};
BOOST_DESCRIBE_STRUCT(TempLoginCredential, (Entity), (email, loginId, modifiedTime))

}  // namespace Palquin::Domain::Client
