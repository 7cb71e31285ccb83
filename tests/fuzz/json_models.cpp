// The JSON service reading the large models a reply carries: the game-data snapshot,
// a match, a group. The first byte picks the model; the rest is the reply text.
// Reading may fail with JsonError (the documented outcome); anything else is a fault.
// The service's read (streamed) and the read through a parsed tree must agree on the
// model or the error. Whatever was read is written back and read again: the writer's
// text must parse.

#include "Core/Json/JsonService.h"
#include "FuzzInput.h"
#include "WebApi/Models/Games/GameModels.h"
#include "WebApi/Models/Groups/GroupModels.h"
#include "WebApi/Models/Startup/StartupModels.h"

#include <cstdlib>

namespace {

using Palquin::Core::Json::JsonError;
using Palquin::Core::Json::JsonService;
namespace Models = Palquin::WebApi::Models;

// The model as written, or the error's text: what a read gave.
template <class T, class Read>
std::string Outcome(Read&& read) {
    try {
        auto value = read();
        return value ? "model " + Palquin::Core::Json::Write(*value) : std::string("nothing");
    } catch (const JsonError& e) {
        return std::string("error ") + e.what();
    }
}

template <class T>
void RoundTrip(const JsonService& json, std::string_view text) {
    // The service's read (streamed where it can be) must give what the read through
    // the parsed tree gives: the same model or the same error.
    if (!Palquin::Core::Json::Detail::IsBlank(text)) {
        auto service = Outcome<T>([&] { return json.Deserialize<T>(text); });
        auto tree = Outcome<T>([&] { return Palquin::Core::Json::Detail::ReadThroughTree<T>(text); });
        if (service != tree) std::abort();
    }
    std::optional<T> value;
    try {
        value = json.Deserialize<T>(text);
    } catch (const JsonError&) {
        return;
    }
    if (!value) return;
    auto written = json.Serialize(*value);
    try {
        (void)json.Deserialize<T>(written);
    } catch (const JsonError&) {
        std::abort();  // the writer produced text its own reader refuses
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const JsonService json;
    Palquin::Fuzz::Input input{data, size};
    auto pick = input.TakeByte();
    auto text = input.Rest();
    switch (pick % 6) {
        case 0: RoundTrip<Models::Startup::GameDataApiOutput>(json, text); break;
        case 1: RoundTrip<Models::Games::GameApiOutput>(json, text); break;
        case 2: RoundTrip<Models::Groups::GroupDataApiOutput>(json, text); break;
        case 3: RoundTrip<Models::Groups::GroupDetailsApiOutput>(json, text); break;
        case 4: RoundTrip<std::vector<Models::Games::GameApiOutput>>(json, text); break;
        default: RoundTrip<Models::Games::GameHistoryApiOuput>(json, text); break;
    }
    return 0;
}
