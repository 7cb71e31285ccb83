/*
 * Sends the ranked-match requests and routes each reply to one of three ends: the new match goes
 * to `onCreated`, a Full result opens a dialog with the paid ways out, and any other unhandled
 * failure opens a retry-or-quit prompt. Choosing unlimited play leads back into `Create` with the
 * same request, while the single paid match has its own request and never returns there. Both paid
 * paths pass the coin check before sending anything. Arguments travel by value inside the
 * callbacks, since replies and button presses may come after the starting call has returned.
 */
#include "Presentation/HomePage/Home/GameMenu/RankedMatchStart.h"

#include <chrono>

#include <fmt/format.h>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Domain/Enums/ApiResultCode.h"
#include "Presentation/HomePage/Dialogs/FullGameDialogBox.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/FailedReply.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage::Home::GameMenu {

using Dialogs::FullGameDialogBox;
using Services::GamePtr;
using Services::Infrastructure::ServiceResponse;
using ServiceRunners::RetryMode;
using ServiceRunners::RunScreenCall;

// Null until the startup data is there; callers then count prices and hours as 0. The pointer
// leads into that data, so it is fetched anew in a reply instead of being kept across a request.
const Services::Models::Startup::SettingsServiceModel* RankedMatchStart::settings() const {
    const auto& data = services_.startupService ? services_.startupService->gameData() : nullptr;
    return data ? &data->settings : nullptr;
}

// With a price of 100, a balance of 100 is refused and 101 passes. An account that is not loaded
// counts as unable to pay.
bool RankedMatchStart::CanPay(std::int32_t price) const {
    const auto* account = services_.accountService ? services_.accountService->data() : nullptr;
    // An equal balance is not enough.
    if (account && account->coins() > price) return true;
    // Without a dialog manager the refusal is silent, but the caller still gets false.
    if (Core::Dialogs::DialogBoxManager::current())
        if (auto* box = Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::WarningMessageBox>())
            box->Open("خطا", notEnoughCoins, Core::Dialogs::WarningMessageBox::BTN_OK, Core::Dialogs::MessageType::Error);
    return false;
}

std::string RankedMatchStart::FullMessage() const {
    const auto* s = settings();
    return fmt::format(
        "بیش از این نمی‌تونی رقابت کنی\nمی‌تونی با {0} سکه رقابت بی‌نهایت رو به مدت {1} ساعت فعال کنی یا با {2} سکه یک "
        "رقابت جدید شروع کنی",
        s ? s->turnBasedGameCoins : 0, s ? s->turnBasedGameHours : 0, s ? s->additionalGameCoin : 0);
}

// The dialog may be gone or already closed by the time a reply arrives; both cases do nothing.
void RankedMatchStart::CloseDialog(const Request& request) {
    if (auto* dialog = request.dialog.Get(); dialog && dialog->opened()) dialog->Close();
}

// Only the unreachable flag is copied out of `response`, because the buttons are pressed after
// this reference may have ended.
void RankedMatchStart::PromptRetryOrQuit(const ServiceResponse<>& response, std::function<void()> again) {
    auto prompt = services_.serviceRunner->Prompt(ServiceRunners::AsFailure(response), RetryMode::RetryOrQuit);
    // Retry asks again when the internet was unreachable and starts the app over otherwise.
    prompt->onRetry = [this, again = std::move(again), unreachable = response.isInternetNotReachable] {
        if (unreachable) again();
        else if (services_.applicationService) services_.applicationService->Restart();
    };
    prompt->onQuit = [this] {
        if (services_.applicationService) services_.applicationService->Quit();
    };
}

