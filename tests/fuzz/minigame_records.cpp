// The mini-game records: the game text of a "NewMiniGame" read as the record of its
// mini-game, the way a mini-game screen reads it (the JSON service), then the
// record's own checks, then, for a record that passes them, a round played by its
// judge with taps chosen by the input. The first byte picks the mini-game; the
// second seeds the taps; the rest is the text. Reading may fail with JsonError.
// Each mini-game's record joins this table when it lands.

#include "Core/Json/JsonService.h"
#include "FuzzInput.h"
#include "Presentation/HomePage/Home/InformativeCompetitionUI/RealtimeInformativeChallengeModel.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatch/MemoryMatchJudge.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatrix/MemoryMatrixJudge.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/ThreeAddends/RealtimeThreeAddendsGame.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/ThreeAddends/ThreeAddendsJudge.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Travia/TriviaJudge.h"

#include <cstdlib>

namespace {

using namespace Palquin;
using namespace Palquin::Presentation::HomePage::Home;
using namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI;

// The card screens ask the packaged pictures; a fixed set stands in for them.
bool HasPicture(int picture) { return picture >= 0 && picture < 64; }
constexpr std::size_t kThreeAddendsButtons = RealtimeThreeAddendsGame::buttonCount;

template <class T>
std::optional<T> Read(const Core::Json::JsonService& json, std::string_view text) {
    try {
        return json.Deserialize<T>(text);
    } catch (const Core::Json::JsonError&) {
        return std::nullopt;
    }
}

void Trivia(const Core::Json::JsonService& json, std::string_view text, std::uint8_t taps) {
    auto record = Read<InformativeCompetitionUI::RealtimeInformativeChallengeModel>(json, text);
    if (!record || TriviaJudge::Validate(*record)) return;
    TriviaJudge judge(record->correctAnswer);
    if (!judge.Tap(static_cast<Domain::Enums::MultipleChoice>(taps % 4))) std::abort();  // the first tap decides
    if (judge.Tap(Domain::Enums::MultipleChoice::A)) std::abort();                       // later ones never
}

void MemoryMatrix(const Core::Json::JsonService& json, std::string_view text, std::uint8_t taps) {
    auto record = Read<MemoryMatrixQuestion>(json, text);
    if (!record || MemoryMatrixJudge::Validate(*record, &HasPicture)) return;
    MemoryMatrixJudge judge(record->places);
    const int cards = record->x * record->y;
    for (int i = 0; i < cards; ++i) {
        auto verdict = judge.Tap((i * (taps | 1)) % cards);
        if (verdict) break;
    }
}

void MemoryMatch(const Core::Json::JsonService& json, std::string_view text, std::uint8_t taps) {
    auto record = Read<MemoryMatchQuestion>(json, text);
    if (!record || MemoryMatchJudge::Validate(*record, &HasPicture)) return;
    MemoryMatchJudge judge(record->placesPictures);
    const int cards = record->x * record->y;
    for (int i = 0; i < 2 * cards && !judge.IsGameOver(); ++i) (void)judge.Tap((i * (taps | 1) + taps) % (cards + 1) - 1);
}

void ThreeAddends(const Core::Json::JsonService& json, std::string_view text, std::uint8_t taps) {
    auto record = Read<TripleAddendsQuestion>(json, text);
    if (!record || ThreeAddendsJudge::Validate(*record, kThreeAddendsButtons)) return;
    ThreeAddendsJudge judge(record->result);
    for (int pick = 0; pick < ThreeAddendsJudge::numberAllowed; ++pick) {
        int button = (taps >> (2 * pick)) % static_cast<int>(kThreeAddendsButtons);
        (void)judge.Pick(button, record->numbers[static_cast<std::size_t>(button)]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Core::Json::JsonService json;
    Fuzz::Input input{data, size};
    auto pick = input.TakeByte();
    auto taps = input.TakeByte();
    auto text = input.Rest();
    switch (pick % 4) {
        case 0: Trivia(json, text, taps); break;
        case 1: MemoryMatrix(json, text, taps); break;
        case 2: MemoryMatch(json, text, taps); break;
        default: ThreeAddends(json, text, taps); break;
    }
    return 0;
}
