#pragma once

// The standings between the mini-games of a real-time match: the players' rows
// in the server's order, the time left until the following mini-game (or until
// the result), and the strip of pips that marks the next mini-game. The final standings
// (all mini-games played, no time left) run the match's end action at once.
//
//   leaderboard->gameObject()->SetActive(true);
//   leaderboard->SetData(model, [this] { EndMatch(); });
//   std::optional<bool> won = leaderboard->AreYouWin();   // for the reward page
//
// Shown and hidden by the match page. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>

#include "Platform/Engine/Component.h"
#include "Presentation/WebSocket/Models/HubModels.h"

namespace Palquin::Platform::UI {
class Text;
}
namespace Palquin::Services {
class IAccountService;
}

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class QuestionCompetition;
class UsersRealtimeMiniGameChallenge;

class LeaderboardRealtimeMiniGameChallengeUI : public Platform::Engine::Component {
public:
    using Model = WebSocket::Models::InformativeGameLeaderboardModel;

    static constexpr const char* waitingFormat = "{0} \n لطفا منتظر بمانید";
    static constexpr const char* resultFormat = "{0} \n در انتظار نتیجه";
    // The pips the built strip has; a match of more mini-games shows its first ones.
    static constexpr int pipCount = 10;

    UsersRealtimeMiniGameChallenge* usersInformativeChallenge = nullptr;
    Platform::Engine::GameObject* timerContainer = nullptr;
    Platform::UI::Text* timerText = nullptr;
    QuestionCompetition* questionCompetition = nullptr;

    void InjectServices(Services::IAccountService& accountService) { _accountService = &accountService; }

    // Shows `data`; `onFinished` runs when it is the final standings.
    void SetData(const Model& data, std::function<void()> onFinished);

    // Seconds left on the countdown.
    float Timer() const { return _timer; }
    void Timer(float value);
    void StartTimer(float value);
    void ResetValues();

    // On the rows of the last standings: won (first), lost (second of two), or
    // none (no own row, or not first of three or more).
    std::optional<bool> AreYouWin() const;
    // The own row's position from 0; -1 without one.
    std::int32_t MyRank() const;

    const Model& data() const { return _data; }

    // A hidden full-screen view under `parent`.
    static LeaderboardRealtimeMiniGameChallengeUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Update() override;

private:
    Model _data;
    float _timer = 0;
    Services::IAccountService* _accountService = nullptr;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
