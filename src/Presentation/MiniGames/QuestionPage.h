#pragma once

// Builds the question page on the app's theme, as the match page opens it: a
// full-screen page with the answer marks and counter, the countdown, the
// question panel, the four options, the three boosters with their prices and
// the pop-up messages, all wired to one player.
//
//   auto page = QuestionPage::Build(canvas);
//   QuestionPage::Inject(page, services);
//   page.player->match = QuestionPage::TurnBasedMatch([&] { return matchPage.game; }, account);
//   page.ui->Open(matchPage, onSave, onHide, question, answer, category, QuestionViewMode::Answer);
//
// Main thread only.

#include <cstdint>
#include <functional>

#include "Platform/Downloads/MediaDownloader.h"
#include "Platform/Engine/GameObject.h"
#include "Presentation/MiniGames/QuestionUI.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"
#include "WebApi/Infrastructure/ServerSettings.h"

namespace Palquin::Platform::DI {
class DiContainer;
}
namespace Palquin::Presentation::MiniGames::View {
class ViewController;
}
namespace Palquin::Presentation::MiniGames::Tutorial {
class Tutorial;
}

namespace Palquin::Presentation::MiniGames::QuestionPage {

struct Parts {
    QuestionUI* ui = nullptr;
    CategoriesController* categories = nullptr;
    Multichoice* player = nullptr;
    UseTwoWrongChoicesHint* useTwoWrongChoicesHint = nullptr;
    AllowAnsweringMultipleTimeHint* allowAnsweringMultipleTimeHint = nullptr;
    ExtraTime* extraTime = nullptr;
    // The answer review and the booster tutorial, in front of the player.
    View::ViewController* viewController = nullptr;
    Tutorial::Tutorial* tutorial = nullptr;
};

struct Services {
    ServiceRunners::ServiceRunner& serviceRunner;
    ::Palquin::Services::IMultiChoiceHelper& multiChoiceHelper;
    ::Palquin::Services::IAccountService& accountService;
    ::Palquin::Services::IGameHelperService& gameHelperService;
    ::Palquin::Services::ITutorialService& tutorialService;
    Applications::IApplicationService& applicationService;
    Audio::IMiniGameAudio& audio;
    const WebApi::Infrastructure::ServerSettings& serverSettings;
    Platform::Downloads::MediaDownloader& downloads;
    // Silences the background music while a question's medium plays; may be empty.
    std::function<void()> stopMusic = {};
};

// Hidden until opened.
Parts Build(Platform::Engine::GameObject* canvas);
void Inject(const Parts& parts, const Services& services);
// The review asks the server for descriptive answers and injects each question view it makes.
void InjectReview(const Parts& parts, Platform::DI::DiContainer& container);

// The match and step of a turn-based match from the match cache: the step is
// that of the player's turn in the latest round.
// `game` is read at every use (the match page's current match).
QuestionMatch TurnBasedMatch(std::function<::Palquin::Services::GamePtr()> game,
                             ::Palquin::Services::IAccountService& account);

}  // namespace Palquin::Presentation::MiniGames::QuestionPage
