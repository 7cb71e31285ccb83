/*
 * Cuts incoming text into records, parses each record into a typed value and writes such values
 * back as text. A record comes out of SplitMessage or RecordReader::Feed and goes to a handshake
 * parser or to ParseMessage; these parsers share ParseObject and report malformed input in what
 * they return. Each writer builds a JSON object and ends in Terminated, the one place that adds
 * the separator and replaces numbers JSON cannot carry. Only RecordReader keeps anything between
 * calls: the start of a record whose end has not arrived.
 */
#include "Platform/SignalR/HubProtocol.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <cmath>
#include <utility>

namespace Palquin::Platform::SignalR {

namespace json = boost::json;

namespace {

// Walks arrays and objects to the bottom and stops at the first hit. Only a double can be infinite
// or NaN, so the other scalar kinds answer false at once.
bool HasNonFinite(const json::value& value) {
    switch (value.kind()) {
        case json::kind::double_: return !std::isfinite(value.get_double());
        case json::kind::array:
            for (const auto& item : value.get_array())
                if (HasNonFinite(item)) return true;
            return false;
        case json::kind::object:
            for (const auto& member : value.get_object())
                if (HasNonFinite(member.value())) return true;
            return false;
        default: return false;
    }
}

// Replaces in place, so arrays keep their length: [1, NaN, 2] becomes [1, null, 2] and an
// invocation keeps its argument count and order.
void NullNonFinite(json::value& value) {
    switch (value.kind()) {
        case json::kind::double_:
            if (!std::isfinite(value.get_double())) value = nullptr;
            return;
        case json::kind::array:
            for (auto& item : value.get_array()) NullNonFinite(item);
            return;
        case json::kind::object:
            for (auto& member : value.get_object()) NullNonFinite(member.value());
            return;
        default: return;
    }
}

// JSON has no infinity or NaN, and the serializer would write them as bare words
// that no reader takes (the server would drop the connection); they go out as null,
// as browser clients write them.
std::string Terminated(const json::value& value) {
    std::string text;
    if (HasNonFinite(value)) {
        // The caller's value is const, so the nulls go into a copy. The check beforehand saves
        // that copy for the usual message, which has nothing to replace.
        json::value copy = value;
        NullNonFinite(copy);
        text = json::serialize(copy);
    } else {
        text = json::serialize(value);
    }
    // The serializer escapes control characters inside strings, so the raw separator byte cannot
    // occur earlier in the text and a reader may split on it without parsing.
    text.push_back(RecordSeparator);
    return text;
}

// Parses one record as a JSON object; the message text on failure.
std::variant<json::object, std::string> ParseObject(std::string_view record) {
    // With an error code the parse reports bad text instead of throwing. An empty record and extra
    // text after the object are errors too. The failure texts are fragments without subject or
    // full stop, because the callers build the sentence: "Message is " + "not a JSON object" +
    // ".".
    boost::system::error_code ec;
    json::value value = json::parse(record, ec);
    if (ec) return std::string("not valid JSON: ") + ec.message();
    if (!value.is_object()) return std::string("not a JSON object");
    return std::move(value.as_object());
}

// Absent and null both read as "no value"; another kind is malformed.
enum class Field { Absent, Ok, WrongKind };

// Writes `out` only on Ok, so after Absent or WrongKind it keeps what the caller had in it. Empty
// text counts as a value: "error":"" gives Ok and a set optional.
Field OptionalString(const json::object& object, std::string_view key, std::optional<std::string>& out) {
    auto it = object.find(key);
    if (it == object.end() || it->value().is_null()) return Field::Absent;
    if (!it->value().is_string()) return Field::WrongKind;
    out = std::string(it->value().as_string());
    return Field::Ok;
}

// Goes by how the number is stored, not by its value: 6 is an integer, but 6.0 and 6e0 are parsed
// as doubles and give none. An unsigned value above INT64_MAX also gives none, as the cast would
// turn it negative.
std::optional<std::int64_t> IntegerOf(const json::value& value) {
    if (value.is_int64()) return value.as_int64();
    if (value.is_uint64() && value.as_uint64() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(value.as_uint64());
    return std::nullopt;
}

}  // namespace

std::variant<std::vector<std::string>, ParseError> SplitMessage(std::string_view message) {
    // This check also carries the loop below: as the text ends with a separator, each find
    // succeeds and `end + 1` never runs past the end. "{}" with two separators yields the records
    // "{}" and "".
    if (message.empty() || message.back() != RecordSeparator) return ParseError{"Message is incomplete."};
    std::vector<std::string> records;
    while (!message.empty()) {
        auto end = message.find(RecordSeparator);
        records.emplace_back(message.substr(0, end));
        message.remove_prefix(end + 1);
    }
    return records;
}

// Each pass either completes one record and drops it from `bytes`, or stores the unfinished rest
// and returns. Records completed before a failure stay in `records`, while the rest of `bytes` is
// dropped.
bool RecordReader::Feed(std::string_view bytes, std::vector<std::string>& records) {
    while (!bytes.empty()) {
        auto end = bytes.find(RecordSeparator);
        if (end == std::string_view::npos) {
            // Checked before appending, so the buffer never grows past the limit. A record of
            // exactly the limit passes: with a limit of 4, "ab" pending and "cd" arriving is
            // accepted, "cde" is not.
            if (pending_.size() + bytes.size() > maxRecordSize_) {
                pending_.clear();
                return false;
            }
            pending_.append(bytes);
            return true;
        }
        // The same limit holds for a record that ends in this read, also when it came whole and
        // was never buffered. The separator is not counted.
        if (pending_.size() + end > maxRecordSize_) {
            pending_.clear();
            return false;
        }
        if (pending_.empty()) {
            records.emplace_back(bytes.substr(0, end));
        } else {
            pending_.append(bytes.substr(0, end));
            records.push_back(std::move(pending_));
            // A moved-from string has an unspecified value; clearing it makes sure the next record
            // starts from empty.
            pending_.clear();
        }
        bytes.remove_prefix(end + 1);
    }
    return true;
}

std::string WriteHandshakeRequest() {
    json::object object;
    object["protocol"] = "json";
    object["version"] = 1;
    return Terminated(object);
}

// A result without an error means the server accepted. Members other than "error" and "type" are
// ignored, so {} and {"error":null} both accept.
HandshakeResponse ParseHandshakeResponse(std::string_view record) {
    auto parsed = ParseObject(record);
    if (auto* problem = std::get_if<std::string>(&parsed))
        return {"Handshake response is " + *problem + "."};
    const auto& object = std::get<json::object>(parsed);
    std::optional<std::string> error;
    // Read before the "type" check, so a close message that carries an error passes on the
    // server's own reason rather than the general text below.
    switch (OptionalString(object, "error", error)) {
    case Field::Ok: return {std::move(error)};
    case Field::WrongKind: return {"Handshake response has an error that is not text."};
    case Field::Absent: break;
    }
    // A hub message in place of the reply (a close, say) means the server did
    // not take the handshake.
    if (object.contains("type")) return {"Expected a handshake response from the server, got a hub message."};
    return {};
}

// Checks only the form: any protocol name and any version that fits an int are returned, and
// whether they are supported is left to the caller.
std::optional<HandshakeRequest> ParseHandshakeRequest(std::string_view record) {
    auto parsed = ParseObject(record);
    auto* object = std::get_if<json::object>(&parsed);
    if (!object) return std::nullopt;
    auto protocol = object->find("protocol");
    auto version = object->find("version");
    if (protocol == object->end() || !protocol->value().is_string()) return std::nullopt;
    if (version == object->end()) return std::nullopt;
    auto number = IntegerOf(version->value());
    // The range is tested on the 64-bit value, before the cast to int could change it.
    if (!number || *number < INT32_MIN || *number > INT32_MAX) return std::nullopt;
    return HandshakeRequest{std::string(protocol->value().as_string()), static_cast<int>(*number)};
}

std::string WriteHandshakeResponse(const std::optional<std::string>& error) {
    json::object object;
    if (error) object["error"] = *error;
    return Terminated(object);
}

// The type is read first, as it decides which members are required. Unknown members are ignored.
// `parsed` is not const, so arguments and results are moved out of it instead of copied.
std::variant<HubMessage, ParseError> ParseMessage(std::string_view record) {
    auto parsed = ParseObject(record);
    if (auto* problem = std::get_if<std::string>(&parsed)) return ParseError{"Message is " + *problem + "."};
    auto& object = std::get<json::object>(parsed);

    auto typeIt = object.find("type");
    if (typeIt == object.end()) return ParseError{"Message has no type."};
    auto type = IntegerOf(typeIt->value());
    if (!type) return ParseError{"Message type is not an integer."};

    switch (*type) {
    case static_cast<int>(MessageType::Invocation): {
        InvocationMessage message;
        if (OptionalString(object, "invocationId", message.invocationId) == Field::WrongKind)
            return ParseError{"Invocation id is not text."};
        auto target = object.find("target");
        if (target == object.end() || !target->value().is_string())
            return ParseError{"Invocation has no target."};
        message.target = std::string(target->value().as_string());
        auto arguments = object.find("arguments");
        if (arguments == object.end() || !arguments->value().is_array())
            return ParseError{"Invocation of '" + message.target + "' has no argument array."};
        message.arguments = std::move(arguments->value().as_array());
        return HubMessage{std::move(message)};
    }
    case static_cast<int>(MessageType::Completion): {
        CompletionMessage message;
        std::optional<std::string> id;
        // Unlike an invocation, a completion must have its id, so absent, null and non-text are
        // all refused. Past this line `id` is set and may be dereferenced.
        if (OptionalString(object, "invocationId", id) != Field::Ok)
            return ParseError{"Completion has no invocation id."};
        message.invocationId = std::move(*id);
        if (OptionalString(object, "error", message.error) == Field::WrongKind)
            return ParseError{"Completion error is not text."};
        auto result = object.find("result");
        // Presence counts here, not the value: "result":null is a result that holds null, and
        // together with an error it is refused. A completion with neither member is valid.
        if (result != object.end()) {
            if (message.error) return ParseError{"Completion has both a result and an error."};
            message.result = std::move(result->value());
        }
        return HubMessage{std::move(message)};
    }
    case static_cast<int>(MessageType::Ping):
        return HubMessage{PingMessage{}};
    case static_cast<int>(MessageType::Close): {
        CloseMessage message;
        if (OptionalString(object, "error", message.error) == Field::WrongKind)
            return ParseError{"Close error is not text."};
        auto allow = object.find("allowReconnect");
        if (allow != object.end() && !allow->value().is_null()) {
            if (!allow->value().is_bool()) return ParseError{"Close allowReconnect is not a boolean."};
            message.allowReconnect = allow->value().as_bool();
        }
        return HubMessage{std::move(message)};
    }
    default:
        // Types such as 2 or 42 are kept as a bare number, so a later message type does not become
        // a parse error. Zero, negative numbers and those too large for an int are errors, which
        // also keeps the cast below in range.
        if (*type < 1 || *type > INT32_MAX) return ParseError{"Message type " + std::to_string(*type) + " is unknown."};
        return HubMessage{OtherMessage{static_cast<int>(*type)}};
    }
}

std::string WriteInvocation(std::string_view target, const json::array& arguments,
                            const std::optional<std::string>& invocationId) {
    json::object object;
    object["type"] = static_cast<int>(MessageType::Invocation);
    if (invocationId) object["invocationId"] = *invocationId;
    object["target"] = target;
    object["arguments"] = arguments;
    return Terminated(object);
}

// An error wins over a result, so the text never has both, which ParseMessage would refuse. A
// result holding JSON null is written as "result":null; no result leaves the member out.
std::string WriteCompletion(std::string_view invocationId, const std::optional<json::value>& result,
                            const std::optional<std::string>& error) {
    json::object object;
    object["type"] = static_cast<int>(MessageType::Completion);
    object["invocationId"] = invocationId;
    if (error) {
        object["error"] = *error;
    } else if (result) {
        object["result"] = *result;
    }
    return Terminated(object);
}

std::string WritePing() {
    json::object object;
    object["type"] = static_cast<int>(MessageType::Ping);
    return Terminated(object);
}

std::string WriteClose(const std::optional<std::string>& error, bool allowReconnect) {
    json::object object;
    object["type"] = static_cast<int>(MessageType::Close);
    if (error) object["error"] = *error;
    // Written only when true; ParseMessage reads a missing member as false, so the value survives
    // a round trip.
    if (allowReconnect) object["allowReconnect"] = true;
    return Terminated(object);
}

// std::visit needs an overload for every alternative, so a type added to HubMessage does not
// compile until Writer handles it. An OtherMessage goes out with its type alone, since
// ParseMessage kept nothing else of it.
std::string WriteMessage(const HubMessage& message) {
    struct Writer {
        std::string operator()(const InvocationMessage& m) const {
            return WriteInvocation(m.target, m.arguments, m.invocationId);
        }
        std::string operator()(const CompletionMessage& m) const {
            return WriteCompletion(m.invocationId, m.result, m.error);
        }
        std::string operator()(const PingMessage&) const { return WritePing(); }
        std::string operator()(const CloseMessage& m) const { return WriteClose(m.error, m.allowReconnect); }
        std::string operator()(const OtherMessage& m) const {
            json::object object;
            object["type"] = m.type;
            return Terminated(object);
        }
    };
    return std::visit(Writer{}, message);
}

}  // namespace Palquin::Platform::SignalR
