#include "Presentation/HomePage/Home/Inviters/InviterRows.h"

#include <string>

#include "Core/Utils/DateTimeUtils.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Home/League/PersianDate.h"
#include "Presentation/HomePage/Home/League/RankRow.h"
#include "Presentation/Theme/Theme.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage::Home::Inviters {

using namespace Theme;
using Platform::Engine::GameObject;

// ---- a player the player invited

void MyInviterItemView::Inject(const Parts& container) {
    if (_injected) return;
    _injected = true;
    if (userInfoView) container.Inject(*userInfoView);
}

void MyInviterItemView::registerDate(const Core::Utils::DateTime& value) {
    Data.registerDate = value;
    if (registerDateText)
        registerDateText->SetText(Core::Utils::DateTimeUtils::ToPersianElapsedTimeString(
            value, Services::Infrastructure::ServerTime::now()));
}

void MyInviterItemView::claimed(bool value) {
    Data.claimed = value;
    if (button) button->gameObject()->SetActive(!value);
    if (received) received->SetActive(value);
}

void MyInviterItemView::coins(std::int32_t value) {
    Data.coins = value;
    if (coinsContainer) coinsContainer->SetActive(true);
    if (coinsText) coinsText->SetText(std::to_string(value));
}

void MyInviterItemView::Set(const InvitedUserServiceOutput& row) {
    Data = row;
    UpdateValues();
}

void MyInviterItemView::UpdateValues() {
    if (userInfoView) userInfoView->Set(Data.userId, Data.displayName, Data.avatarPartIds, 0, Data.level, 0);
    registerDate(Data.registerDate);
    claimed(Data.claimed);
    coins(Data.coins);
    if (Data.claimed || !button) return;
    button->onClick.Clear();
    click_ = button->onClick.AddListener([this] {
        if (onClick) onClick(this);
    });
}

void MyInviterItemView::RefreshCellView() {
    ScrollerCellView::RefreshCellView();
    UpdateValues();
}

Platform::UI::Template MyInviterItemView::MakeTemplate() {
    return Platform::UI::Template("MyInviterItemView", [](GameObject* parent) {
        constexpr float height = 160;
        auto* root = GameObject::Create("MyInviterItemView", parent, /*active=*/false);
        root->rectTransform().sizeDelta = {Size::designWidth, height};
        root->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = height;
        auto* card = MakeCard("Card", root, Styles::listRow.card);
        Stretch(*card, Spacing::tiny);
        auto* cell = root->AddComponent<MyInviterItemView>();
        auto* user = GameObject::Create("UserInfo", card);
        PlaceAt(*user, {220, 20}, {520, 100});
        cell->userInfoView = Avatars::UserInfoView::Build(user, Avatars::UserInfoView::Layout::Row);
        cell->registerDateText = MakeLabel("RegisterDate", card, "", Styles::mutedText);
        PlaceAt(*cell->registerDateText->gameObject(), {170, -50}, {400, 44});
        cell->coinsContainer = MakePanel("Coins", card, Palette::accent, Radius::pill);
        PlaceAt(*cell->coinsContainer, {-160, 0}, {160, 70});
        cell->coinsText = MakeLabel("Value", cell->coinsContainer, "", FontSize::body, Palette::text,
                                    Platform::UI::TextAlignment::Center);
        Stretch(*cell->coinsText->gameObject());
        auto* claimPlace = GameObject::Create("ClaimPlace", card);
        PlaceAt(*claimPlace, {-380, 0}, {200, 90});
        const ButtonStyle claim{Palette::primary, Palette::onPrimary, FontSize::caption, 200, 90, Radius::pill};
        cell->button = MakeButton("Claim", claimPlace, "دریافت", claim);
        cell->received = MakeLabel("Received", claimPlace, "دریافت شد", FontSize::caption, Palette::success,
                                   Platform::UI::TextAlignment::Center)
                             ->gameObject();
        Stretch(*cell->received);
        cell->received->SetActive(false);
        root->SetActive(true);
        return root;
    });
}

void MyInvitersScrollController::MarkClaimed(const MyInviterItemView* cell) {
    auto row = RowOf(cell);
    if (!row) return;
    auto rows = data();
    rows[static_cast<std::size_t>(cell->dataIndex)].claimed = true;
    SetData(std::move(rows));
}

void MyInvitersScrollController::BindCell(MyInviterItemView& cell, const InvitedUserServiceOutput& row) {
    cell.gameObject()->SetName(std::to_string(row.userId));
    cell.onClick = [this](MyInviterItemView* pressed) {
        if (onClick) onClick(pressed);
    };
    cell.Set(row);
}

MyInvitersScrollController* MyInvitersScrollController::Build(GameObject* parent) {
    auto* object = GameObject::Create("InvitedList", parent);
    Stretch(*object);
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Spacing::tiny;
    auto* controller = object->AddComponent<MyInvitersScrollController>();
    controller->scroller = list;
    controller->cellViewTemplate = MyInviterItemView::MakeTemplate();
    controller->cellSize = 160;
    return controller;
}

// ---- the top inviters

void TopInviterItemView::Inject(const Parts& container) {
    if (_injected) return;
    _injected = true;
    if (userInfoView) container.Inject(*userInfoView);
}

void TopInviterItemView::Set(std::int32_t rank, std::int64_t userId, const std::optional<std::string>& displayName,
                             const std::optional<std::string>& avatarPartIds, std::int32_t level,
                             std::int32_t payment, bool isMyUser, std::int32_t score) {
    if (background) background->color = isMyUser ? SelfColor : Platform::Engine::Color{1, 1, 1, 1};
    if (index) index->SetText(std::to_string(rank));
    if (rankImage) {
        rankImage->sprite = rank == 1 ? gold : rank == 2 ? silver : rank == 3 ? bronze : empty;
        League::TintRankRow(rankImage, nullptr, false);
    }
    if (totalPayment) totalPayment->SetText(std::to_string(payment));
    if (userInfoView) userInfoView->Set(userId, displayName, avatarPartIds, 0, level, score);
    if (!button) return;
    button->onClick.Clear();
    click_ = button->onClick.AddListener([this] {
        if (onClick) onClick(this);
    });
}

Platform::UI::Template TopInviterItemView::MakeTemplate() {
    return Platform::UI::Template("TopInviterItemView", [](GameObject* parent) {
        auto row = League::RankRow::Build(parent, "TopInviterItemView", 160);
        auto* view = row.root->AddComponent<TopInviterItemView>();
        view->background = row.background;
        view->button = row.button;
        view->index = row.index;
        view->rankImage = row.rankImage;
        view->userInfoView = row.userInfoView;
        view->totalPayment = row.number;
        view->gold = League::RankSprites::Medal(1);
        view->silver = League::RankSprites::Medal(2);
        view->bronze = League::RankSprites::Medal(3);
        view->empty = League::RankSprites::Medal(0);
        view->SelfColor = Palette::ownRow;
        row.root->SetActive(true);
        return row.root;
    });
}

void TopInvitersScrollController::BindCell(TopInviterItemView& cell, const TopInvitedUserServiceOutput& row) {
    cell.onClick = [this](TopInviterItemView* pressed) {
        auto shown = RowOf(pressed);
        if (shown && onClick) onClick(*shown);
    };
    cell.Set(row.rank, row.userId, row.displayName, row.avatarPartIds, row.level, row.totalPayment, row.isMyUser,
             row.score);
}

TopInvitersScrollController* TopInvitersScrollController::Build(GameObject* parent) {
    auto* object = GameObject::Create("TopInvitersList", parent);
    Stretch(*object);
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Spacing::tiny;
    auto* controller = object->AddComponent<TopInvitersScrollController>();
    controller->scroller = list;
    controller->cellViewTemplate = TopInviterItemView::MakeTemplate();
    controller->cellSize = 160;
    return controller;
}

// ---- the countdown

void InvitersTimer::RemainderTime(const Core::Utils::DateTime& serverTime) {
    // The monthly period of a league ends where the top-inviters month ends.
    LeagueTimer::RemainderTime(League::LeagueType::Monthly, serverTime, League::PersianDate::NextPersianMonth(serverTime),
                               Domain::Enums::PageIndex::Page1);
}

InvitersTimer* InvitersTimer::Build(GameObject* parent) {
    auto* row = MakePanel("InvitersTimer", parent, Color::clear());
    auto* timer = row->AddComponent<InvitersTimer>();
    BuildTexts(row, timer);
    return timer;
}

}  // namespace Palquin::Presentation::HomePage::Home::Inviters
