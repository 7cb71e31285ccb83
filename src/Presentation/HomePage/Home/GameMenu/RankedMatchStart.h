#pragma once

// Creating a ranked match, with the ways out the server offers when the player
// already runs as many matches as allowed (result code Full): unlimited play
// bought for some hours, after which the creation is asked again, or one extra
// match paid with coins. The home list and the table-selection page start
// their matches through it; each says where the new match opens.
//
//   RankedMatchStart start(services, this);
//   start.onCreated = [this](GamePtr match, const auto& request, bool paidExtra) { OpenMatchPage(match); };
//   start.Create({.turnDuration = 60, .dialog = popupWeak});
//
// A paid way out needs a cached balance greater than its price (an equal one
// is refused with "سکه کافی نداری" before anything is sent). Unlimited play
// ends `turnBasedGameHours` after the server clock's now. Every prompt's
// buttons do what they say: retry sends the request again after a missing
// connection and restarts the app after any other failure; quit exits. Main
// thread only.

#include <cstdint>
#include <functional>
#include <optional>

#include "Core/Dialogs/DialogBox.h"
#include "Core/Page/Page.h"
#include "Platform/Engine/Object.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"
#include "Services/IGameService.h"
#include "Services/IStartupService.h"
#include "Services/Infrastructure/ServiceResponse.h"

namespace Palquin::Presentation::HomePage::Home::GameMenu {

class RankedMatchStart {
public:
    struct Services {
        ServiceRunners::ServiceRunner* serviceRunner = nullptr;
        ::Palquin::Services::IGameHelperService* gameHelperService = nullptr;
        ::Palquin::Services::IGameService* gameService = nullptr;
        ::Palquin::Services::IStartupService* startupService = nullptr;
        ::Palquin::Services::IAccountService* accountService = nullptr;
        Applications::IApplicationService* applicationService = nullptr;
    };
    // One flow's arguments, kept for its retries and for the creation repeated after unlimited play.
    struct Request {
        std::int32_t turnDuration = 0;
        std::optional<std::int64_t> missionTaskId{};
        // Closed when the match was created or a paid way out was taken; may be none.
        Platform::Engine::Weak<Core::Dialogs::DialogBox> dialog{};
        // Where the match page opens; none: the caller's own page.
        Platform::Engine::Weak<Core::Page::Page> returnParent{};
    };

    static constexpr const char* fullTitle = "رقابت";
    static constexpr const char* notEnoughCoins = "سکه کافی نداری";

    // `owner`: the page whose life bounds the replies' handling.
    RankedMatchStart(Services services, Platform::Engine::Object* owner) : services_(services), owner_(owner) {}

    // The new match of `request`; `paidExtra` when it is the extra match paid with coins, whose
    // request holds only the turn duration.
    std::function<void(::Palquin::Services::GamePtr match, const Request& request, bool paidExtra)> onCreated;

    void Create(Request request);
    void ActiveUnlimitedGame(std::function<void()> onActivated);
    // Without the mission, even when the refused request had one.
    void NewRankedGameByCoin(std::int32_t turnDuration);

    // The full-games message with the current prices.
    std::string FullMessage() const;

private:
    const ::Palquin::Services::Models::Startup::SettingsServiceModel* settings() const;
    bool CanPay(std::int32_t price) const;
    void OnFull(const Request& request);
    static void CloseDialog(const Request& request);
    void PromptRetryOrQuit(const ::Palquin::Services::Infrastructure::ServiceResponse<>& response,
                           std::function<void()> again);

    Services services_;
    Platform::Engine::Object* owner_;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu
