#pragma once

// Finding other players: a name field, an advanced panel with a user id and
// level and score ranges, and the results as rows that open the user card
// (with every button; the card itself drops the ones that make no sense for
// the player's own row). It is a tab of the friends page and the first page of
// the friend list page.
//
//   search->OnActivate();                    // empty name, panel closed at its defaults, no rows
//   search->DisplayNameInputField_OnSubmit();
//
// Range ends left at their defaults and an empty id are not sent; an id that
// does not read as a 64-bit number keeps the search button off until it is
// mended. A failed search offers retry (the same values again) or cancel and
// keeps the previous rows. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Math.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Template.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/Widgets/RowListController.h"
#include "Services/Models/Users/UserServiceModels.h"

namespace Palquin::Platform::UI {
class Button;
class InputField;
}  // namespace Palquin::Platform::UI
namespace Palquin::Core::Views {
class Stepper;
}
namespace Palquin::Services {
class IAccountService;
class IUsersService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::HomePage::Dialogs {
class UserDialogBox;
}

namespace Palquin::Presentation::HomePage::Home::Friends {

using Services::Models::Users::UsersSearchServiceOutput;

// One result row: the player, and a press that opens their card.
class UserItemView : public Platform::UI::ScrollerCellView {
public:
    Avatars::UserInfoView* userInfoView = nullptr;
    Platform::UI::Button* button = nullptr;
    Platform::Engine::GameObject* currentUserTag = nullptr;
    Platform::Engine::Color currentUserTagColor;
    std::function<void(UserItemView*)> onClick;

    bool isCurrentUser() const;
    void Set(const UsersSearchServiceOutput& data, bool isCurrentUser);
    // The injector of the parts the cell injects once, on its first call.
    using Parts = Platform::DI::PartInjector<Avatars::UserInfoView>;
    void Inject(const Parts& container);

    static Platform::UI::Template MakeTemplate();

private:
    bool _injected = false;
    Platform::Engine::Subscription click_;
};

class SearchUserScrollController : public Widgets::RowListController<UsersSearchServiceOutput, UserItemView> {
public:
    std::function<void(const UsersSearchServiceOutput&)> onClick;

    void Reload(const std::optional<std::vector<UsersSearchServiceOutput>>& rows);

    static SearchUserScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void BindCell(UserItemView& cell, const UsersSearchServiceOutput& row) override;
};

// The advanced filters. A range whose start passes its end drags the end along
// (and an end moved below its start drags the start down).
class AdvancedSearchUI : public Platform::Engine::Component {
public:
    Platform::UI::InputField* userIdInputField = nullptr;
    Core::Views::Stepper* levelStartStepper = nullptr;
    Core::Views::Stepper* levelEndStepper = nullptr;
    Core::Views::Stepper* scoreStartStepper = nullptr;
    Core::Views::Stepper* scoreEndStepper = nullptr;
    Platform::UI::Button* closeButton = nullptr;
    Platform::UI::Button* defaultValuesButton = nullptr;
    // Raised when the id text starts or stops reading as a number.
    Platform::Engine::Event<> validityChanged;

    // None for an empty id text; none also when it does not read (see `userIdValid`).
    std::optional<std::int64_t> userId() const;
    bool userIdValid() const;
    std::optional<std::int32_t> levelStart() const;
    std::optional<std::int32_t> levelEnd() const;
    std::optional<std::int32_t> scoreStart() const;
    std::optional<std::int32_t> scoreEnd() const;

    void Open();
    void Close();
    void SetDefaultValues();

    static AdvancedSearchUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;

private:
    std::vector<Platform::Engine::Subscription> subscriptions_;
};

class SearchUsersUI : public Platform::Engine::Component {
public:
    Platform::UI::InputField* displayNameInputField = nullptr;
    Platform::UI::Button* submitButton = nullptr;
    Platform::UI::Button* advancedSearchButton = nullptr;
    AdvancedSearchUI* advancedSearchUI = nullptr;
    SearchUserScrollController* scrollController = nullptr;
    Platform::Engine::GameObject* notFoundNotice = nullptr;  // shown when a search found nobody

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IUsersService& usersService,
                        Services::IAccountService& accountService, Platform::DI::DiContainer& container);

    void OnActivate();
    void DisplayNameInputField_OnSubmit();
    void Search(std::optional<std::string> displayName, std::optional<std::int64_t> userId,
                std::optional<std::int32_t> fromLevel, std::optional<std::int32_t> toLevel,
                std::optional<std::int32_t> fromScore, std::optional<std::int32_t> toScore);
    void PopulateUserListView(const std::optional<std::vector<UsersSearchServiceOutput>>& users);
    void OpenUserCard(const UsersSearchServiceOutput& row);

    static SearchUsersUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;

private:
    void Search(Services::Models::Users::UsersSearchServiceInput input);

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IUsersService* usersService_ = nullptr;
    Platform::DI::PartInjector<Dialogs::UserDialogBox> parts_;  // the dialogs it opens
    std::vector<Platform::Engine::Subscription> subscriptions_;
};

}  // namespace Palquin::Presentation::HomePage::Home::Friends
