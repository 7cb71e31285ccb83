// The group-event payload decoder: the payload text of one record decoded by its
// type (a type outside the table included), and a whole list of records as a
// group's data carries them. The first byte picks the type (or, at 0xff, reads the
// rest as a JSON list of records). Decoding may refuse a record with the JSON
// reader's error or "Invalid group event type"; nothing else may escape.

#include "Core/Json/JsonService.h"
#include "FuzzInput.h"
#include "Services/GroupEventsService.h"
#include "Services/Groups/JsonMessaging.h"
#include "Services/Infrastructure/ServiceLog.h"

#include <stdexcept>

namespace {

using namespace Palquin;
using Domain::Enums::GroupEventType;
using WebApi::Models::Groups::GroupEventApiOutput;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Core::Json::JsonService json;
    static const Testing::JsonMessaging messaging{json};
    static const Services::GroupEventsService events{json, messaging};
    static const bool quiet = [] {
        // Skipped records are logged; the log would only slow the run down.
        (void)Services::Infrastructure::ServiceLog::SetSink([](auto, std::string_view) {});
        return true;
    }();
    (void)quiet;

    Fuzz::Input input{data, size};
    auto pick = input.TakeByte();
    auto text = input.Rest();
    if (pick == 0xff) {
        std::optional<std::vector<GroupEventApiOutput>> records;
        try {
            records = json.Deserialize<std::vector<GroupEventApiOutput>>(text);
        } catch (const Core::Json::JsonError&) {
            return 0;
        }
        auto decoded = events.DeserializeGroupEvents(records);
        for (std::size_t i = 1; i < decoded.size(); ++i)
            if (decoded[i - 1].id > decoded[i].id) std::abort();  // the list comes in id order
        return 0;
    }
    // Types 0..15 and a few beyond both ends of the table.
    auto type = static_cast<GroupEventType>(static_cast<std::int32_t>(pick % 20) - 2);
    GroupEventApiOutput record;
    record.event = std::string(text);
    record.eventType = type;
    auto output = events.DeserializeGroupEvent(record);
    if (output && !output->data) std::abort();
    try {
        (void)events.DeserializeData(text, type);
    } catch (const Core::Json::JsonError&) {
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
