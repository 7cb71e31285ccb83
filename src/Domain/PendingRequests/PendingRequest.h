#pragma once

// The one request kept for replay after a restart.

#include "Domain/Entity.h"

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace Palquin::Domain::PendingRequests {

enum class RequestMethod : std::int32_t { Get = 0, Post = 1 };
BOOST_DESCRIBE_ENUM(RequestMethod, Get, Post)

struct PendingRequest : Entity {
    std::optional<std::string> id;  // GUID text sent with the replayed request
    RequestMethod method = RequestMethod::Get;
    std::optional<std::string> postData;  // POST only
    std::optional<std::string> url;
    bool operator==(const PendingRequest&) const = default;
};
BOOST_DESCRIBE_STRUCT(PendingRequest, (Entity), (id, method, postData, url))

}  // namespace Palquin::Domain::PendingRequests
