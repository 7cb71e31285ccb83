// What a hub sends: a WebSocket text message of records ended by the record
// separator, the handshake reply, the negotiate reply, and the typed arguments
// of every server method the app listens to, decoded as the connection decodes
// them. The table mirrors the hubs' registrations (GameHub, GroupHub,
// RealtimeMiniGameHub); a method added there belongs here too.
// Checked beyond "no crash": a message that parsed is written back and parses
// again; feeding the bytes in pieces gives the records of a whole read.

#include "FuzzInput.h"
#include "Platform/SignalR/HubConnection.h"
#include "Platform/SignalR/HubProtocol.h"
#include "Platform/SignalR/Negotiation.h"
#include "Presentation/WebSocket/HubModelArgument.h"
#include "Presentation/WebSocket/Models/HubModels.h"
#include "WebApi/Models/Groups/GroupModels.h"

#include <cstdlib>
#include <map>

namespace {

using namespace Palquin::Platform::SignalR;
using namespace Palquin::Presentation::WebSocket::Models;
using Palquin::Core::Utils::DateTime;
using Palquin::Domain::Enums::ReportType;
using Palquin::WebApi::Models::Groups::GroupEventApiOutput;
using std::int32_t;
using std::int64_t;

using Decoder = void (*)(const boost::json::array&);

template <typename... Args>
void Decode(const boost::json::array& arguments) {
    // The connection skips a handler whose argument count differs.
    if (arguments.size() != sizeof...(Args)) return;
    (void)Detail::InvokeDecoded<Args...>([](const Args&...) {}, arguments, std::index_sequence_for<Args...>{});
}

const std::map<std::string, Decoder>& Methods() {
    static const std::map<std::string, Decoder> methods = {
        // the game hub
        {"Disconnect", &Decode<>},
        {"GameUpdated", &Decode<int64_t>},
        {"JoinedTheGroup", &Decode<>},
        {"KickedFromGroup", &Decode<>},
        {"NewInboxMessageNotified", &Decode<>},
        {"RejectFriendlyMatch", &Decode<int64_t>},
        {"TimeUpdated", &Decode<DateTime>},
        {"ReportReplied", &Decode<ReportType>},
        {"FriendlyGameRequested", &Decode<>},
        {"RequestFriendlyMatch", &Decode<RequestFriendlyMatchModel>},
        {"PrivateMessageReceived", &Decode<int64_t, int64_t, std::string>},
        {"GameMessage", &Decode<int64_t, std::string>},
        {"FinishedFriendlyGameTimeForWinner", &Decode<int64_t>},
        {"FinishedFriendlyGameTimeForLoser", &Decode<int64_t>},
        {"FinishedRankedGameTimeForWinner", &Decode<int64_t>},
        {"FinishedRankedGameTimeForLoser", &Decode<int64_t>},
        {"UserUpdated", &Decode<UserDetailsModel>},
        {"RealtimeMiniGameHubConnectionNeeded", &Decode<int64_t>},
        {"RealtimeMiniGameInSearchPlayerCountUpdated", &Decode<int32_t>},
        {"RealtimeMiniGameFinished", &Decode<int32_t, int32_t, std::optional<int32_t>>},
        // the group hub
        {"GroupEdited", &Decode<GroupEditModel>},
        {"Donated", &Decode<GroupEventApiOutput>},
        {"MessageReceived", &Decode<GroupEventApiOutput>},
        {"MemberCountChanged", &Decode<int32_t>},
        {"OnlineMemberCountChanged", &Decode<int32_t>},
        {"MessageDeleted", &Decode<int64_t>},
        {"GroupDeleted", &Decode<std::string>},
        {"GroupGameUpdated", &Decode<>},
        // the real-time mini-game hub
        {"NewMiniGame", &Decode<RealTimeMiniGameModel>},
        {"LeaderboardUpdated", &Decode<InformativeGameLeaderboardModel>},
        {"Answered", &Decode<>},
        {"MiniGameTimeFinished", &Decode<>},
    };
    return methods;
}

void ReadRecord(std::string_view record) {
    auto parsed = ParseMessage(record);
    auto* message = std::get_if<HubMessage>(&parsed);
    if (!message) return;
    if (auto* invocation = std::get_if<InvocationMessage>(message)) {
        const auto& methods = Methods();
        if (auto it = methods.find(invocation->target); it != methods.end()) it->second(invocation->arguments);
        // Any method may be tried with any registered signature: the server may send the wrong one.
        for (const auto& [name, decode] : methods) {
            if (name.size() % 7 == record.size() % 7) decode(invocation->arguments);
        }
    }
    auto written = WriteMessage(*message);
    if (written.empty() || written.back() != RecordSeparator) std::abort();
    written.pop_back();
    if (!std::holds_alternative<HubMessage>(ParseMessage(written))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Palquin::Fuzz::Input input{data, size};
    auto chunk = static_cast<std::size_t>(input.TakeByte() % 16) + 1;
    auto message = input.Rest();

    auto split = SplitMessage(message);
    if (auto* records = std::get_if<std::vector<std::string>>(&split)) {
        if (!records->empty()) (void)ParseHandshakeResponse(records->front());
        for (const auto& record : *records) ReadRecord(record);

        // The same bytes in pieces: the same records.
        RecordReader reader;
        std::vector<std::string> pieces;
        for (std::size_t at = 0; at < message.size(); at += chunk)
            if (!reader.Feed(message.substr(at, chunk), pieces)) std::abort();
        if (pieces != *records || reader.pendingSize() != 0) std::abort();
    }

    auto negotiate = ParseNegotiateResponse(message);
    if (auto* redirect = std::get_if<NegotiateRedirect>(&negotiate)) {
        (void)FollowRedirect("https://api.example.com/signalr/game", *redirect, std::string("token"));
        (void)WebSocketUrl(redirect->url, std::string("id"), redirect->accessToken);
        (void)NegotiateUrl(redirect->url);
    }
    return 0;
}
