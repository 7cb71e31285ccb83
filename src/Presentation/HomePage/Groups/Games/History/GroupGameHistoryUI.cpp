#include "Presentation/HomePage/Groups/Games/History/GroupGameHistoryUI.h"

#include "Core/Utils/DateTimeUtils.h"
#include "Platform/DI/DiContainer.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Groups/Games/GroupGameTotalStatus.h"
#include "Presentation/HomePage/Groups/Games/GroupGameWidgets.h"
#include "Presentation/HomePage/Groups/Games/Status/GroupGameStatusUI.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IGroupGameService.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage::Groups::Games::History {

using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServerTime;
using Services::Infrastructure::ServiceResponse;
using Services::Models::GroupGames::GroupGameServiceOutput;

void GroupGameHistoryItemView::Set(std::int32_t currentGroupBadgeId,
                                   const std::optional<std::string>& currentGroupDisplayName,
                                   std::int32_t currentGroupTotalPoints, std::int32_t opponentGroupBadgeId,
                                   const std::optional<std::string>& opponentGroupDisplayName,
                                   std::int32_t opponentGroupTotalPoints, Core::Utils::DateTime end) {
    if (auto* status = totalStatus.Get())
        status->Set(currentGroupBadgeId, currentGroupDisplayName, currentGroupTotalPoints, opponentGroupBadgeId,
                    opponentGroupDisplayName, opponentGroupTotalPoints);
    endTime = end;
    const auto difference = currentGroupTotalPoints - opponentGroupTotalPoints;
    const char* text = difference > 0 ? Texts::Strings::GroupGameWon
                       : difference < 0 ? Texts::Strings::GroupGameLost
                                        : Texts::Strings::GroupGameTied;
    resultTextOutline = difference > 0 ? wonOutlineColor : difference < 0 ? lostOutlineColor : tiedOutlineColor;
    resultTextForeground = difference > 0 ? wonForegroundColor : difference < 0 ? lostForegroundColor : tiedForegroundColor;
    if (auto* result = resultText.Get()) {
        result->SetText(text);
        result->color = resultTextForeground;
        if (auto* plate = result->gameObject()->parent())
            if (auto* image = plate->GetComponent<Platform::UI::Image>()) image->color = resultTextOutline;
    }
    Update();
}

void GroupGameHistoryItemView::Update() {
    if (auto* text = endTimeText.Get())
        text->SetText(Core::Utils::DateTimeUtils::ToPersianElapsedTimeString(endTime, ServerTime::now()));
}

void GroupGameHistoryItemView::RegisterOnClick(std::function<void()> onClick) {
    auto* b = button.Get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    click_ = b->onClick.AddListener([onClick = std::move(onClick)] {
        if (onClick) onClick();
    });
}

void GroupGameHistoryUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& container,
                                        Services::IGroupGameService& groupGameService) {
    _serviceRunner = &serviceRunner;
    parts_ = Platform::DI::PartInjector<GroupGameTotalStatus>(container);
    groupGameService_ = &groupGameService;
}

void GroupGameHistoryUI::Initialize(const std::vector<GroupGameHistoryServiceOutput>& groupGameHistories) {
    if (!list_)
        list_ = std::make_unique<Core::Views::ListViews::ListView<GroupGameHistoryServiceOutput, GroupGameHistoryItemView>>(
            [this](const GroupGameHistoryServiceOutput& item, GroupGameHistoryItemView* view) {
                if (!view) {
                    view = rowTemplate.Instantiate<GroupGameHistoryItemView>(rowsContainer.Get());
                    if (!view) return view;
                    if (auto* status = view->totalStatus.Get()) parts_.Inject(*status);
                }
                view->Set(item.currentGroup.badgeId, item.currentGroup.displayName, item.currentGroup.totalPoints,
                          item.opponentGroup.badgeId, item.opponentGroup.displayName, item.opponentGroup.totalPoints,
                          item.endDate);
                return view;
            },
            [](const GroupGameHistoryServiceOutput&, GroupGameHistoryItemView* view) {
                if (view) GameObject::Destroy(view->gameObject());
            },
            [this](const GroupGameHistoryServiceOutput& item) {
                Widgets::PlayClick();
                GetGameHistory(item.id);
            });
    list_->Clear();
    for (const auto& item : groupGameHistories) list_->AddItem(item);
}

