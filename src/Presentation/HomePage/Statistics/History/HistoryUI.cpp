/*
 * Loads the player's game history when the tab is shown and hands it to the list. OnActivate
 * starts at most one load until the _runedService flag is released; a success schedules that
 * release, a failure goes through timed retries and then a prompt. Replies, timers and prompt
 * buttons all reach the page through a weak handle, since each can fire after the page is gone. A
 * pressed row comes back from the list as an entry and opens the opponent's dialog.
 */
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/HomePage/Statistics/History/HistoryUI.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Text.h"
#include "Presentation/Widgets/PageFrame.h"
#include "Presentation/HomePage/Statistics/History/HistoryScrollController.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Statistics::History {

using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using Services::Infrastructure::ServiceResponse;
using Output = std::optional<std::vector<Services::Models::Games::GameHistoryServiceOuput>>;

// Also injects the list controller, which passes the container on to its cells; Build therefore
// has to set historyScrollController first.
void HistoryUI::InjectServices(Services::IGameService& gameService, Applications::IApplicationService& /*applicationService*/,
                               Platform::DI::DiContainer& container, ServiceRunners::ServiceRunner& serviceRunner,
                               Services::IAccountService& accountService) {
    _gameService = &gameService;
    _serviceRunner = &serviceRunner;
    _accountService = &accountService;
    if (historyScrollController) container.Inject(*historyScrollController);
}

void HistoryUI::Start() {
    if (historyScrollController)
        historyScrollController->onClick = [this](const Entry& entry) { OpenUserDialogBox(entry); };
}

// Called on each showing of the tab. The flag is set before the request starts, so showing the tab
// again during a load or shortly after one doesn't send a second request.
void HistoryUI::OnActivate() {
    gameObject()->SetActive(true);
    if (_runedService) return;
    _runedService = true;
    GetGameHistory();
}

// Sends one request and is also the entry point for both kinds of retry. It doesn't touch
// _runedService, so the flag stays set through the whole chain of attempts.
void HistoryUI::GetGameHistory() {
    if (!_serviceRunner || !_gameService) return;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, true, [games = _gameService](auto callback) { return games->GetGamesHistory(std::move(callback)); },
        [self = Weak<HistoryUI>(this)](const ServiceResponse<Output>& r) {
            auto* ui = self.Get();
            if (!ui || r.isHandled) return;
            if (r.isSucceeded) {
                // Success ends the failure series, so a later failure starts again from the first
                // delay.
                ui->retry_.Reset();
                // The list isn't reloaded by this timer; it only calls ActiveRunedService after
                // reloadSeconds.
                ui->Invoke("ActiveRunedService", reloadSeconds, [self] {
                    if (auto* again = self.Get()) again->ActiveRunedService();
                });
                // A success without a value is treated as an empty history and shows the empty
                // mark.
                ui->UpdateUI(r.output.value_or(std::vector<Entry>{}));
                return;
            }
            // While the retry policy still yields a delay, the failure stays silent and the
            // request is repeated after it. Once it yields none, the player is asked.
            if (auto wait = ui->retry_.NextDelay()) {
                ui->Invoke("GetGameHistory", *wait, [self] {
                    if (auto* again = self.Get()) again->GetGameHistory();
                });
                return;
            }
            auto prompt = ui->_serviceRunner->Prompt(r, ServiceRunners::RetryMode::RetryOrCancel);
            prompt->onRetry = [self] {
                if (auto* again = self.Get()) {
                    // Without the reset the policy would still be used up, and the next failure
                    // would go straight back to the prompt.
                    again->retry_.Reset();
                    again->GetGameHistory();
                }
            };
            // Cancelled: the next showing loads again.
            prompt->onCancel = [self] {
                if (auto* again = self.Get()) {
                    again->retry_.Reset();
                    again->ActiveRunedService();
                }
            };
        });
}

// The empty mark and the list are updated together, so an empty reply also clears rows from an
// earlier load.
void HistoryUI::UpdateUI(const std::vector<Entry>& output) {
    if (emptyMark) emptyMark->SetActive(output.empty());
    if (historyScrollController) historyScrollController->SetData(output);
}

// Opens nothing, and plays no click, for an entry without an opponent or one whose opponent is the
// signed-in player.
void HistoryUI::OpenUserDialogBox(const Entry& historyOutput) {
    if (!historyOutput.opponent) return;
    if (_accountService && historyOutput.opponent->id == _accountService->userId()) return;
    const auto& o = *historyOutput.opponent;
    if (openUserDialogBox)
        openUserDialogBox(Texts::Strings::UserDialogBoxTitle, o.id, o.displayName, o.avatar, o.level, 0, 15);
    PlayShellSound(playSound, Texts::Strings::AudioClick);
}

// Creates the list and the hidden empty mark before the page component that refers to them. The
// mark stays hidden until the first successful reply, so a running load isn't mistaken for an
// empty history.
HistoryUI* HistoryUI::Build(GameObject* object) {
    using namespace Theme;
    auto* list = HistoryScrollController::Build(object);
    auto* empty = MakeLabel("EmptyMark", object, Texts::Strings::NoItemsToShow, Styles::mutedText);
    empty->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*empty->gameObject(), Size::buttonHeight, Spacing::large);
    empty->gameObject()->SetActive(false);
    auto* page = object->AddComponent<HistoryUI>();
    page->historyScrollController = list;
    page->emptyMark = empty->gameObject();
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Statistics::History
