#include "Presentation/HomePage/Home/Event/EventLeaderboard.h"

#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::Event {

using Platform::Engine::GameObject;
using Platform::UI::SpritePtr;
using namespace Theme;

// ---- rows

void EventLeaderboardItem::SetData(const SpritePtr& avatarSprite, const std::optional<std::string>& name,
                                   std::int64_t scoreValue, std::int32_t rankValue) {
    if (avatar && avatarSprite) avatar->sprite = avatarSprite;
    if (username) username->SetText(name.value_or(""));
    if (score) score->SetText(std::to_string(scoreValue));
    if (rank) rank->SetText(std::to_string(rankValue));
}

void EventLeaderboardItemCellView::Awake() { item_ = GetComponent<EventLeaderboardItem>(); }

void EventLeaderboardItemCellView::SetData(const SpritePtr& avatarSprite, const std::optional<std::string>& name,
                                           std::int64_t scoreValue, std::int32_t rankValue) {
    if (!item_) item_ = GetComponent<EventLeaderboardItem>();
    if (item_) item_->SetData(avatarSprite, name, scoreValue, rankValue);
}

// ---- the list

void EventLeaderboardScrollController::Start() {
    if (!scroller) scroller = GetComponent<Platform::UI::Scroller>();
    if (scroller) {
        scroller->SetDelegate(this);
        scroller->ReloadData(0);
    }
}

void EventLeaderboardScrollController::OnDestroy() {
    if (scroller && scroller->delegate() == this) scroller->SetDelegate(nullptr);
}

void EventLeaderboardScrollController::SetData(std::vector<RowData> rows) {
    rows_ = std::move(rows);
    if (scroller && scroller->delegate() == this) scroller->ReloadData(0);
}

Platform::UI::ScrollerCellView* EventLeaderboardScrollController::GetCellView(Platform::UI::Scroller& list,
                                                                              int dataIndex, int) {
    auto* cell = dynamic_cast<EventLeaderboardItemCellView*>(list.GetCellView(cellTemplate));
    if (!cell || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= rows_.size()) return cell;
    cell->gameObject()->SetName("EventLeaderboardItem-" + std::to_string(dataIndex));
    const auto& row = rows_[static_cast<std::size_t>(dataIndex)];
    SpritePtr sprite;
    if (avatarService_ && row.avatar && !row.avatar->empty())
        sprite = avatarService_->AvatarSprite(
            Avatars::AvatarService::PartId(Avatars::AvatarService::GetAvatarPartIds(row.avatar), 1000, 2000));
    cell->SetData(sprite, row.displayName, row.score, row.rank);
    return cell;
}

// ---- the dialog

void EventLeaderboard::OnCreate() {
    DialogBox::OnCreate();
    if (closeBtn)
        close_ = Platform::UI::ReplaceClickListeners(Platform::Engine::Weak<Platform::UI::Button>(closeBtn),
                                                     [this] { OnClose(); });
}

void EventLeaderboard::Setup(const std::vector<RowData>& rows) {
    for (const auto& row : rows) {
        Platform::UI::Text* name = nullptr;
        Platform::UI::Text* points = nullptr;
        if (row.rank == 1) name = goldUsername, points = goldScore;
        else if (row.rank == 2) name = silverUsername, points = silverScore;
        else if (row.rank == 3) name = bronzeUsername, points = bronzeScore;
        else continue;
        if (name) name->SetText(row.displayName.value_or(""));
        if (points) points->SetText(std::to_string(row.score));
    }
}

void EventLeaderboard::SetTopRankAvatar(std::int32_t rank, const SpritePtr& sprite) {
    if (!sprite) return;
    Platform::UI::Image* image = rank == 1 ? goldAvatar : rank == 2 ? silverAvatar : rank == 3 ? bronzeAvatar : nullptr;
    if (image) image->sprite = sprite;
}

void EventLeaderboard::InjectParts(EventLeaderboard& box, const Parts& parts) {
    if (auto* view = box.GetComponent<EventLeaderboardView>()) parts.Inject(*view);
    for (auto* list : box.GetComponentsInChildren<EventLeaderboardScrollController>(true)) parts.Inject(*list);
}