std::vector<GroupGameHistoryItemView*> GroupGameHistoryUI::rows() const {
    return list_ ? list_->views() : std::vector<GroupGameHistoryItemView*>{};
}

void GroupGameHistoryUI::GetGameHistory(std::int64_t gameId) {
    if (!_serviceRunner || !groupGameService_) return;
    using Output = std::optional<GroupGameServiceOutput>;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [games = groupGameService_, gameId](auto callback) { return games->GetGameHistory(gameId, std::move(callback)); },
        [self = Weak<GroupGameHistoryUI>(this), gameId](const ServiceResponse<Output>& r) {
            auto* page = self.Get();
            if (!page || r.isHandled) return;
            if (r.isSucceeded && r.output) {
                page->Hide();
                if (auto* board = page->links_.groupGameStatusUI.Get()) {
                    board->Open(page);
                    board->Initialize(*r.output, WebSocket::GroupGameStatusViewMode::History, 0, 0);
                }
                return;
            }
            ServiceResponse<> failed = r;
            failed.isSucceeded = false;
            page->_serviceRunner->Prompt(failed, RetryMode::RetryOrCancel)->onRetry = [self, gameId] {
                if (auto* p = self.Get()) p->GetGameHistory(gameId);
            };
        });
}

void GroupGameHistoryUI::Hide() { gameObject()->SetActive(false); }

void GroupGameHistoryUI::OnOpen(bool) { gameObject()->SetActive(true); }

void GroupGameHistoryUI::OnClose() {
    gameObject()->SetActive(false);
    if (list_) list_->Clear();
    Page::OnClose();
}

// ---- the tree

namespace {

using namespace Theme;

GameObject* BuildRow(GameObject* content) {
    auto* row = Widgets::MakeRowCard("GroupGameHistoryItemView", content, 380);
    auto* view = row->AddComponent<GroupGameHistoryItemView>();
    view->button = row->GetComponent<Platform::UI::Button>();
    auto* header = GameObject::Create("TotalStatus", row);
    PlaceTop(*header, 260, Spacing::small);
    header->rectTransform().sizeDelta.x = -2 * Spacing::small;
    view->totalStatus = GroupGameTotalStatus::Build(header, {.points = true, .timer = false, .button = false});
    for (auto* image : header->GetComponentsInChildren<Platform::UI::Image>(true)) image->raycastTarget = false;
    auto* plate = MakePanel("Result", row, Palette::secondary, Radius::pill);
    PlaceAt(*plate, {250, -140}, {240, 70});
    plate->GetComponent<Platform::UI::Image>()->raycastTarget = false;
    auto* result = MakeLabel("ResultText", plate, "", FontSize::body, Palette::text, Platform::UI::TextAlignment::Center);
    result->style.fontStyle = Platform::UI::FontStyleBold;
    view->resultText = result;
    auto* end = MakeLabel("EndTime", row, "", FontSize::caption, Palette::textMuted, Platform::UI::TextAlignment::Center);
    PlaceAt(*end->gameObject(), {-220, -140}, {420, 70});
    view->endTimeText = end;
    view->wonForegroundColor = Palette::onPrimary;
    view->wonOutlineColor = Palette::success;
    view->tiedForegroundColor = Palette::onSecondary;
    view->tiedOutlineColor = Palette::secondary;
    view->lostForegroundColor = Palette::onPrimary;
    view->lostOutlineColor = Palette::danger;
    return row;
}

}  // namespace

GroupGameHistoryUI* GroupGameHistoryUI::Build(GameObject* parent, Links links) {
    auto* root = MakePanel("GroupGameHistoryUI", parent, Palette::background);
    root->SetActive(false);
    auto* title = MakeLabel("Title", root, "رقابت‌های گذشته", FontSize::title, Palette::text,
                            Platform::UI::TextAlignment::Center);
    PlaceTop(*title->gameObject(), 100, Spacing::small);
    auto* content = Widgets::MakeRowArea(root, 130, Spacing::medium);
    auto* page = root->AddComponent<GroupGameHistoryUI>();
    page->links_ = std::move(links);
    page->rowsContainer = content;
    page->rowTemplate = Platform::UI::Template("GroupGameHistoryItemView", [](GameObject* p) { return BuildRow(p); });
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Games::History