void RankedMatchStart::Create(Request request) {
    auto* helper = services_.gameHelperService;
    if (!services_.serviceRunner || !helper) return;
    RunScreenCall<GamePtr>(
        *services_.serviceRunner, owner_, false,
        [helper, request](auto callback) {
            return request.missionTaskId
                       ? helper->CreateRankedMatch(request.turnDuration, request.missionTaskId, std::move(callback))
                       : helper->CreateRankedMatch(request.turnDuration, std::move(callback));
        },
        [this, request](const ServiceResponse<GamePtr>& r) {
            // A handled reply ends the flow here, with neither a match reported nor a second
            // prompt.
            if (r.isHandled) return;
            // A success that carries no match does not count as created; it falls through to the
            // prompt below.
            if (r.isSucceeded && r.output) {
                CloseDialog(request);
                if (onCreated) onCreated(r.output, request, false);
                return;
            }
            // Tested before the general prompt, which would otherwise offer a restart instead of
            // the paid ways out.
            if (!r.isSucceeded && r.resultCode == Domain::Enums::ApiResultCode::Full) {
                OnFull(request);
                return;
            }
            PromptRetryOrQuit(r, [this, request] { Create(request); });
        });
}

void RankedMatchStart::OnFull(const Request& request) {
    if (!Core::Dialogs::DialogBoxManager::current()) return;
    auto* box = Core::Dialogs::DialogBoxManager::Get<FullGameDialogBox>(FullGameDialogBox::templateName);
    box->AddCloseHandler([this, request, alive = Platform::Engine::Weak<Platform::Engine::Object>(owner_)](
                             Core::Dialogs::DialogBox* closed) {
        // `this` may be used only while the owner lives, so this check comes before anything else.
        if (!alive) return;
        switch (static_cast<FullGameDialogBox*>(closed)->selectedButton) {
            case FullGameDialogBox::BTN_SINGLE_GAME:
                CloseDialog(request);
                NewRankedGameByCoin(request.turnDuration);
                break;
            case FullGameDialogBox::BTN_UNLIMITED_GAME:
                CloseDialog(request);
                // The whole request is repeated, mission and return page included, once unlimited
                // play is active.
                ActiveUnlimitedGame([this, request] { Create(request); });
                break;
            default: break;  // cancel: the turn-length popup stays
        }
    });
    box->Open(fullTitle, FullMessage(), FullGameDialogBox::BTN_ALL_BUTTONS);
}

void RankedMatchStart::ActiveUnlimitedGame(std::function<void()> onActivated) {
    const auto* s = settings();
    if (!CanPay(s ? s->turnBasedGameCoins : 0)) return;
    auto* games = services_.gameService;
    if (!services_.serviceRunner || !games) return;
    RunScreenCall<void>(
        *services_.serviceRunner, owner_, false, [games](auto callback) { return games->ActiveUnlimitedGame(std::move(callback)); },
        [this, onActivated](const ServiceResponse<>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                const auto* s = settings();
                const auto& data = services_.startupService ? services_.startupService->gameData() : nullptr;
                // Stored times follow the server clock, not the device's.
                if (data && data->accountDetails)
                    data->accountDetails->unlitmitedTurnBasedGameUntilDate =
                        ::Palquin::Services::Infrastructure::ServerTime::now() + std::chrono::hours(s ? s->turnBasedGameHours : 0);
                if (onActivated) onActivated();
                return;
            }
            // A retry starts from the top, so the balance is checked again.
            PromptRetryOrQuit(r, [this, onActivated] { ActiveUnlimitedGame(onActivated); });
        });
}

void RankedMatchStart::NewRankedGameByCoin(std::int32_t turnDuration) {
    const auto* s = settings();
    if (!CanPay(s ? s->additionalGameCoin : 0)) return;
    auto* helper = services_.gameHelperService;
    if (!services_.serviceRunner || !helper) return;
    RunScreenCall<GamePtr>(
        *services_.serviceRunner, owner_, false,
        [helper, turnDuration](auto callback) { return helper->CreateRankedMatchByCoin(turnDuration, std::move(callback)); },
        [this, turnDuration](const ServiceResponse<GamePtr>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded && r.output) {
                if (onCreated) onCreated(r.output, Request{.turnDuration = turnDuration}, true);
                return;
            }
            // Full has no branch of its own here; it ends in this prompt like other failures.
            PromptRetryOrQuit(r, [this, turnDuration] { NewRankedGameByCoin(turnDuration); });
        });
}

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu
