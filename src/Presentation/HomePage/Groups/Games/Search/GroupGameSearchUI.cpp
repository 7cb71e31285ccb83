#include "Presentation/HomePage/Groups/Games/Search/GroupGameSearchUI.h"

#include <algorithm>

#include "Platform/DI/DiContainer.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IGroupGameService.h"

namespace Palquin::Presentation::HomePage::Groups::Games::Search {

using Core::Dialogs::MessageType;
using Domain::Enums::ApiResultCode;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServiceResponse;

void GroupGameSearchMemberItemView::Set(std::int64_t userId, const std::optional<std::string>& displayName,
                                        const std::optional<std::string>& avatarPartIds, std::int32_t level,
                                        std::int32_t score, Domain::Enums::GroupRole groupRole, std::int32_t rank,
                                        bool isCurrentUser, bool isVolunteer) {
    if (auto* info = userInfoView.Get()) info->Set(userId, displayName, avatarPartIds, 0, level, score);
    if (auto* role = groupRoleText.Get()) role->SetText(Widgets::RoleName(groupRole));
    if (auto* r = rankText.Get()) r->SetText(std::to_string(rank));
    this->isCurrentUser(isCurrentUser);
    this->isVolunteer(isVolunteer);
}

bool GroupGameSearchMemberItemView::isCurrentUser() const {
    auto* tag = currentUserTag.Get();
    return tag && tag->activeSelf();
}

void GroupGameSearchMemberItemView::isCurrentUser(bool value) {
    if (!value) return;
    if (auto* image = background.Get()) Widgets::Apply(*image, currentUserSprite);
}

void GroupGameSearchMemberItemView::isVolunteer(bool value) {
    isVolunteer_ = value;
    if (auto* image = isVolunteerImage.Get()) Widgets::Apply(*image, value ? isVolunteerSprite : isNotVolunteerSprite);
}

void GroupGameSearchMemberItemView::RegisterOnClick(std::function<void()> onClick) {
    auto* b = button.Get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    click_ = b->onClick.AddListener([self = Weak<GroupGameSearchMemberItemView>(this), onClick = std::move(onClick)] {
        auto* row = self.Get();
        if (row && !row->isCurrentUser() && onClick) onClick();
    });
}

void GroupGameSearchUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                       Services::IAccountService& accountService,
                                       Services::IGroupGameService& groupGameService,
                                       Applications::IApplicationService& applicationService,
                                       Platform::DI::DiContainer& container) {
    _serviceRunner = &serviceRunner;
    _accountService = &accountService;
    groupGameService_ = &groupGameService;
    _applicationService = &applicationService;
    parts_ = Platform::DI::PartInjector<Avatars::UserInfoView>(container);
}

void GroupGameSearchUI::Awake() {
    if (auto* b = cancelButton.Get())
        cancel_ = b->onClick.AddListener([this] {
            Widgets::PlayClick();
            CancelSearch();
        });
}

void GroupGameSearchUI::Initialize(std::vector<GroupStateUserModel> users, std::function<void(bool)> onSearch) {
    if (list_) list_->Clear();
    list_ = std::make_unique<Core::Views::ListViews::ListView<GroupStateUserModel, GroupGameSearchMemberItemView>>(
        users, [this](const GroupStateUserModel& user, GroupGameSearchMemberItemView* view) { return Bind(user, view); },
        [](const GroupStateUserModel&, GroupGameSearchMemberItemView* view) {
            if (view) GameObject::Destroy(view->gameObject());
        },
        [](const GroupStateUserModel&) { Widgets::PlayClick(); });
    list_->Refresh();
    onSearch_ = std::move(onSearch);
}

GroupGameSearchMemberItemView* GroupGameSearchUI::Bind(const GroupStateUserModel& user, GroupGameSearchMemberItemView* view) {
    if (!view) {
        view = rowTemplate.Instantiate<GroupGameSearchMemberItemView>(rowsContainer.Get());
        if (!view) return nullptr;
        if (auto* info = view->userInfoView.Get()) parts_.Inject(*info);
    }
    const auto& items = list_->items();
    const auto at = std::find(items.begin(), items.end(), user) - items.begin();
    const bool me = _accountService && user.id == _accountService->userId();
    view->Set(user.id, user.displayName, user.avatarPartIds, user.level, user.score, user.role,
              static_cast<std::int32_t>(at + 1), me, user.readyForGroupGame);
    return view;
}

std::vector<GroupGameSearchMemberItemView*> GroupGameSearchUI::rows() const {
    return list_ ? list_->views() : std::vector<GroupGameSearchMemberItemView*>{};
}

void GroupGameSearchUI::SetCurrentUserVolunteerState(bool value) {
    if (!list_ || !_accountService) return;
    const std::int64_t me = _accountService->userId();
    for (int i = 0; i < static_cast<int>(list_->size()); ++i) {
        auto user = (*list_)[i];
        if (user.id != me) continue;
        user.readyForGroupGame = value;
        list_->Set(i, user);
        list_->InvalidateItemViewAt(i);
        return;
    }
}

void GroupGameSearchUI::CancelSearch() {
    if (!_serviceRunner || !groupGameService_) return;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [games = groupGameService_](auto callback) { return games->StopSearching(std::move(callback)); },
        [self = Weak<GroupGameSearchUI>(this)](const ServiceResponse<void>& r) {
            auto* panel = self.Get();
            if (!panel || r.isHandled) return;
            if (r.isSucceeded) {
                if (panel->onSearch_) panel->onSearch_(false);
                return;
            }
            if (r.resultCode == ApiResultCode::PermissionNotAllowed) {
                panel->_serviceRunner->Prompt(Texts::Strings::PermissionNotAllowed, RetryMode::NoRetry, MessageType::Error);
                return;
            }
            if (r.resultCode == ApiResultCode::NotFound) {
                panel->_serviceRunner
                    ->Prompt(Texts::Strings::GroupGameSearchCancelledAlready, RetryMode::NoRetry, MessageType::Warning)
                    ->onClose = [self] {
                    if (auto* p = self.Get(); p && p->onSearch_) p->onSearch_(false);
                };
                return;
            }
            ServiceRunners::RetryOrRestart(*panel->_serviceRunner->Prompt(r, RetryMode::RetryOrQuit),
                                           r.isInternetNotReachable, panel->_applicationService, [self] {
                                               if (auto* p = self.Get()) p->CancelSearch();
                                           });
        });
}

// ---- the tree

namespace {

using namespace Theme;

GameObject* BuildRow(GameObject* content) {
    const auto parts = Widgets::MakeMemberRow("GroupGameSearchMemberItemView", content, -430, -330);
    auto* view = parts.row->AddComponent<GroupGameSearchMemberItemView>();
    Widgets::TakeMemberRow(*view, parts);
    view->currentUserSprite = Widgets::MakeLook("SearchRowCurrentUser", Palette::ownRow);
    Widgets::TakeWholeRowPress(parts.row);
    return parts.row;
}

}  // namespace

GroupGameSearchUI* GroupGameSearchUI::Build(GameObject* parent) {
    auto* root = GameObject::Create("GroupGameSearchUI", parent);
    root->SetActive(false);  // woken once its fields are set
    Stretch(*root);
    auto* title = MakeLabel("Searching", root, "در جستجوی گروه حریف…", FontSize::title, Palette::text,
                            Platform::UI::TextAlignment::Center);
    PlaceTop(*title->gameObject(), 120, Spacing::small);
    auto* content = Widgets::MakeRowArea(root, 150, Size::buttonHeight + 2 * Spacing::medium);
    auto* cancel = MakeButtonFromBottom("CancelButton", root, "لغو جستجو", Styles::secondaryButton, Spacing::medium);
    auto* panel = root->AddComponent<GroupGameSearchUI>();
    panel->cancelButton = cancel;
    panel->rowsContainer = content;
    panel->rowTemplate = Platform::UI::Template("GroupGameSearchMemberItemView", [](GameObject* parent) { return BuildRow(parent); });
    root->SetActive(true);
    return panel;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Games::Search
