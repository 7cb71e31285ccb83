#include "Presentation/HomePage/Groups/Games/Active/GroupActiveGameUI.h"

#include "Platform/DI/DiContainer.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Groups/Games/GroupGameTotalStatus.h"
#include "Presentation/HomePage/Groups/Games/GroupGameWidgets.h"
#include "Presentation/Theme/Theme.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage::Groups::Games::Active {

using Platform::Engine::GameObject;
using Services::Infrastructure::ServerTime;

std::vector<ActiveGameUsers> PairMembers(const std::vector<ActiveGameUserModel>& users,
                                         const std::vector<ActiveGameUserModel>& opponents) {
    std::vector<ActiveGameUsers> pairs;
    for (std::size_t i = 0; i < users.size(); ++i)
        pairs.push_back({users[i], i < opponents.size() ? opponents[i] : ActiveGameUserModel{}});
    return pairs;
}

void GroupActiveGameMemberItemView::Set(std::int64_t teammateUserId, const std::optional<std::string>& teammateDisplayName,
                                        const std::optional<std::string>& teammateAvatarPartIds,
                                        std::int32_t teammateLevel, std::int32_t teammateFinishedGameCount,
                                        std::int64_t opponentUserId, const std::optional<std::string>& opponentDisplayName,
                                        const std::optional<std::string>& opponentAvatarPartIds,
                                        std::int32_t opponentLevel, std::int32_t opponentFinishedGameCount) {
    if (auto* info = teammateUserInfoView.Get())
        info->Set(teammateUserId, teammateDisplayName, teammateAvatarPartIds, 0, teammateLevel, 0);
    if (auto* info = opponentUserInfoView.Get())
        info->Set(opponentUserId, opponentDisplayName, opponentAvatarPartIds, 0, opponentLevel, 0);
    const auto show = [](const Platform::Engine::Weak<GameObject>& mark, bool value) {
        if (auto* m = mark.Get()) m->SetActive(value);
    };
    show(teammateFirstGameDoneMark, teammateFinishedGameCount > 0);
    show(teammateSecondGameDoneMark, teammateFinishedGameCount > 1);
    show(opponentFirstGameDoneMark, opponentFinishedGameCount > 0);
    show(opponentSecondGameDoneMark, opponentFinishedGameCount > 1);
}

void GroupActiveGameUI::InjectServices(ServiceRunners::ServiceRunner& /*serviceRunner*/,
                                       Services::IAccountService& /*accountService*/,
                                       Platform::DI::DiContainer& container) {
    parts_ = Platform::DI::PartInjector<Avatars::UserInfoView>(container);
    if (auto* status = totalStatus.Get()) container.Inject(*status);
}

void GroupActiveGameUI::Awake() {
    if (auto* b = startButton.Get())
        start_ = b->onClick.AddListener([this] {
            Widgets::PlayClick();
            if (onStart_) onStart_();
        });
}

void GroupActiveGameUI::Initialize(const GroupStateServiceOutput& groupState, std::function<void()> onStart,
                                   std::function<void()> onTimeIsUp) {
    onStart_ = std::move(onStart);
    onTimeIsUp_ = std::move(onTimeIsUp);
    gameDurationHours_ = groupState.gameDurationHours;
    const auto& details = groupState.activeGameDetails;
    if (auto* status = totalStatus.Get(); status && details) {
        status->Set(details->currentGroup.badgeId, details->currentGroup.displayName, details->opponentGroup.badgeId,
                    details->opponentGroup.displayName);
        status->EnableTimer(details->startDate, gameDurationHours_);
    }
    if (list_) list_->Clear();
    list_ = std::make_unique<Core::Views::ListViews::ListView<ActiveGameUsers, GroupActiveGameMemberItemView>>(
        details ? PairMembers(details->users, details->opponents) : std::vector<ActiveGameUsers>{},
        [this](const ActiveGameUsers& pair, GroupActiveGameMemberItemView* view) {
            if (!view) {
                view = rowTemplate.Instantiate<GroupActiveGameMemberItemView>(rowsContainer.Get());
                if (!view) return view;
                if (auto* info = view->teammateUserInfoView.Get()) parts_.Inject(*info);
                if (auto* info = view->opponentUserInfoView.Get()) parts_.Inject(*info);
            }
            view->Set(pair.teammate.id, pair.teammate.displayName, pair.teammate.avatarPartIds, pair.teammate.level,
                      pair.teammate.playedTime, pair.opponent.id, pair.opponent.displayName,
                      pair.opponent.avatarPartIds, pair.opponent.level, pair.opponent.playedTime);
            return view;
        },
        [](const ActiveGameUsers&, GroupActiveGameMemberItemView* view) {
            if (view) GameObject::Destroy(view->gameObject());
        },
        [](const ActiveGameUsers&) { Widgets::PlayClick(); });
    list_->Refresh();
    startDate_.reset();
    if (details) startDate_ = details->startDate;
}

std::vector<GroupActiveGameMemberItemView*> GroupActiveGameUI::rows() const {
    return list_ ? list_->views() : std::vector<GroupActiveGameMemberItemView*>{};
}

void GroupActiveGameUI::Update() {
    if (!startDate_) return;
    const auto end = *startDate_ + std::chrono::hours(gameDurationHours_);
    if (ServerTime::now() <= end) return;
    startDate_.reset();
    if (onTimeIsUp_) onTimeIsUp_();
}

// ---- the tree

namespace {

using namespace Theme;

Platform::Engine::Weak<GameObject> Mark(GameObject* parent, const char* name, float x) {
    auto* mark = MakePanel(name, parent, Palette::success, Radius::pill);
    PlaceAt(*mark, {x, -54}, {34, 34});
    mark->GetComponent<Platform::UI::Image>()->raycastTarget = false;
    return mark;
}

GameObject* BuildRow(GameObject* content) {
    auto* row = Widgets::MakeRowCard("GroupActiveGameMemberItemView", content, 200);
    auto* view = row->AddComponent<GroupActiveGameMemberItemView>();
    auto* teammate = GameObject::Create("Teammate", row);
    PlaceAt(*teammate, {275, 14}, {420, 140});
    view->teammateUserInfoView = Avatars::UserInfoView::Build(teammate, Avatars::UserInfoView::Layout::Row);
    auto* opponent = GameObject::Create("Opponent", row);
    PlaceAt(*opponent, {-275, 14}, {420, 140});
    view->opponentUserInfoView = Avatars::UserInfoView::Build(opponent, Avatars::UserInfoView::Layout::Row);
    auto* versus = MakeLabel("Versus", row, "مقابل", FontSize::caption, Palette::textMuted,
                             Platform::UI::TextAlignment::Center);
    PlaceAt(*versus->gameObject(), {0, 0}, {100, 60});
    view->teammateFirstGameDoneMark = Mark(row, "TeammateFirstGameDone", 220);
    view->teammateSecondGameDoneMark = Mark(row, "TeammateSecondGameDone", 270);
    view->opponentFirstGameDoneMark = Mark(row, "OpponentFirstGameDone", -220);
    view->opponentSecondGameDoneMark = Mark(row, "OpponentSecondGameDone", -270);
    return row;
}

}  // namespace

GroupActiveGameUI* GroupActiveGameUI::Build(GameObject* parent) {
    auto* root = GameObject::Create("GroupActiveGameUI", parent);
    root->SetActive(false);  // woken once its fields are set
    Stretch(*root);
    auto* header = GameObject::Create("TotalStatus", root);
    PlaceTop(*header, 300, Spacing::small);
    header->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* status = GroupGameTotalStatus::Build(header, {.points = false, .timer = true, .button = false});
    auto* content = Widgets::MakeRowArea(root, 330, Size::buttonHeight + 2 * Spacing::medium);
    auto* start = MakeButtonFromBottom("StartButton", root, "ورود به رقابت", Styles::primaryButton, Spacing::medium);
    auto* panel = root->AddComponent<GroupActiveGameUI>();
    panel->startButton = start;
    panel->totalStatus = status;
    panel->rowsContainer = content;
    panel->rowTemplate = Platform::UI::Template("GroupActiveGameMemberItemView", [](GameObject* parent) { return BuildRow(parent); });
    root->SetActive(true);
    return panel;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Games::Active
