#pragma once

// The envelope every chat message travels in: its kind and the JSON text of
// the inner record ({"text": ...} or {"id": ...}).

#include "Core/Json/JsonModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Services::Models::Messaging {

enum class MessageType : std::int32_t { Text = 0, Sticker = 1 };
BOOST_DESCRIBE_ENUM(MessageType, Text, Sticker)

struct MessageModel {
    MessageType type = MessageType::Text;
    std::optional<std::string> value;
    bool operator==(const MessageModel&) const = default;
};
BOOST_DESCRIBE_STRUCT(MessageModel, (), (type, value))

}  // namespace Palquin::Services::Models::Messaging
