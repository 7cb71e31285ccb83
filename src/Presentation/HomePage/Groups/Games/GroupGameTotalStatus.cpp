#include "Presentation/HomePage/Groups/Games/GroupGameTotalStatus.h"

#include <fmt/format.h>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/GroupViews/GroupBadgeView.h"
#include "Presentation/Theme/Theme.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage::Groups::Games {

using Platform::Engine::GameObject;
using Services::Infrastructure::ServerTime;

void GroupGameInfoView::Set(std::int32_t badgeId, const std::optional<std::string>& displayName,
                            std::int32_t totalPoints) {
    Set(badgeId, displayName);
    if (auto* points = totalPointsText.Get()) points->SetText(std::to_string(totalPoints));
}

void GroupGameInfoView::Set(std::int32_t badgeId, const std::optional<std::string>& displayName) {
    if (auto* badge = badgeView.Get()) badge->Set(badgeId);
    if (auto* name = displayNameText.Get()) name->SetText(displayName.value_or(""));
}

void GroupGameTotalStatus::Awake() { DisableTimer(); }

void GroupGameTotalStatus::InjectServices(const GroupViews::GroupBadgeDescriptor& groupBadgeDescriptor) {
    for (auto* side : {currentGroup.Get(), opponentGroup.Get()})
        if (auto* badge = side ? side->badgeView.Get() : nullptr) badge->InjectServices(groupBadgeDescriptor);
}

void GroupGameTotalStatus::Set(std::int32_t currentGroupBadgeId, const std::optional<std::string>& currentGroupDisplayName,
                               std::int32_t currentGroupTotalPoints, std::int32_t opponentGroupBadgeId,
                               const std::optional<std::string>& opponentGroupDisplayName,
                               std::int32_t opponentGroupTotalPoints) {
    if (auto* side = currentGroup.Get()) side->Set(currentGroupBadgeId, currentGroupDisplayName, currentGroupTotalPoints);
    if (auto* side = opponentGroup.Get())
        side->Set(opponentGroupBadgeId, opponentGroupDisplayName, opponentGroupTotalPoints);
}

void GroupGameTotalStatus::Set(std::int32_t currentGroupBadgeId, const std::optional<std::string>& currentGroupDisplayName,
                               std::int32_t opponentGroupBadgeId,
                               const std::optional<std::string>& opponentGroupDisplayName) {
    if (auto* side = currentGroup.Get()) side->Set(currentGroupBadgeId, currentGroupDisplayName);
    if (auto* side = opponentGroup.Get()) side->Set(opponentGroupBadgeId, opponentGroupDisplayName);
}

void GroupGameTotalStatus::EnableTimer(Core::Utils::DateTime startDate, std::int32_t durationHours) {
    startDate_ = startDate;
    durationHours_ = durationHours;
    if (auto* timer = timerContainer.Get()) timer->SetActive(true);
    Update();
}

void GroupGameTotalStatus::DisableTimer() {
    startDate_.reset();
    durationHours_ = 0;
    if (auto* timer = timerContainer.Get()) timer->SetActive(false);
}

void GroupGameTotalStatus::SetOnClickListener(std::function<void()> listener) {
    auto* b = button.Get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    click_ = b->onClick.AddListener([listener = std::move(listener)] {
        if (listener) listener();
    });
}

std::string GroupGameTotalStatus::CountdownText(std::chrono::seconds remaining) {
    if (remaining.count() < 0) remaining = std::chrono::seconds(0);
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(remaining);
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(remaining - hours);
    return fmt::format("زمان باقیمانده\n{}:{:02}", hours.count(), minutes.count());
}

void GroupGameTotalStatus::Update() {
    if (!startDate_) return;
    auto* text = timerText.Get();
    if (!text) return;
    const auto end = *startDate_ + std::chrono::hours(durationHours_);
    text->SetText(CountdownText(std::chrono::duration_cast<std::chrono::seconds>(end - ServerTime::now())));
}

// ---- the tree

namespace {

using namespace Theme;

GroupGameInfoView* BuildSide(GameObject* parent, const char* name, float x, bool points) {
    auto* side = GameObject::Create(name, parent);
    PlaceAt(*side, {x, 0}, {380, 240});
    auto* view = side->AddComponent<GroupGameInfoView>();
    auto* badgeHolder = GameObject::Create("Badge", side);
    PlaceAt(*badgeHolder, {0, 62}, {104, 104});
    view->badgeView = GroupViews::GroupBadgeView::Build(badgeHolder);
    auto* title = MakeLabel("DisplayName", side, "", FontSize::body, Palette::onHeader,
                            Platform::UI::TextAlignment::Center);
    PlaceAt(*title->gameObject(), {0, -22}, {380, 64});
    view->displayNameText = title;
    if (points) {
        auto* score = MakeLabel("TotalPoints", side, "0", FontSize::title, Palette::accent,
                                Platform::UI::TextAlignment::Center);
        score->style.fontStyle = Platform::UI::FontStyleBold;
        PlaceAt(*score->gameObject(), {0, -84}, {380, 84});
        view->totalPointsText = score;
    }
    return view;
}

}  // namespace

GroupGameTotalStatus* GroupGameTotalStatus::Build(GameObject* parent, Parts parts) {
    auto* root = MakePanel("GroupGameTotalStatus", parent, Palette::header, Radius::medium);
    root->SetActive(false);  // woken once its fields are set
    auto* status = root->AddComponent<GroupGameTotalStatus>();
    // Right to left: the player's group first, on the right.
    status->currentGroup = BuildSide(root, "CurrentGroup", 300, parts.points);
    status->opponentGroup = BuildSide(root, "OpponentGroup", -300, parts.points);
    auto* versus = MakeLabel("Versus", root, "مقابل", FontSize::body, Palette::onHeaderMuted,
                             Platform::UI::TextAlignment::Center);
    PlaceAt(*versus->gameObject(), {0, parts.timer ? 60.0f : 0.0f}, {200, 60});
    if (parts.timer) {
        auto* timer = GameObject::Create("Timer", root);
        PlaceAt(*timer, {0, -44}, {240, 120});
        status->timerContainer = timer;
        auto* text = MakeLabel("TimerText", timer, "", FontSize::caption, Palette::onHeader,
                               Platform::UI::TextAlignment::Center);
        status->timerText = text;
    }
    if (parts.button) {
        auto* face = GameObject::Create("Button", root);
        Stretch(*face);
        auto* image = face->AddComponent<Platform::UI::Image>();
        image->color = Color::clear();
        image->raycastTarget = true;
        auto* button = face->AddComponent<Platform::UI::Button>();
        button->SetTargetGraphic(image);
        status->button = button;
    }
    root->SetActive(true);
    return status;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Games
