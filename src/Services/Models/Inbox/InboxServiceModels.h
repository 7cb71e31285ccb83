#pragma once

// The operator's messages as the inbox and the news dialog show them. Plain records.

#include "Core/Json/JsonModel.h"
#include "Core/Utils/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Services::Models::Inbox {

struct InboxServiceOutput {
    Core::Utils::DateTime createdDate{};
    std::optional<std::string> description;  // the message text
    bool isPublic = false;
    std::optional<std::string> pageUrl;  // a page to open; may be empty
    std::optional<std::string> title;
    bool operator==(const InboxServiceOutput&) const = default;
};
BOOST_DESCRIBE_STRUCT(InboxServiceOutput, (), (createdDate, description, isPublic, pageUrl, title))

// Only `description` is filled from a message; the rest keep their defaults.
struct NewsServiceOutput {
    std::optional<std::string> description;
    std::int32_t id = 0;
    std::optional<std::string> imageUrl;
    Core::Utils::DateTime modifiedDate{};
    std::optional<std::string> title;
    bool operator==(const NewsServiceOutput&) const = default;
};
BOOST_DESCRIBE_STRUCT(NewsServiceOutput, (), (description, id, imageUrl, modifiedDate, title))

}  // namespace Palquin::Services::Models::Inbox
