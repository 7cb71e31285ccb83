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
#include <optional>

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
namespace Palquin::Presentation::Settings {
class SettingsService;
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

// The app-wide services of the page, filled by the container inside the owning screen's
// InjectServices, so that screen resolves none of them itself:
//
//   QuestionPage::AppServices app;
//   container.Inject(app);                                   // inside InjectServices
//   if (auto services = app.With(account, audio, stopMusic)) QuestionPage::Inject(parts, *services);
//
// The services belong to the container; the record only points at them.
struct AppServices {
    ServiceRunners::ServiceRunner* serviceRunner = nullptr;
    ::Palquin::Services::IMultiChoiceHelper* multiChoiceHelper = nullptr;
    ::Palquin::Services::IGameHelperService* gameHelperService = nullptr;
    ::Palquin::Services::ITutorialService* tutorialService = nullptr;
    Applications::IApplicationService* applicationService = nullptr;
    const WebApi::Infrastructure::ServerSettings* serverSettings = nullptr;
    Platform::Downloads::MediaDownloader* downloads = nullptr;
    Settings::SettingsService* settingsService = nullptr;  // the sound settings the page's audio reads

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                        ::Palquin::Services::IMultiChoiceHelper& multiChoiceHelper,
                        ::Palquin::Services::IGameHelperService& gameHelperService,
                        ::Palquin::Services::ITutorialService& tutorialService,
                        Applications::IApplicationService& applicationService,
                        const WebApi::Infrastructure::ServerSettings& serverSettings,
                        Platform::Downloads::MediaDownloader& downloads, Settings::SettingsService& settingsService);
    // The page's services: these, the player's account and the page's own sound; none
    // before the record is filled.
    std::optional<Services> With(::Palquin::Services::IAccountService& accountService, Audio::IMiniGameAudio& audio,
                                 std::function<void()> stopMusic = {}) const;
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
