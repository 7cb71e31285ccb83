#pragma once

// The JSON hub protocol as pure functions of bytes to values: record framing,
// the handshake, and the hub messages a client reads and writes. Nothing here
// touches a socket, so every rule is tested from tables of bytes.
//
//   auto records = SplitMessage(webSocketMessage);   // the records, or "Message is incomplete."
//   auto message = ParseMessage(std::get<0>(records)[0]);   // HubMessage or a parse error
//
// Thread-free: values only; a RecordReader belongs to one connection.

#include <boost/json/value.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Palquin::Platform::SignalR {

// Every JSON hub message ends with this byte.
inline constexpr char RecordSeparator = '\x1e';

// Splits a byte stream into records where a record may span several reads, as
// a test server reads them. One read may carry several records.
class RecordReader {
public:
    // A partial record longer than this is a protocol violation, not something to buffer.
    explicit RecordReader(std::size_t maxRecordSize = 1 << 20) : maxRecordSize_(maxRecordSize) {}

    // Appends the complete records found in `bytes` to `records` (without the
    // separator). Returns false when the unfinished record grew past the limit;
    // the reader is then cleared.
    bool Feed(std::string_view bytes, std::vector<std::string>& records);

    std::size_t pendingSize() const { return pending_.size(); }
    void Clear() { pending_.clear(); }

private:
    std::size_t maxRecordSize_;
    std::string pending_;
};

struct ParseError {
    std::string message;
};

// The records of one WebSocket message, as a client reads them: the message
// must end with the separator ("Message is incomplete." otherwise); records are
// returned without it, empty ones included (they fail to parse as messages).
std::variant<std::vector<std::string>, ParseError> SplitMessage(std::string_view message);

// {"protocol":"json","version":1} and the separator.
std::string WriteHandshakeRequest();

struct HandshakeResponse {
    // The server's reason when it refused the handshake.
    std::optional<std::string> error;
};
// A record that is not a handshake reply (not JSON, not an object, a hub message
// in its place) yields an error text of its own.
HandshakeResponse ParseHandshakeResponse(std::string_view record);

// The server's side of the handshake, for test servers.
struct HandshakeRequest {
    std::string protocol;
    int version = 0;
};
std::optional<HandshakeRequest> ParseHandshakeRequest(std::string_view record);
// {} or {"error":"..."} and the separator.
std::string WriteHandshakeResponse(const std::optional<std::string>& error = std::nullopt);

enum class MessageType : int {
    Invocation = 1,
    StreamItem = 2,
    Completion = 3,
    StreamInvocation = 4,
    CancelInvocation = 5,
    Ping = 6,
    Close = 7,
    Ack = 8,
    Sequence = 9,
};

struct InvocationMessage {
    std::optional<std::string> invocationId;  // none: the caller expects no reply
    std::string target;
    boost::json::array arguments;
};

struct CompletionMessage {
    std::string invocationId;
    std::optional<boost::json::value> result;
    std::optional<std::string> error;
};

struct PingMessage {};

struct CloseMessage {
    std::optional<std::string> error;
    bool allowReconnect = false;
};

// A well-formed message this client has no use for (streams, acks, later types).
struct OtherMessage {
    int type = 0;
};

using HubMessage = std::variant<InvocationMessage, CompletionMessage, PingMessage, CloseMessage, OtherMessage>;

// One record (without its separator) to a message.
std::variant<HubMessage, ParseError> ParseMessage(std::string_view record);

// Each writer returns the message's JSON text followed by the separator.
std::string WriteInvocation(std::string_view target, const boost::json::array& arguments,
                            const std::optional<std::string>& invocationId = std::nullopt);
std::string WriteCompletion(std::string_view invocationId, const std::optional<boost::json::value>& result,
                            const std::optional<std::string>& error);
std::string WritePing();
std::string WriteClose(const std::optional<std::string>& error = std::nullopt, bool allowReconnect = false);
std::string WriteMessage(const HubMessage& message);

}  // namespace Palquin::Platform::SignalR