// ---- the view

SpritePtr EventLeaderboardView::AvatarSprite(const std::optional<std::string>& partIds) const {
    if (!avatarService_ || !partIds || partIds->empty()) return nullptr;
    return avatarService_->AvatarSprite(
        Avatars::AvatarService::PartId(Avatars::AvatarService::GetAvatarPartIds(partIds), 1000, 2000));
}

void EventLeaderboardView::Setup(const Services::Models::GameEvents::GetLeaderboardServiceOutput& output) {
    if (!leaderboard) leaderboard = GetComponent<EventLeaderboard>();
    std::vector<EventLeaderboard::RowData> podium;
    std::vector<EventLeaderboardScrollController::RowData> rest;
    const auto rows = output.rows.value_or(std::vector<Services::Models::GameEvents::EventLeaderboardRowServiceModel>{});
    for (const auto& row : rows) {
        if (row.rank < 4) podium.push_back({row.rank, row.displayName, row.score});
        else rest.push_back({row.rank, row.displayName, row.avatar, row.score});
    }
    if (leaderboard) {
        leaderboard->Setup(podium);
        for (const auto& row : rows)
            if (row.rank <= 3) leaderboard->SetTopRankAvatar(row.rank, AvatarSprite(row.avatar));
    }
    auto lists = GetComponentsInChildren<EventLeaderboardScrollController>(true);
    if (!lists.empty()) lists.front()->SetData(std::move(rest));
    if (!currentPlayerRow) return;
    if (!output.currentPlayer) {
        currentPlayerRow->SetActive(false);
        return;
    }
    currentPlayerRow->SetActive(true);
    if (auto* item = currentPlayerRow->GetComponent<EventLeaderboardItem>()) {
        const auto& me = *output.currentPlayer;
        item->SetData(AvatarSprite(me.avatar), me.displayName, me.score, me.rank);
    }
}

// ---- the template

