/*
 * Puts a mini-game view on a canvas and drives it with virtual time, so a round can be played and
 * its effects read back without a network or sound device. Show hands the view the recording hub,
 * the JSON service and the recording audio; Start then wraps a game text in a model and passes it
 * to the view. What the view sends or plays collects in hub.answers and audio.played, which tests
 * compare in order. The device clock behind ServerTime is replaced for the fixture's lifetime and
 * put back on destruction.
 */
#pragma once

// A mini-game view on virtual time: the server clock follows the virtual
// clock, the mini-game hub records each "Answer" it is asked to send, and the
// audio records the sounds played.
//
//   class TriviaTest : public MiniGameFixture {};
//   auto* game = Show(RealtimeInformativeChallengeGame::Build(canvas));
//   Start(*game, MiniGameType::Trivia, R"({"correctAnswer":1,"time":10})");
//   EXPECT_EQ(hub.answers, (std::vector<Answer>{{42, 3, true}}));

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/UiFixture.h"

#include "Core/Json/JsonService.h"
#include "Core/Utils/DateTime.h"
#include "Domain/Enums/MatchEnums.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardPicture.h"
#include "Presentation/Audio/MiniGameAudio.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MiniGameChallengeGame.h"
#include "Presentation/WebSocket/RealtimeMiniGameHub.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Testing {

namespace MiniGames = Presentation::HomePage::Home::RealTimeCompetitionUI;

struct Answer {
    std::int64_t gameId = 0;
    std::int32_t index = 0;
    bool rightAnswered = false;
    // Compares all three fields, so comparing two vectors of answers also checks their number and
    // order.
    bool operator==(const Answer&) const = default;
};

// GoogleTest finds this operator by argument lookup and prints a failed comparison as, for
// example, {42, 3, true}.
inline std::ostream& operator<<(std::ostream& os, const Answer& a) {
    return os << "{" << a.gameId << ", " << a.index << ", " << (a.rightAnswered ? "true" : "false") << "}";
}

class RecordingMiniGameHub final : public Presentation::WebSocket::IRealtimeMiniGameHub {
public:
    Platform::SignalR::HubConnection* connection() const override { return nullptr; }
    const std::string& name() const override { return name_; }
    // No operation is created here, so a test that needs to wait for a connection must use another
    // hub.
    std::shared_ptr<Presentation::WebSocket::HubConnectOperation> Connect(
        Presentation::WebSocket::CancellationToken = {}) override {
        return nullptr;
    }
    std::shared_ptr<Platform::SignalR::HubStopOperation> Disconnect() override { return nullptr; }
    void Initialize() override {}
    void Answer(std::int64_t gameId, std::int32_t questionIndex, bool rightAnswered) override {
        answers.push_back({gameId, questionIndex, rightAnswered});
    }
    void GetLeaderboard(std::int64_t) override {}

    // Qualified because inside this class the plain name Answer means the method above.
    std::vector<Testing::Answer> answers;

private:
    std::string name_ = "realtimeMiniGame";
};

class RecordingMiniGameAudio final : public Presentation::Audio::IMiniGameAudio {
public:
    void Play(const std::string& name) override { played.push_back(name); }
    Platform::Audio::AudioClipPtr Clip(const std::string& name) const override {
        // One shared clip answers to this name; any other name gives null.
        if (name == "AudioClock") return clock;
        return nullptr;
    }
    std::int32_t soundEffectVolume() const override { return volume; }

    std::vector<std::string> played;
    std::int32_t volume = 1;
    Platform::Audio::AudioClipPtr clock = Platform::Audio::AudioClip::Create("AudioClock", 1.0);
};

class MiniGameFixture : public UiFixture {
protected:
    static constexpr std::int64_t gameId = 42;

    MiniGameFixture() {
        // The lambda reads the engine clock on each call, so server time moves on as frames run.
        // It captures this, which is why the destructor must put the previous clock back before
        // the fixture's members go.
        previousClock_ = Services::Infrastructure::ServerTime::SetDeviceClock([this] {
            const auto now = engine.clock().Now();
            return start_.AddTicks(std::chrono::duration_cast<Core::Utils::DateTime::Ticks>(now).count());
        });
        pictures = MiniGames::CardPicture::Build(canvas, 12);
    }
    ~MiniGameFixture() override { Services::Infrastructure::ServerTime::SetDeviceClock(std::move(previousClock_)); }

    // Injects the view and shows it, as the match page does before starting it.
    template <class G>
    G* Show(G* game) {
        // The services go in before activation, so whatever the view does on becoming active can
        // already use them.
        game->Injection(hub, json, audio);
        game->gameObject()->SetActive(true);
        return game;
    }

    // Returns what StartGame returned: false means the round was refused. With the default index,
    // a right answer is recorded as {42, 3, true}.
    bool Start(MiniGames::MiniGameChallengeGame& game, Domain::Enums::MiniGameType type, std::string gameJson,
               std::int32_t index = 3) {
        Presentation::WebSocket::Models::RealTimeMiniGameModel model;
        model.miniGameType = type;
        model.index = index;
        model.gameJson = std::move(gameJson);
        return game.StartGame(model, gameId);
    }

    // Keeps just the verdicts, in sending order; a wrong try followed by a win reads {false,
    // true}.
    std::vector<bool> Sent() const {
        std::vector<bool> out;
        for (const auto& a : hub.answers) out.push_back(a.rightAnswered);
        return out;
    }

    // Lines logged as errors that hold `text`.
    bool LoggedAnywhere(const std::string& text) const {
        // Each log line is searched, whatever its level.
        for (const auto& line : engine.logs) {
            if (line.message.find(text) != std::string::npos) return true;
        }
        return false;
    }

    RecordingMiniGameHub hub;
    RecordingMiniGameAudio audio;
    Core::Json::JsonService json;
    MiniGames::CardPicture* pictures = nullptr;

private:
    Core::Utils::DateTime start_ = Core::Utils::DateTime::FromParts(2026, 5, 1, 12, 0, 0);
    Services::Infrastructure::ServerTime::DeviceClock previousClock_;
};

}  // namespace Palquin::Testing
