#pragma once

// The envelope every chat message travels in: its kind and the JSON text of
// the inner record, a TextModel or a StickerModel. On the wire the inner JSON is
// a string member, so its quotes are escaped:
//
//   {"type":1,"value":"{\"id\":1005}"}      {"type":0,"value":"{\"text\":\"abc\"}"}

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

struct TextModel {
    std::optional<std::string> text;
};
BOOST_DESCRIBE_STRUCT(TextModel, (), (text))

struct StickerModel {
    std::int32_t id = 0;
};
BOOST_DESCRIBE_STRUCT(StickerModel, (), (id))

}  // namespace Palquin::Services::Models::Messaging