namespace {

constexpr float kCell = 140;
constexpr float kFormHeight = 1600;
constexpr float kPodium = 420;

// A row's four parts across its width, right to left: rank, avatar, name, score.
EventLeaderboardItem* MakeItemParts(GameObject* row, float width) {
    auto* item = row->AddComponent<EventLeaderboardItem>();
    const float half = width / 2;
    item->rank = MakeLabel("Rank", row, "", FontSize::body, Palette::text, Platform::UI::TextAlignment::Center);
    PlaceAt(*item->rank->gameObject(), {half - Size::icon / 2 - Spacing::small, 0}, {Size::icon, FontSize::headline});
    auto* avatar = MakePanel("Avatar", row, Palette::secondary, Radius::pill);
    PlaceAt(*avatar, {half - Size::icon * 1.5f - Spacing::medium, 0}, {Size::icon, Size::icon});
    item->avatar = avatar->GetComponent<Platform::UI::Image>();
    item->username = MakeLabel("Username", row, "", Styles::bodyText);
    const float nameWidth = width - Size::icon * 2 - Size::buttonWidth / 3 - 3 * Spacing::medium;
    PlaceAt(*item->username->gameObject(), {half - Size::icon * 2 - 2 * Spacing::medium - nameWidth / 2, 0},
            {nameWidth, FontSize::headline});
    item->score = MakeLabel("Score", row, "", FontSize::body, Palette::primary, Platform::UI::TextAlignment::Left);
    PlaceAt(*item->score->gameObject(), {-half + Size::buttonWidth / 6 + Spacing::small, 0},
            {Size::buttonWidth / 3, FontSize::headline});
    return item;
}

GameObject* BuildCell(GameObject* parent) {
    const float width = Size::dialogWidth - 2 * Spacing::medium;
    auto* root = GameObject::Create("EventLeaderboardItem", parent, /*active=*/false);
    root->rectTransform().sizeDelta = {width, kCell};
    root->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = kCell;
    auto* card = MakePanel("Card", root, Palette::background, Radius::small);
    Stretch(*card, Spacing::tiny / 2);
    MakeItemParts(root, width);
    root->AddComponent<EventLeaderboardItemCellView>();
    root->SetActive(true);
    return root;
}

GameObject* BuildDialog(GameObject* parent) {
    auto frame = MakeDialogFrame(EventLeaderboard::templateName, parent, kFormHeight, "جدول امتیازات", 110);
    auto* box = frame.root->AddComponent<EventLeaderboard>();
    box->titleText = frame.title;
    box->form = frame.form;
    const float width = Size::dialogWidth - 2 * Spacing::medium;

    // The podium: second at the right, first in the middle and raised, third at the left.
    auto* podium = GameObject::Create("Podium", frame.form);
    PlaceTop(*podium, kPodium, 110);
    struct Place {
        const char* name;
        float x, lift;
        Color color;
        Platform::UI::Image** avatar;
        Platform::UI::Text** username;
        Platform::UI::Text** score;
    };
    const float step = width / 3;
    const Place places[] = {
        {"Gold", 0, Spacing::large, Palette::medalGold, &box->goldAvatar, &box->goldUsername, &box->goldScore},
        {"Silver", step, 0, Palette::medalSilver, &box->silverAvatar, &box->silverUsername, &box->silverScore},
        {"Bronze", -step, 0, Palette::medalBronze, &box->bronzeAvatar, &box->bronzeUsername, &box->bronzeScore},
    };
    for (const auto& p : places) {
        auto* place = GameObject::Create(p.name, podium);
        PlaceAt(*place, {p.x, p.lift / 2}, {step - Spacing::small, kPodium - Spacing::large + p.lift});
        auto* ring = MakePanel("Avatar", place, p.color, Radius::pill);
        PlaceAt(*ring, {0, Size::avatar / 2}, {Size::avatar, Size::avatar});
        *p.avatar = ring->GetComponent<Platform::UI::Image>();
        *p.username = MakeLabel("Username", place, "-", FontSize::caption, Palette::text, Platform::UI::TextAlignment::Center);
        PlaceAt(*(*p.username)->gameObject(), {0, -Spacing::medium}, {step - Spacing::small, FontSize::title});
        *p.score = MakeLabel("Score", place, "0", FontSize::caption, Palette::primary, Platform::UI::TextAlignment::Center);
        PlaceAt(*(*p.score)->gameObject(), {0, -Spacing::medium - FontSize::title}, {step - Spacing::small, FontSize::title});
    }

    // The other rows in a list, the player's own row under it.
    const float listTop = 110 + kPodium;
    const float bottom = Size::buttonHeight + 2 * Spacing::medium + kCell + Spacing::small;
    auto* listObject = GameObject::Create("List", frame.form);
    PlaceBetween(*listObject, listTop, bottom);
    listObject->rectTransform().sizeDelta.x = -2 * Spacing::medium;
    listObject->AddComponent<Platform::UI::Mask>()->showMaskGraphic = false;
    auto* scroller = listObject->AddComponent<Platform::UI::Scroller>();
    scroller->spacing = Spacing::tiny;
    auto* list = listObject->AddComponent<EventLeaderboardScrollController>();
    list->scroller = scroller;
    list->cellTemplate = Platform::UI::Template("EventLeaderboardItem", BuildCell);
    list->_cellSize = kCell;

    auto* mine = MakePanel("CurrentPlayer", frame.form, Palette::ownRow, Radius::small);
    auto& m = mine->rectTransform();
    m.anchorMin = {0.5f, 0};
    m.anchorMax = {0.5f, 0};
    m.pivot = {0.5f, 0};
    m.anchoredPosition = {0, Size::buttonHeight + 2 * Spacing::medium};
    m.sizeDelta = {width, kCell};
    MakeItemParts(mine, width);

    auto* view = frame.root->AddComponent<EventLeaderboardView>();
    view->leaderboard = box;
    view->currentPlayerRow = mine;
    box->closeBtn = MakeButtonFromBottom("Close", frame.form, "بستن", Styles::secondaryButton, Spacing::medium);
    return frame.root;
}

}  // namespace

void EventLeaderboard::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildDialog);
}

}  // namespace Palquin::Presentation::HomePage::Home::Event
