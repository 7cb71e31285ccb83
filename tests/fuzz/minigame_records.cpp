// The mini-game records: the game text of a "NewMiniGame" read as the record of its
// mini-game, the way a mini-game screen reads it (the JSON service), then the
// record's own checks. The first byte picks the mini-game; the rest is the text.
// Reading may fail with JsonError; a record that reads must pass or fail its checks
// without a crash. Each mini-game's record joins this table when it lands.

#include "Core/Json/JsonService.h"
#include "FuzzInput.h"
#include "Presentation/HomePage/Home/InformativeCompetitionUI/RealtimeInformativeChallengeModel.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Travia/TriviaJudge.h"

namespace {

using namespace Palquin;
using namespace Palquin::Presentation::HomePage::Home;

template <class T>
std::optional<T> Read(const Core::Json::JsonService& json, std::string_view text) {
    try {
        return json.Deserialize<T>(text);
    } catch (const Core::Json::JsonError&) {
        return std::nullopt;
    }
}

void Trivia(const Core::Json::JsonService& json, std::string_view text) {
    auto record = Read<InformativeCompetitionUI::RealtimeInformativeChallengeModel>(json, text);
    if (!record) return;
    if (RealTimeCompetitionUI::TriviaJudge::Validate(*record)) return;
    RealTimeCompetitionUI::TriviaJudge judge(record->correctAnswer);
    (void)judge.Tap(Domain::Enums::MultipleChoice::C);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Core::Json::JsonService json;
    Fuzz::Input input{data, size};
    auto pick = input.TakeByte();
    auto text = input.Rest();
    switch (pick % 1) {
        default: Trivia(json, text); break;
    }
    return 0;
}
