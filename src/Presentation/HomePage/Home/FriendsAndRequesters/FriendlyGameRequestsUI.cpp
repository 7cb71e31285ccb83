/*
 * Runs the list of friendly-match requests: loads it, answers a request and opens the sender's
 * card. Presses arrive through the callbacks set in Start, and Accept and Reject both go through
 * Answer, which reloads the list once the server has agreed. InjectServices has to run before any
 * of this has an effect, since the methods return quietly while their services are null.
 */
#include "Presentation/HomePage/Home/FriendsAndRequesters/FriendlyGameRequestsUI.h"

#include <vector>

#include "Platform/Engine/GameObject.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/HomePage/Dialogs/UserCard.h"
#include "Presentation/HomePage/Home/FriendsAndRequesters/FriendLists.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IGameService.h"

namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters {

using Services::Infrastructure::ServiceResponse;
using Services::Models::Startup::UserServiceModel;
using Users = std::vector<UserServiceModel>;

namespace {

// Without an audio player the sound is skipped, so callers need no check.
void Play(const char* sound) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play(sound);
}

}  // namespace

void FriendlyGameRequestsUI::InjectServices(Services::IAccountService& accountService,
                                            Applications::IApplicationService& applicationService,
                                            ServiceRunners::ServiceRunner& serviceRunner,
                                            Services::IGameService& gameService, Platform::DI::DiContainer& container) {
    // The services are kept as plain pointers and not owned, so they must outlive this page.
    _accountService = &accountService;
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
    _gameService = &gameService;
    parts_ = Platform::DI::PartInjector<Dialogs::UserDialogBox>(container);
    // The list has to be assigned before injection, as Build does, or it is passed over here.
    if (leagueScrollController) container.Inject(*leagueScrollController);
}

void FriendlyGameRequestsUI::Start() {
    if (!leagueScrollController) return;
    // Until these are set, Forward in FriendLists.cpp finds empty callbacks and ignores presses.
    leagueScrollController->onClick = [this](const UserServiceModel& row) { OpenUserDialogBox(row); };
    leagueScrollController->onAccept = [this](const UserServiceModel& row) { Accept(row); };
    leagueScrollController->onReject = [this](const UserServiceModel& row) { Reject(row); };
}

void FriendlyGameRequestsUI::GetGameRequesters() {
    if (!_serviceRunner || !_accountService) return;
    ServiceRunners::RunScreenCall<Users>(
        *_serviceRunner, this, false,
        [this](auto callback) { return _accountService->GetGameRequesters(std::move(callback)); },
        [this](const ServiceResponse<Users>& r) {
            // A response already handled elsewhere ends here, with no second prompt and the rows
            // left as they were.
            if (r.isHandled) return;
            if (r.isSucceeded) {
                if (leagueScrollController) leagueScrollController->SetData(r.output);
                return;
            }
            // Retrying calls the whole method again, so the null checks and the response handling
            // apply afresh. The old rows stay in the list meanwhile.
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService, [this] { GetGameRequesters(); });
        });
}

void FriendlyGameRequestsUI::Accept(const UserServiceModel& user) { Answer(user.id, true); }
void FriendlyGameRequestsUI::Reject(const UserServiceModel& user) { Answer(user.id, false); }

// Takes the id by value rather than the row, so a retry still has the right player even if the
// list has changed since the press.
void FriendlyGameRequestsUI::Answer(std::int64_t userId, bool accept) {
    if (!_serviceRunner || !_gameService) return;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this, userId, accept](auto callback) {
            // Only the chosen branch of the conditional is evaluated, so the callback is moved
            // just once.
            return accept ? _gameService->AcceptFriendlyGame(userId, std::move(callback))
                          : _gameService->RejectFriendlyGame(userId, std::move(callback));
        },
        [this, userId, accept](const ServiceResponse<>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                // The rows are fetched again instead of removing the answered one locally, so the
                // list shows what the server now holds.
                GetGameRequesters();
                return;
            }
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService,
                                              [this, userId, accept] { Answer(userId, accept); });
        });
    // Plays once the call has been started, whatever its outcome. A retry goes through Answer
    // again and so repeats the sound.
    Play("AudioClick");
}

void FriendlyGameRequestsUI::OpenUserDialogBox(const UserServiceModel& user) {
    // The account service is tested first because the next condition reads the user id from it. A
    // press on the player's own row does nothing, and neither does one made before injection has
    // filled parts_.
    if (!_accountService || user.id == _accountService->userId() || !parts_) return;
    Dialogs::OpenUserCard(parts_, user.id, user.displayName, user.avatar, user.level, user.score,
                          Dialogs::UserDialogBox::BTN_ALL_BUTTONS);
    Play("AudioClick");
}

FriendlyGameRequestsUI* FriendlyGameRequestsUI::Build(Platform::Engine::GameObject* parent) {
    auto* root = Platform::Engine::GameObject::Create("FriendlyGameRequestsUI", parent);
    Theme::Stretch(*root);
    auto* list = FriendlyGameRequestsScrollController::Build(root);
    auto* page = root->AddComponent<FriendlyGameRequestsUI>();
    // Start connects the callbacks only if this is set, so it is assigned right after the
    // component is added.
    page->leagueScrollController = list;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters
