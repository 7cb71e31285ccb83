#include "Presentation/HomePage/Groups/Browse/Search/Profile/GroupProfileUI.h"

#include <algorithm>
#include <string>

#include "Core/Attributes/DisplayNameAttribute.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Utils/StringUtils.h"
#include "Domain/Enums/Province.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Presentation/GroupViews/GroupInfoView.h"
#include "Presentation/HomePage/Dialogs/GroupMemberDialogBox.h"
#include "Presentation/HomePage/Groups/Browse/Editor/GroupEditorUI.h"
#include "Presentation/HomePage/Dialogs/UserDialogBox.h"
#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/FailedReply.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"
#include "Services/IGroupService.h"
#include "Services/IStartupService.h"
#include "Services/IUsersService.h"

namespace Palquin::Presentation::HomePage::Groups::Browse::Search::Profile {

using Core::Dialogs::MessageType;
using Core::Dialogs::WarningMessageBox;
using Domain::Enums::ApiResultCode;
using Domain::Enums::GroupJoiningState;
using Domain::Enums::GroupRole;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServiceResponse;

namespace {

void Click() {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
}

template <class E>
std::string NameOf(E value) {
    return std::string(Core::Attributes::GetDisplayName(value).value_or(""));
}

void SetActive(const Weak<Platform::UI::Button>& b, bool value) {
    if (auto* button = b.Get()) button->gameObject()->SetActive(value);
}

void SetText(const Weak<Platform::UI::Text>& t, const std::string& value) {
    if (auto* text = t.Get()) {
        text->SetRichText(false);
        text->SetText(value);
    }
}

}  // namespace

ProfileButtons ButtonsFor(GroupProfileViewMode mode, GroupJoiningState joiningState, std::optional<GroupRole> role) {
    ProfileButtons b;
    b.join = mode == GroupProfileViewMode::ViewAndJoin && joiningState == GroupJoiningState::Open;
    b.requestJoin = mode == GroupProfileViewMode::ViewAndJoin && joiningState == GroupJoiningState::RequestOnly;
    b.leave = mode == GroupProfileViewMode::Edit;
    b.edit = mode == GroupProfileViewMode::Edit && role != GroupRole::Member;
    return b;
}

// ---- member rows

void GroupMemeberItemView::InjectServices(Services::IAccountService& accountService) { _accountService = &accountService; }

void GroupMemeberItemView::Inject(const Parts& parts) {
    if (injected_) return;
    injected_ = true;
    parts.Inject(*this);
    if (auto* info = userInfoView.Get()) parts.Inject(*info);
}

void GroupMemeberItemView::Set(const GroupDetailsMemberServiceOutput& member) {
    data = member;
    if (auto* info = userInfoView.Get())
        info->Set(member.id, member.displayName, member.avatarPartIds, 0, member.level, member.score);
    SetText(donateText, "اهدا: " + std::to_string(member.donate));
    SetText(groupRoleText, NameOf(member.role));
    SetText(rankText, std::to_string(member.rank));
    if (auto* medal = rankImage.Get()) {
        medal->gameObject()->SetActive(member.rank < 4);
        medal->sprite = member.rank == 1 ? firstRankSprite : member.rank == 2 ? secondRankSprite : thirdRankSprite;
        medal->color = member.rank == 1   ? Theme::Palette::medalGold
                       : member.rank == 2 ? Theme::Palette::medalSilver
                                          : Theme::Palette::medalBronze;
    }
    isCurrentUser(_accountService && member.id == _accountService->userId());
    RegisterOnClick();
}

bool GroupMemeberItemView::isCurrentUser() const {
    auto* tag = currentUserTag.Get();
    return tag && tag->activeSelf();
}

void GroupMemeberItemView::isCurrentUser(bool value) {
    if (auto* b = background.Get()) {
        b->sprite = value ? currentUserTagSprite : defaultBackgroundSprite;
        b->color = value ? Theme::Palette::ownRow : Theme::Palette::surface;
    }
}

void GroupMemeberItemView::RegisterOnClick() {
    click_.Reset();
    auto* b = button.Get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    if (isCurrentUser()) return;
    Weak<GroupMemeberItemView> self(this);
    click_ = b->onClick.AddListener([self] {
        if (auto* row = self.Get()) row->onClick.Raise(row);
    });
}

Platform::UI::Template GroupMemeberItemView::MakeTemplate() {
    return Platform::UI::Template("GroupMemeberItemView", [](GameObject* parent) {
        using namespace Theme;
        auto* root = MakePanel("GroupMemeberItemView", parent, Palette::surface, Radius::small);
        root->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = Size::rowHeight;
        auto* button = root->AddComponent<Platform::UI::Button>();
        button->SetTargetGraphic(root->GetComponent<Platform::UI::Image>());
        auto* rankHolder = GameObject::Create("Rank", root);
        auto& r = rankHolder->rectTransform();
        r.anchorMin = r.anchorMax = {1, 0.5f};
        r.pivot = {1, 0.5f};
        r.anchoredPosition = {-Spacing::small, 0};
        r.sizeDelta = {Size::icon, Size::icon};
        auto* medal = MakePanel("Medal", rankHolder, Palette::medalGold, Radius::pill);
        auto* rank = MakeLabel("Text", rankHolder, "", FontSize::body, Palette::text, Platform::UI::TextAlignment::Center);
        auto* infoHolder = GameObject::Create("UserInfo", root);
        PlaceAt(*infoHolder, {Size::designWidth / 2 - Size::icon - Spacing::medium - Size::buttonWidth / 2, 0},
                {Size::buttonWidth * 0.9f, Size::rowHeight - Spacing::small});
        auto* info = Avatars::UserInfoView::Build(infoHolder, Avatars::UserInfoView::Layout::Row);
        auto* side = GameObject::Create("Side", root);
        auto& s = side->rectTransform();
        s.anchorMin = {0, 0};
        s.anchorMax = {0.3f, 1};
        s.sizeDelta = {-Spacing::medium, 0};
        auto* roleHolder = GameObject::Create("Role", side);
        PlaceTop(*roleHolder, Size::rowHeight / 2);
        auto* role = MakeLabel("Text", roleHolder, "", FontSize::caption, Palette::primary);
        auto* donateHolder = GameObject::Create("Donate", side);
        PlaceBottom(*donateHolder, Size::rowHeight / 2);
        auto* donate = MakeLabel("Text", donateHolder, "", Styles::mutedText);
        auto* tag = MakePanel("CurrentUserTag", root, Palette::accent, Radius::pill);
        PlaceAt(*tag, {0, 0}, {Spacing::small, Spacing::small});
        tag->SetActive(false);
        auto* row = root->AddComponent<GroupMemeberItemView>();
        row->userInfoView = info;
        row->donateText = donate;
        row->groupRoleText = role;
        row->rankText = rank;
        row->rankImage = medal->GetComponent<Platform::UI::Image>();
        row->background = root->GetComponent<Platform::UI::Image>();
        row->firstRankSprite = Platform::UI::Sprite::Create("Groups/Rank1");
        row->secondRankSprite = Platform::UI::Sprite::Create("Groups/Rank2");
        row->thirdRankSprite = Platform::UI::Sprite::Create("Groups/Rank3");
        row->currentUserTagSprite = Platform::UI::Sprite::Create("Groups/OwnMemberRow");
        row->defaultBackgroundSprite = Platform::UI::Sprite::Create("Groups/MemberRow");
        row->currentUserTag = tag;
        row->button = button;
        return root;
    });
}

// ---- member list

void GroupProfileScrollController::InjectServices(Platform::DI::DiContainer& container) {
    parts_ = GroupMemeberItemView::Parts(container);
}

void GroupProfileScrollController::Awake() {
    if (auto* s = scroller()) s->SetDelegate(this);
}

void GroupProfileScrollController::OnDestroy() {
    if (auto* s = scroller_.Get(); s && s->delegate() == this) s->SetDelegate(nullptr);
}

Platform::UI::Scroller* GroupProfileScrollController::scroller() {
    if (!scroller_) scroller_ = GetComponent<Platform::UI::Scroller>();
    return scroller_.Get();
}

void GroupProfileScrollController::Reload(std::vector<GroupDetailsMemberServiceOutput>* rows) {
    rows_ = rows;
    if (auto* s = scroller()) {
        if (!s->delegate()) s->SetDelegate(this);
        s->ReloadData(0);
    }
}

void GroupProfileScrollController::RemoveItem(std::int64_t memberId) {
    if (!rows_) return;
    auto it = std::find_if(rows_->begin(), rows_->end(), [&](const auto& m) { return m.id == memberId; });
    if (it == rows_->end()) return;
    rows_->erase(it);
    if (auto* s = scroller()) s->ReloadData(s->normalizedScrollPosition());
}

void GroupProfileScrollController::UpdateItem(std::int64_t) {
    if (auto* s = scroller()) s->RefreshActiveCellViews();
}

int GroupProfileScrollController::GetNumberOfCells(Platform::UI::Scroller&) {
    return rows_ ? static_cast<int>(rows_->size()) : 0;
}

float GroupProfileScrollController::GetCellViewSize(Platform::UI::Scroller& list, int) {
    if (cellSize_ <= 0 && cellTemplate)
        if (auto* probe = cellTemplate.Instantiate(list.gameObject())) {
            cellSize_ = Platform::UI::LayoutUtility::GetMinSize(*probe, 1);
            Platform::Engine::Object::DestroyImmediate(probe);
        }
    return cellSize_;
}

Platform::UI::ScrollerCellView* GroupProfileScrollController::GetCellView(Platform::UI::Scroller& list, int dataIndex,
                                                                          int) {
    auto* row = dynamic_cast<GroupMemeberItemView*>(list.GetCellView(cellTemplate));
    if (!row || !rows_ || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= rows_->size()) return row;
    const auto& member = (*rows_)[static_cast<std::size_t>(dataIndex)];
    row->gameObject()->SetName("Id " + std::to_string(member.id));
    row->Inject(parts_);
    if (!row->onClick.HasListeners()) {
        Weak<GroupProfileScrollController> self(this);
        clicks_.push_back(row->onClick.Subscribe([self](GroupMemeberItemView* view) {
            auto* c = self.Get();
            if (!c || !c->rows_ || view->dataIndex < 0 || static_cast<std::size_t>(view->dataIndex) >= c->rows_->size())
                return;
            const auto tapped = (*c->rows_)[static_cast<std::size_t>(view->dataIndex)];
            c->onClick.Raise(tapped);
        }));
    }
    row->Set(member);
    return row;
}

GroupProfileScrollController* GroupProfileScrollController::Build(GameObject* parent) {
    auto* object = GameObject::Create("GroupMemberList", parent);
    Theme::Stretch(*object);
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Theme::Spacing::tiny;
    auto* controller = object->AddComponent<GroupProfileScrollController>();
    controller->cellTemplate = GroupMemeberItemView::MakeTemplate();
    return controller;
}

// ---- the page

void GroupProfileUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                    Services::IAccountService& accountService, Services::IGroupService& groupService,
                                    Applications::IApplicationService& applicationService,
                                    Platform::DI::DiContainer& container) {
    _serviceRunner = &serviceRunner;
    _accountService = &accountService;
    _groupService = &groupService;
    _applicationService = &applicationService;
    parts_ = Platform::DI::PartInjector<Dialogs::UserDialogBox, Dialogs::GroupMemberDialogBox>(container);
    if (auto* info = groupInfoView.Get()) container.Inject(*info);
    if (auto* list = scrollController.Get()) container.Inject(*list);
}

void GroupProfileUI::Start() {
    const auto bind = Platform::UI::ReplaceClickListeners;
    join_ = bind(joinButton, [this] {
        JoinGroup();
        Click();
    });
    request_ = bind(requestJoinButton, [this] {
        CheckIfRequestJoinGroup();
        Click();
    });
    leave_ = bind(leaveButton, [this] {
        LeaveGroup();
        Click();
    });
    edit_ = bind(editButton, [this] {
        Click();
        auto* editor = links_.groupEditorUI.Get();
        if (!editor) return;
        editor->Open(this, group_.badge, group_.joiningState, group_.minLevelToJoin, group_.minScoreToJoin);
        gameObject()->SetActive(false);
    });
    if (auto* editor = links_.groupEditorUI.Get()) {
        edited_ = editor->onEditedGroup.Subscribe([this, editor] {
            group_.badge = editor->badgeId();
            group_.joiningState = editor->joinState();
            group_.minLevelToJoin = editor->minLevel();
            group_.minScoreToJoin = editor->minScore();
            Refresh(false);
            onGroupEdited.Raise();
        });
        editRefused_ = editor->onPermissionNotAllowed.Subscribe([this] { UpdateGroupDetails(); });
    }
    if (auto* list = scrollController.Get())
        memberClick_ = list->onClick.Subscribe([this](const GroupDetailsMemberServiceOutput& member) {
            Click();
            if (viewMode() == GroupProfileViewMode::Edit) return OpenGroupMemberDialogBox(member);
            auto* card = Core::Dialogs::DialogBoxManager::Get<Dialogs::UserDialogBox>(Texts::Strings::UserDialogBox);
            if (!card) return;
            parts_.Inject(*card);
            card->Open(Texts::Strings::UserDialogBoxTitle, member.id, member.displayName, member.avatarPartIds,
                       member.level, member.score, Dialogs::UserDialogBox::BTN_ALL_BUTTONS);
        });
}

void GroupProfileUI::Open(Core::Page::IPage* parent, GroupDetailsServiceOutput details) {
    group_ = std::move(details);
    Refresh(true);
    Page::Open(parent);
}

GroupProfileViewMode GroupProfileUI::viewMode() const {
    const auto& mine = _groupService ? _groupService->currentGroup() : nullptr;
    if (!mine) return GroupProfileViewMode::ViewAndJoin;
    return mine->id == group_.id ? GroupProfileViewMode::Edit : GroupProfileViewMode::ViewOnly;
}

void GroupProfileUI::Refresh(bool refreshMemberListView) {
    if (auto* info = groupInfoView.Get())
        info->Set(group_.title, group_.badge, group_.totalScore, group_.memberCount(), -1);
    SetText(joiningStateText, NameOf(group_.joiningState));
    SetText(minLevelToJoinText, group_.minLevelToJoin ? std::to_string(*group_.minLevelToJoin) : std::string());
    SetText(minScoreToJoinText, group_.minScoreToJoin ? std::to_string(*group_.minScoreToJoin) : std::string());
    // A province number the app does not know reads as none.
    SetText(provinceText, group_.province ? NameOf(*group_.province) : std::string());
    SetText(uniqueIdText, group_.uniqueId.value_or(""));
    SetText(descriptionText, Core::Utils::StringUtils::StripSurrogatePairs(group_.description).value_or(""));
    SetText(winsText, std::to_string(group_.wins));
    if (refreshMemberListView)
        if (auto* list = scrollController.Get()) list->Reload(&group_.members);
    const auto buttons =
        ButtonsFor(viewMode(), group_.joiningState, _groupService ? _groupService->currentGroupUserRole() : std::nullopt);
    SetActive(joinButton, buttons.join);
    SetActive(requestJoinButton, buttons.requestJoin);
    SetActive(leaveButton, buttons.leave);
    SetActive(editButton, buttons.edit && links_.groupEditorUI.Get());
}

bool GroupProfileUI::OnJoinRefused(const ServiceResponse<>& r) {
    Weak<GroupProfileUI> self(this);
    const char* reload = nullptr;
    switch (r.resultCode) {
        case ApiResultCode::Full: reload = Texts::Strings::GroupIsFull; break;
        case ApiResultCode::InsufficientLevel: reload = "برای عضویت باید سطحت بالاتر باشه"; break;
        case ApiResultCode::InsufficientScore: reload = "برای عضویت باید امتیازت بالاتر باشه"; break;
        case ApiResultCode::InvalidGroupJoiningStatus: reload = "وضعیت ورود در گروه تغییر کرده"; break;
        case ApiResultCode::YouAreInAnotherGroup:
            _serviceRunner->Prompt("درخواست قبلیت برای عضویت به گروه پذیرفته شد", RetryMode::NoRetry, MessageType::Error)
                ->onClose = [self] {
                if (auto* p = self.Get()) p->onYouAreInAnotherGroup.Raise();
            };
            return true;
        case ApiResultCode::NotFound:
            _serviceRunner->Prompt(Texts::Strings::GroupNotFound, RetryMode::NoRetry, MessageType::Error)->onClose =
                [self] {
                    auto* p = self.Get();
                    if (!p) return;
                    const auto id = p->group_.id;
                    p->Close();
                    p->onGroupIsMissing.Raise(id);
                };
            return true;
        default: return false;
    }
    _serviceRunner->Prompt(reload, RetryMode::NoRetry, MessageType::Error)->onClose = [self] {
        if (auto* p = self.Get()) p->UpdateGroupDetails();
    };
    return true;
}

void GroupProfileUI::JoinGroup() {
    if (!_serviceRunner || !_groupService) return;
    using Output = Services::Models::Groups::GroupPtr;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [groups = _groupService, id = group_.id](auto cb) { return groups->Join(id, std::move(cb)); },
        [self = Weak<GroupProfileUI>(this)](const ServiceResponse<Output>& r) {
            auto* page = self.Get();
            if (!page || r.isHandled) return;
            if (r.isSucceeded) {
                page->Close();
                page->onJoinedGroup.Raise();
                return;
            }
            if (page->OnJoinRefused(r)) return;
            ServiceRunners::RetryOrRestart(*page->_serviceRunner->Prompt(r, RetryMode::RetryOrQuit),
                                           r.isInternetNotReachable, page->_applicationService, [self] {
                                               if (auto* again = self.Get()) again->JoinGroup();
                                           });
        });
}

void GroupProfileUI::CheckIfRequestJoinGroup() {
    auto* box = Core::Dialogs::DialogBoxManager::Get<Dialogs::RequestJoiningDialogBox>(
        Dialogs::RequestJoiningDialogBox::templateName);
    if (!box) return;
    Weak<GroupProfileUI> self(this);
    Weak<Dialogs::RequestJoiningDialogBox> dialog(box);
    box->Keep(box->onSendButtonClick.Subscribe([self, dialog] {
        auto* page = self.Get();
        auto* d = dialog.Get();
        if (page && d) page->RequestJoinGroup(d->requestMessage());
    }));
    box->Open();
}

void GroupProfileUI::RequestJoinGroup(std::optional<std::string> message) {
    if (!_serviceRunner || !_groupService) return;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [groups = _groupService, id = group_.id, message](auto cb) {
            return groups->RequestJoining(id, message, std::move(cb));
        },
        [self = Weak<GroupProfileUI>(this), message](const ServiceResponse<void>& r) {
            auto* page = self.Get();
            if (!page || r.isHandled) return;
            if (r.isSucceeded) {
                if (auto* done = Core::Dialogs::DialogBoxManager::Get<WarningMessageBox>())
                    done->Open("", Texts::Strings::OperationSucceeded, WarningMessageBox::BTN_OK_CANCEL,
                               MessageType::Info);
                return;
            }
            if (page->OnJoinRefused(r)) return;
            ServiceRunners::RetryOrRestart(*page->_serviceRunner->Prompt(r, RetryMode::RetryOrQuit),
                                           r.isInternetNotReachable, page->_applicationService, [self, message] {
                                               if (auto* again = self.Get()) again->RequestJoinGroup(message);
                                           });
        });
}

void GroupProfileUI::LeaveGroup() {
    if (!_serviceRunner || !_groupService) return;
    const auto& mine = _groupService->currentGroup();
    if (_groupService->currentGroupUserRole() == GroupRole::Leader && mine && mine->memberCount() >= 2) {
        _serviceRunner->Prompt(leaderCantLeaveText, RetryMode::NoRetry, MessageType::Error);
        return;
    }
    ConfirmLeave();
}

void GroupProfileUI::ConfirmLeave() {
    auto* box = Core::Dialogs::DialogBoxManager::Get<WarningMessageBox>();
    if (!box) return;
    Weak<GroupProfileUI> self(this);
    box->AddCloseHandler([self](Core::Dialogs::DialogBox* d) {
        auto* page = self.Get();
        if (page && static_cast<WarningMessageBox*>(d)->selectedButton() == WarningMessageBox::BTN_YES) page->Leave();
    });
    box->Open(Texts::Strings::MessageBoxWarningTitle, Texts::Strings::AreYouSure, WarningMessageBox::BTN_YES_NO_CANCEL,
              MessageType::Warning);
}

void GroupProfileUI::Leave() {
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false, [groups = _groupService](auto cb) { return groups->Leave(std::move(cb)); },
        [self = Weak<GroupProfileUI>(this)](const ServiceResponse<void>& r) {
            auto* page = self.Get();
            if (!page || r.isHandled) return;
            if (r.isSucceeded) {
                page->Close();
                page->onLeftGroup.Raise();
                return;
            }
            if (r.resultCode == ApiResultCode::LeaderCantLeave) {
                page->_serviceRunner->Prompt(leaderCantLeaveText, RetryMode::NoRetry, MessageType::Error);
                return;
            }
            ServiceRunners::RetryOrRestart(*page->_serviceRunner->Prompt(r, RetryMode::RetryOrQuit),
                                           r.isInternetNotReachable, page->_applicationService, [self] {
                                               if (auto* again = self.Get()) again->LeaveGroup();
                                           });
        });
}

void GroupProfileUI::UpdateGroupDetails() {
    if (!_serviceRunner || !_groupService) return;
    using Output = std::optional<GroupDetailsServiceOutput>;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [groups = _groupService, id = group_.id](auto cb) { return groups->GetDetails(id, std::move(cb)); },
        [self = Weak<GroupProfileUI>(this)](const ServiceResponse<Output>& r) {
            auto* page = self.Get();
            if (!page || r.isHandled) return;
            if (r.isSucceeded && r.output) {
                page->group_ = *r.output;
                page->Refresh(true);
                return;
            }
            if (r.resultCode == ApiResultCode::NotFound) {
                const auto id = page->group_.id;
                page->Close();
                page->onGroupIsMissing.Raise(id);
                return;
            }
            page->_serviceRunner->Prompt(ServiceRunners::AsFailure(r), RetryMode::RetryOrCancel)->onRetry = [self] {
                if (auto* again = self.Get()) again->UpdateGroupDetails();
            };
        });
}

void GroupProfileUI::OpenGroupMemberDialogBox(const GroupDetailsMemberServiceOutput& target) {
    auto* box = Core::Dialogs::DialogBoxManager::Get<Dialogs::GroupMemberDialogBox>(
        Dialogs::GroupMemberDialogBox::templateName);
    if (!box) return;
    parts_.Inject(*box);
    Weak<GroupProfileUI> self(this);
    Weak<Dialogs::GroupMemberDialogBox> dialog(box);
    const std::int64_t targetId = target.id;
    auto setRole = [self, dialog, targetId](bool ownRowToo) {
        auto* page = self.Get();
        auto* d = dialog.Get();
        if (!page || !d) return;
        for (auto& m : page->group_.members) {
            if (m.id == targetId) m.role = d->targetUserRole;
            if (ownRowToo && page->_accountService && m.id == page->_accountService->userId())
                if (auto role = page->_groupService->currentGroupUserRole()) m.role = *role;
        }
        if (auto* list = page->scrollController.Get()) list->UpdateItem(targetId);
        d->Close();
    };
    box->Keep(box->onPromoteDone.Subscribe([setRole] { setRole(true); }));
    box->Keep(box->onDemoteDone.Subscribe([setRole] { setRole(false); }));
    auto removed = [self, dialog, targetId] {
        auto* page = self.Get();
        if (page)
            if (auto* list = page->scrollController.Get()) list->RemoveItem(targetId);
        if (auto* d = dialog.Get()) d->Close();
    };
    box->Keep(box->onKickDone.Subscribe(removed));
    box->Keep(box->onUserNotFoundInGroup.Subscribe(removed));
    box->Keep(box->onPermissionNotAllowed.Subscribe([self, dialog] {
        if (auto* d = dialog.Get()) d->Close();
        if (auto* page = self.Get()) page->UpdateGroupDetails();
    }));
    box->Open("", target.id, target.displayName, target.avatarPartIds, target.level, target.score, target.avatarPartIds,
              target.role);
}

void GroupProfileUI::OnOpen(bool) { gameObject()->SetActive(true); }

void GroupProfileUI::OnClose() {
    gameObject()->SetActive(false);
    Page::OnClose();
}

GroupProfileUI* GroupProfileUI::Build(GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("GroupProfileUI", parent, Palette::background);
    root->SetActive(false);
    PlaceBetween(*root, 0, 0);
    auto* head = MakePanel("Header", root, Palette::header);
    PlaceTop(*head, Size::headerHeight);
    auto* info = GroupViews::GroupInfoView::Build(head, GroupViews::GroupInfoView::Layout::Header);

    auto* card = MakeCard("Details", root);
    constexpr float line = FontSize::body * 1.7f;
    // Seven rows, the description's two lines high.
    constexpr float detailsHeight = line * 8 + 2 * Spacing::medium;
    PlaceTop(*card, detailsHeight, Size::headerHeight + Spacing::small);
    card->rectTransform().sizeDelta.x = -2 * Spacing::page;
    const char* captions[] = {"وضعیت ورود", "حداقل سطح", "حداقل امتیاز", "استان", "شناسه گروه", "تعداد برد", "توضیحات"};
    Platform::UI::Text* values[7] = {};
    for (int i = 0; i < 7; ++i) {
        auto* row = GameObject::Create(std::string("Row") + std::to_string(i), card);
        PlaceTop(*row, i == 6 ? 2 * line : line, Spacing::medium + line * static_cast<float>(i));
        row->rectTransform().sizeDelta.x = -2 * Spacing::medium;
        MakeLabel("Caption", row, captions[i], Styles::mutedText);
        auto* valueHolder = GameObject::Create("Value", row);
        Stretch(*valueHolder);
        valueHolder->rectTransform().sizeDelta.x = -Size::buttonWidth / 2;
        valueHolder->rectTransform().anchoredPosition.x = -Size::buttonWidth / 4;
        values[i] = MakeLabel("Text", valueHolder, "", Styles::bodyText);
    }
    // A long description shrinks to the caption size before it spills.
    values[6]->style.enableAutoSizing = true;
    values[6]->style.fontSizeMin = FontSize::caption;
    values[6]->style.fontSizeMax = FontSize::body;

    auto* actions = GameObject::Create("Actions", root);
    PlaceBottom(*actions, Size::buttonHeight, Spacing::small + Size::bottomBarHeight);
    const ButtonStyle action{Palette::primary, Palette::onPrimary, FontSize::button, Size::buttonWidth,
                             Size::buttonHeight, Radius::pill};
    auto* join = MakeButton("JoinButton", actions, "عضویت در گروه", action);
    auto* request = MakeButton("RequestJoinButton", actions, "درخواست عضویت", action);
    const ButtonStyle half{Palette::danger, Palette::onPrimary, FontSize::button, Size::buttonWidth * 0.7f,
                           Size::buttonHeight, Radius::pill};
    auto* leave = MakeButton("LeaveButton", actions, "خروج از گروه", half);
    leave->gameObject()->rectTransform().anchoredPosition.x = -Size::buttonWidth * 0.4f;
    auto* edit = MakeButton("EditButton", actions, "ویرایش گروه",
                            ButtonStyle{Palette::primary, Palette::onPrimary, FontSize::button, Size::buttonWidth * 0.7f,
                                        Size::buttonHeight, Radius::pill});
    edit->gameObject()->rectTransform().anchoredPosition.x = Size::buttonWidth * 0.4f;

    auto* members = GameObject::Create("Members", root);
    PlaceBetween(*members, Size::headerHeight + detailsHeight + 2 * Spacing::small,
                 Size::buttonHeight + 2 * Spacing::small + Size::bottomBarHeight);
    members->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* list = GroupProfileScrollController::Build(members);

    auto* page = root->AddComponent<GroupProfileUI>();
    page->groupInfoView = info;
    page->joiningStateText = values[0];
    page->minLevelToJoinText = values[1];
    page->minScoreToJoinText = values[2];
    page->provinceText = values[3];
    page->uniqueIdText = values[4];
    page->winsText = values[5];
    page->descriptionText = values[6];
    page->joinButton = join;
    page->requestJoinButton = request;
    page->leaveButton = leave;
    page->editButton = edit;
    page->scrollController = list;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Browse::Search::Profile
