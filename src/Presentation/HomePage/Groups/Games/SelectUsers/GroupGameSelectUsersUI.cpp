#include "Presentation/HomePage/Groups/Games/SelectUsers/GroupGameSelectUsersUI.h"

#include <algorithm>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Platform/DI/DiContainer.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Groups/Games/GroupGameTotalStatus.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IGroupGameService.h"

namespace Palquin::Presentation::HomePage::Groups::Games::SelectUsers {

using Core::Dialogs::WarningMessageBox;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServiceResponse;

std::vector<GroupStateUserModel> OrderMembers(std::vector<GroupStateUserModel> users) {
    std::stable_sort(users.begin(), users.end(), [](const auto& a, const auto& b) {
        if (a.readyForGroupGame != b.readyForGroupGame) return a.readyForGroupGame;
        if (a.score != b.score) return a.score > b.score;
        return a.id < b.id;
    });
    return users;
}

bool InitiallySelected(const GroupStateUserModel& user, const std::optional<std::vector<std::int64_t>>& defaultSelection) {
    if (defaultSelection)
        return std::find(defaultSelection->begin(), defaultSelection->end(), user.id) != defaultSelection->end();
    return user.readyForGroupGame;
}

std::string InvalidNumberOfParticipantsText(const std::vector<std::int32_t>& participantNumbers) {
    std::string numbers;
    for (std::size_t i = 0; i < participantNumbers.size(); ++i) {
        if (i > 0) numbers += " یا ";
        numbers += std::to_string(participantNumbers[i]);
    }
    std::string text = Texts::Strings::InvalidNumberOfParticipants;
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, numbers);
    return text;
}

// ---- a row

void GroupGameSelectMemberItemView::Set(std::int64_t userId, const std::optional<std::string>& displayName,
                                        const std::optional<std::string>& avatarPartIds, std::int32_t level,
                                        std::int32_t score, Domain::Enums::GroupRole groupRole, std::int32_t rank,
                                        bool isCurrentUser, bool isVolunteer, bool selected) {
    if (!canvasGroup_) canvasGroup_ = gameObject()->GetComponent<Platform::UI::CanvasGroup>();
    if (auto* info = userInfoView.Get()) info->Set(userId, displayName, avatarPartIds, 0, level, score);
    if (auto* role = groupRoleText.Get()) role->SetText(Widgets::RoleName(groupRole));
    if (auto* r = rankText.Get()) r->SetText(std::to_string(rank));
    this->isCurrentUser(isCurrentUser);
    this->isVolunteer(isVolunteer);
    this->selected(selected);
}

bool GroupGameSelectMemberItemView::isCurrentUser() const {
    auto* tag = currentUserTag.Get();
    return tag && tag->activeSelf();
}

void GroupGameSelectMemberItemView::isCurrentUser(bool value) {
    if (auto* image = background.Get()) Widgets::Apply(*image, value ? currentUserTagColor : defaultUserTagColor);
}

void GroupGameSelectMemberItemView::isVolunteer(bool value) {
    isVolunteer_ = value;
    if (auto* image = isVolunteerImage.Get()) Widgets::Apply(*image, value ? isVolunteerSprite : isNotVolunteerSprite);
}

void GroupGameSelectMemberItemView::selected(bool value) {
    selected_ = value;
    if (canvasGroup_) canvasGroup_->alpha = value ? 1.0f : dimAlpha;
    if (auto* image = selectedMarkImage.Get()) Widgets::Apply(*image, value ? selectedMarkSprite : deselectedMarkSprite);
}

void GroupGameSelectMemberItemView::RegisterOnClick(std::function<void()> onClick) {
    auto* b = button.Get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    click_ = b->onClick.AddListener([self = Weak<GroupGameSelectMemberItemView>(this), onClick = std::move(onClick)] {
        auto* row = self.Get();
        if (!row || row->isCurrentUser()) return;
        row->selected(!row->selected());
        if (onClick) onClick();
    });
}

// ---- the panel

void GroupGameSelectUsersUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                            Services::IAccountService& accountService,
                                            Services::IGroupGameService& groupGameService,
                                            Platform::DI::DiContainer& container) {
    _serviceRunner = &serviceRunner;
    _accountService = &accountService;
    groupGameService_ = &groupGameService;
    parts_ = Platform::DI::PartInjector<Avatars::UserInfoView>(container);
    if (auto* status = latestGameStatus.Get()) container.Inject(*status);
}

void GroupGameSelectUsersUI::Awake() {
    if (auto* b = startButton.Get()) start_ = b->onClick.AddListener([this] { OnStartButtonClick(); });
}

void GroupGameSelectUsersUI::Initialize(const GroupStateServiceOutput& data, std::vector<std::int32_t> participantNumbers,
                                        std::optional<std::vector<std::int64_t>> defaultSelection,
                                        std::function<void()> onStart,
                                        std::function<void(const GroupGameServiceOutput&)> onViewHistory,
                                        std::function<void()> onSelectUser) {
    onStart_ = std::move(onStart);
    onViewHistory_ = std::move(onViewHistory);
    onSelectUser_ = std::move(onSelectUser);
    participantNumbers_ = std::move(participantNumbers);
    defaultSelection_ = std::move(defaultSelection);
    if (auto* latest = latestGameStatus.Get()) {
        latest->gameObject()->SetActive(data.lastFinishedGame.has_value());
        if (const auto& last = data.lastFinishedGame) {
            latest->Set(last->currentGroup.badgeId, last->currentGroup.displayName, last->currentGroup.totalPoints,
                        last->opponentGroup.badgeId, last->opponentGroup.displayName, last->opponentGroup.totalPoints);
            const std::int64_t id = last->id;
            latest->SetOnClickListener([self = Weak<GroupGameSelectUsersUI>(this), id] {
                Widgets::PlayClick();
                if (auto* panel = self.Get()) panel->GetGameHistory(id);
            });
        }
    }
    if (list_) list_->Clear();
    list_ = std::make_unique<Core::Views::ListViews::ListView<GroupStateUserModel, GroupGameSelectMemberItemView>>(
        OrderMembers(data.users.value_or(std::vector<GroupStateUserModel>{})),
        [this](const GroupStateUserModel& user, GroupGameSelectMemberItemView* view) { return Bind(user, view); },
        [](const GroupStateUserModel&, GroupGameSelectMemberItemView* view) {
            if (view) GameObject::Destroy(view->gameObject());
        },
        [this](const GroupStateUserModel&) {
            Widgets::PlayClick();
            UpdateCounter();
            if (onSelectUser_) onSelectUser_();
        });
    list_->Refresh();
    UpdateCounter();
}

GroupGameSelectMemberItemView* GroupGameSelectUsersUI::Bind(const GroupStateUserModel& user,
                                                            GroupGameSelectMemberItemView* view) {
    if (!view) {
        view = rowTemplate.Instantiate<GroupGameSelectMemberItemView>(rowsContainer.Get());
        if (!view) return nullptr;
        if (auto* info = view->userInfoView.Get()) parts_.Inject(*info);
    }
    const auto& items = list_->items();
    const auto at = std::find(items.begin(), items.end(), user) - items.begin();
    const bool me = _accountService && user.id == _accountService->userId();
    view->Set(user.id, user.displayName, user.avatarPartIds, user.level, user.score, user.role,
              static_cast<std::int32_t>(at + 1), me, user.readyForGroupGame, InitiallySelected(user, defaultSelection_));
    return view;
}

std::vector<GroupGameSelectMemberItemView*> GroupGameSelectUsersUI::rows() const {
    return list_ ? list_->views() : std::vector<GroupGameSelectMemberItemView*>{};
}

std::vector<GroupStateUserModel> GroupGameSelectUsersUI::GetSelectedUsers() const {
    std::vector<GroupStateUserModel> out;
    if (!list_) return out;
    const auto& views = list_->views();
    for (std::size_t i = 0; i < views.size() && i < list_->size(); ++i)
        if (views[i] && views[i]->selected()) out.push_back(list_->items()[i]);
    return out;
}

void GroupGameSelectUsersUI::SetCurrentUserVolunteerState(bool value) {
    if (!list_ || !_accountService) return;
    const std::int64_t me = _accountService->userId();
    for (int i = 0; i < static_cast<int>(list_->size()); ++i) {
        auto user = (*list_)[i];
        if (user.id != me) continue;
        user.readyForGroupGame = value;
        list_->Set(i, user);
        // Only the mark: the row keeps the selection it shows, a manual choice included.
        if (auto* view = list_->views().size() > static_cast<std::size_t>(i) ? list_->views()[static_cast<std::size_t>(i)] : nullptr)
            view->isVolunteer(value);
        return;
    }
}

void GroupGameSelectUsersUI::UpdateCounter() {
    if (auto* counter = selectedUserCounterText.Get())
        counter->SetText("تعداد کاربرهای انتخاب شده: " + std::to_string(GetSelectedUsers().size()));
}

void GroupGameSelectUsersUI::OnStartButtonClick() {
    Widgets::PlayClick();
    const auto count = static_cast<std::int32_t>(GetSelectedUsers().size());
    if (std::find(participantNumbers_.begin(), participantNumbers_.end(), count) != participantNumbers_.end()) {
        if (onStart_) onStart_();
        return;
    }
    if (auto* box = Core::Dialogs::DialogBoxManager::Get<WarningMessageBox>())
        box->Open(Texts::Strings::MessageBoxErrorTitle, InvalidNumberOfParticipantsText(participantNumbers_),
                  WarningMessageBox::BTN_OK_CANCEL, Core::Dialogs::MessageType::Error);
}

void GroupGameSelectUsersUI::GetGameHistory(std::int64_t gameId) {
    if (!_serviceRunner || !groupGameService_) return;
    using Output = std::optional<GroupGameServiceOutput>;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [games = groupGameService_, gameId](auto callback) { return games->GetGameHistory(gameId, std::move(callback)); },
        [self = Weak<GroupGameSelectUsersUI>(this), gameId](const ServiceResponse<Output>& r) {
            auto* panel = self.Get();
            if (!panel || r.isHandled) return;
            if (r.isSucceeded && r.output) {
                if (panel->onViewHistory_) panel->onViewHistory_(*r.output);
                return;
            }
            ServiceResponse<> failed = r;
            failed.isSucceeded = false;
            panel->_serviceRunner->Prompt(failed, RetryMode::RetryOrCancel)->onRetry = [self, gameId] {
                if (auto* p = self.Get()) p->GetGameHistory(gameId);
            };
        });
}

// ---- the tree

namespace {

using namespace Theme;

GameObject* BuildRow(GameObject* content) {
    const auto parts = Widgets::MakeMemberRow("GroupGameSelectMemberItemView", content, -380, -270);
    auto* row = parts.row;
    row->AddComponent<Platform::UI::CanvasGroup>();
    auto* view = row->AddComponent<GroupGameSelectMemberItemView>();
    // The player's own row answers presses like the others: the tag stays hidden.
    Widgets::TakeMemberRow(*view, parts);
    view->currentUserTagColor = Widgets::MakeLook("SelectRowCurrentUser", Palette::ownRow);
    view->defaultUserTagColor = Widgets::MakeLook("SelectRowDefault", Palette::surface);
    auto* mark = MakePanel("SelectedMark", row, Palette::primary, Radius::small);
    PlaceAt(*mark, {-470, 0}, {64, 64});
    view->selectedMarkImage = mark->GetComponent<Platform::UI::Image>();
    view->selectedMarkSprite = Widgets::MakeLook("Selected", Palette::primary);
    view->deselectedMarkSprite = Widgets::MakeLook("Deselected", Palette::divider);
    Widgets::TakeWholeRowPress(row);
    return row;
}

}  // namespace

GroupGameSelectUsersUI* GroupGameSelectUsersUI::Build(GameObject* parent) {
    auto* root = GameObject::Create("GroupGameSelectUsersUI", parent);
    root->SetActive(false);  // woken once its fields are set
    Stretch(*root);
    auto* latest = GameObject::Create("LatestGame", root);
    PlaceTop(*latest, 260, Spacing::small);
    latest->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* status = GroupGameTotalStatus::Build(latest, {.points = true, .timer = false, .button = true});
    auto* caption = MakeLabel("Caption", latest, "آخرین رقابت", FontSize::caption, Palette::onHeaderMuted,
                              Platform::UI::TextAlignment::Top);
    PlaceTop(*caption->gameObject(), 50, Spacing::tiny);
    auto* counter = MakeLabel("SelectedUserCounter", root, "", FontSize::body, Palette::text);
    PlaceTop(*counter->gameObject(), 70, 290);
    counter->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* content = Widgets::MakeRowArea(root, 370, Size::buttonHeight + 2 * Spacing::medium);
    auto* start = MakeButtonFromBottom("StartButton", root, "شروع جستجو", Styles::primaryButton, Spacing::medium);

    auto* panel = root->AddComponent<GroupGameSelectUsersUI>();
    panel->latestGameStatus = status;
    panel->selectedUserCounterText = counter;
    panel->startButton = start;
    panel->rowsContainer = content;
    panel->rowTemplate = Platform::UI::Template("GroupGameSelectMemberItemView", [](GameObject* parent) { return BuildRow(parent); });
    root->SetActive(true);
    return panel;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Games::SelectUsers
