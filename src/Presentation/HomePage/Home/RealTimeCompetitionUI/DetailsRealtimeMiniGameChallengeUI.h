#pragma once

// A page of the players' standings rows on their own, with the same row list
// as the match's leaderboard. Nothing opens it yet.
//
//   details->SetData(users);
//   details->Open(parent);
//
// Main thread only.

#include <vector>

#include "Core/Page/Page.h"
#include "Services/Models/RealtimeInformativeGame/RealtimeInformativeGameServiceModels.h"

namespace Palquin::Platform::UI {
class Canvas;
}

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class UsersRealtimeMiniGameChallenge;

class DetailsRealtimeMiniGameChallengeUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(DetailsRealtimeMiniGameChallengeUI)
    UsersRealtimeMiniGameChallenge* usersInformativeChallenge = nullptr;

    void SetData(std::vector<Services::Models::RealtimeInformativeGame::RealtimeMiniGameUserServiceOutput> users);
    void OnOpen(bool initial) override;

    // A hidden page under `parent`.
    static DetailsRealtimeMiniGameChallengeUI* Build(Platform::Engine::GameObject* parent);

protected:
    void OnClose() override;

private:
    Platform::UI::Canvas* _canvas = nullptr;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
