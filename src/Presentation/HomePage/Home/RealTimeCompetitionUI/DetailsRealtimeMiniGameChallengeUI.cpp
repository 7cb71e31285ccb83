/*
 * Builds the standings page and switches its canvas as the page opens and closes. The canvas
 * starts disabled, OnOpen activates the object and enables it, and OnClose disables it again.
 * SetData only hands the users to the row list and does not open the page.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/DetailsRealtimeMiniGameChallengeUI.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/DetailsRealtimeMiniGameChallengeItemView.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/UsersRealtimeMiniGameChallenge.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

void DetailsRealtimeMiniGameChallengeUI::SetData(
    std::vector<Services::Models::RealtimeInformativeGame::RealtimeMiniGameUserServiceOutput> users) {
    // The vector is moved into the call; without a list the users are simply dropped.
    if (usersInformativeChallenge) usersInformativeChallenge->SetData(std::move(users));
}

void DetailsRealtimeMiniGameChallengeUI::OnOpen(bool) {
    gameObject()->SetActive(true);
    if (_canvas) _canvas->SetEnabled(true);
}

// The canvas is switched off before the base class does its own closing. The object is not
// deactivated by this override itself.
void DetailsRealtimeMiniGameChallengeUI::OnClose() {
    if (_canvas) _canvas->SetEnabled(false);
    Page::OnClose();
}

DetailsRealtimeMiniGameChallengeUI* DetailsRealtimeMiniGameChallengeUI::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    auto* root = MiniGames::MiniGameStyle::BuildViewRoot("DetailsRealtimeMiniGameChallengeUI", parent);
    auto* canvas = root->AddComponent<Platform::UI::Canvas>();
    canvas->SetEnabled(false);
    root->AddComponent<Platform::UI::GraphicRaycaster>();  // its own layer takes the touches
    auto* captions = DetailsRealtimeMiniGameChallengeItemView::BuildCaptions(root);
    MiniGames::MiniGameStyle::PlaceFromTop(captions, Spacing::page, {DetailsRealtimeMiniGameChallengeItemView::width, 60});
    auto* rows = Platform::Engine::GameObject::Create("Users", root);
    // The rows start below the captions: the page margin, the captions' height of 60, then a tiny
    // gap.
    MiniGames::MiniGameStyle::PlaceFromTop(rows, Spacing::page + 60 + Spacing::tiny,
                                {DetailsRealtimeMiniGameChallengeItemView::width, 1600});
    // The component is added once its canvas and containers exist, and is wired before the caller
    // gets it.
    auto* page = root->AddComponent<DetailsRealtimeMiniGameChallengeUI>();
    page->usersInformativeChallenge = UsersRealtimeMiniGameChallenge::Build(rows);
    page->_canvas = canvas;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
