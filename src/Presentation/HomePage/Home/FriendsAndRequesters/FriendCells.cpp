/*
 * Assembles the row templates in code and fills the cells made from them. Each MakeTemplate wraps
 * a factory in which BuildRow lays out the card, player view and online mark shared by both cell
 * types, after which the factory adds that type's own buttons. When a row is bound, Set hands the
 * player to ShowUser and connects the buttons through Rebind, whose listeners look up the cell's
 * callbacks only at the moment of the press.
 */
#include "Presentation/HomePage/Home/FriendsAndRequesters/FriendCells.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters {

using namespace Theme;
using Platform::Engine::GameObject;

// The flag is set before the null check, so the first call counts even when there is no view to
// inject. userInfoView therefore has to be in place before that call, as BuildRow leaves it.
void OnlineUserCell::Inject(const Parts& container) {
    if (_injected) return;
    _injected = true;
    if (userInfoView) container.Inject(*userInfoView);
}

// The player view and the online mark are checked separately, so a cell built without one of them
// still updates the other.
void OnlineUserCell::ShowUser(const std::optional<std::string>& avatar, const std::optional<std::string>& displayName,
                              std::int64_t id, bool isUserOnline, std::int32_t level, std::int32_t score) {
    if (userInfoView) userInfoView->Set(id, displayName, avatar, 0, level, score);
    if (isUserOnlineImage) {
        isUserOnlineImage->sprite = isUserOnline ? onlineSprite : offlineSprite;
        // The mark's colour carries the state until pictures are packaged.
        isUserOnlineImage->color = isUserOnline ? Palette::success : Palette::divider;
    }
}

// Keeps the address of the callback rather than a copy, so a callback assigned after this call is
// still the one a press runs. The address must stay valid as long as the listener does; both cell
// types meet this by passing members of the cell itself.
void OnlineUserCell::Rebind(Platform::UI::Button* button, Platform::Engine::Subscription& slot,
                            std::function<void(OnlineUserCell*)>* handler) {
    if (!button) return;
    // Clearing comes before adding. Without it a cell reused for a second row would raise its
    // callback twice for one press.
    button->onClick.Clear();
    slot = button->onClick.AddListener([this, handler] {
        // An empty callback makes the press do nothing instead of throwing std::bad_function_call.
        if (*handler) (*handler)(this);
    });
}

void MyFriendItemView::Set(const std::optional<std::string>& avatar, const std::optional<std::string>& displayName,
                           std::int64_t id, bool isUserOnline, std::int32_t level, std::int32_t score,
                           const std::optional<Services::Models::Startup::GroupModel>&) {
    ShowUser(avatar, displayName, id, isUserOnline, level, score);
    // The whole card acts as the select button, while the remove button sits on top of it with a
    // callback and a subscription slot of its own.
    Rebind(select, selectClick_, &onClick);
    Rebind(delete_, deleteClick_, &onDelete);
}

void FriendlyGameRequestsItemView::Set(const std::optional<std::string>& avatar,
                                       const std::optional<std::string>& displayName, std::int64_t id,
                                       bool isUserOnline, std::int32_t level, std::int32_t score,
                                       const std::optional<Services::Models::Startup::GroupModel>&) {
    ShowUser(avatar, displayName, id, isUserOnline, level, score);
    Rebind(selectButton, selectClick_, &onClick);
    Rebind(acceptButton, acceptClick_, &onAccept);
    Rebind(rejectButton, rejectClick_, &onReject);
}

namespace {

// BuildList in FriendLists.cpp gives the lists a cellSize of 130 as a separate literal, so the two
// values have to change together.
constexpr float rowHeight = 130;
const ButtonStyle rowButton{Palette::secondary, Palette::onSecondary, FontSize::caption, 150, 84, Radius::pill};
const ButtonStyle rowAction{Palette::primary, Palette::onPrimary, FontSize::caption, 150, 84, Radius::pill};

// What BuildRow hands back to the factories: the object to return from the template, the button
// covering the card, and the card that further buttons are placed on.
struct RowParts {
    GameObject* root = nullptr;
    Platform::UI::Button* press = nullptr;
    GameObject* card = nullptr;
};

// A card across the row that is also its press, the player in the middle, the
// online mark at the right edge.
template <class Cell>
RowParts BuildRow(GameObject* parent, const char* name, Cell*& cell) {
    RowParts parts;
    // Created inactive and left so on return; the factory switches the row on once its remaining
    // buttons are wired.
    parts.root = GameObject::Create(name, parent, /*active=*/false);
    parts.root->rectTransform().sizeDelta = {Size::designWidth, rowHeight};
    parts.root->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = rowHeight;
    parts.card = MakeCard("Card", parts.root, Styles::listRow.card);
    Stretch(*parts.card, Spacing::tiny);
    parts.press = parts.card->AddComponent<Platform::UI::Button>();
    // The button shares an object with the card's image and uses it as its target graphic, so the
    // card itself is what shows the press.
    parts.press->SetTargetGraphic(parts.card->GetComponent<Platform::UI::Image>());
    cell = parts.root->AddComponent<Cell>();

    auto* mark = MakePanel("Online", parts.card, Palette::divider, Radius::pill);
    // Offsets are from the card's centre. The mark is 28 wide at 470 and so covers 456 to 484,
    // just clear of the player view, which ends at 450.
    PlaceAt(*mark, {470, 0}, {28, 28});
    cell->isUserOnlineImage = mark->GetComponent<Platform::UI::Image>();
    cell->onlineSprite = Platform::UI::Sprite::Create("Online", {28, 28});
    cell->offlineSprite = Platform::UI::Sprite::Create("Offline", {28, 28});

    auto* user = GameObject::Create("UserInfo", parts.card);
    // 560 wide around 170 gives -110 to 450, leaving the left part of the card for the buttons.
    // The height is 130 - 10 = 120.
    PlaceAt(*user, {170, 0}, {560, rowHeight - 10});
    cell->userInfoView = Avatars::UserInfoView::Build(user, Avatars::UserInfoView::Layout::Row);
    // The row is one touch: the name and avatar inside it do not take taps of their own.
    for (auto* graphic : user->GetComponentsInChildren<Platform::UI::Graphic>(true)) graphic->raycastTarget = false;
    return parts;
}

// A small button at `x` from the card's centre.
Platform::UI::Button* RowButton(GameObject* card, const char* name, const char* caption, float x,
                                const ButtonStyle& style) {
    // Position and size belong to a holder object, for example "DeletePlace", and the button is
    // made inside it.
    auto* holder = GameObject::Create(std::string(name) + "Place", card);
    PlaceAt(*holder, {x, 0}, {style.width, style.height});
    return MakeButton(name, holder, caption, style);
}

}  // namespace

Platform::UI::Template MyFriendItemView::MakeTemplate() {
    return Platform::UI::Template("MyFriendItemView", [](GameObject* parent) {
        // BuildRow takes this pointer by reference and points it at the component it adds, so it
        // can be used straight after that call.
        MyFriendItemView* cell = nullptr;
        auto parts = BuildRow(parent, "MyFriendItemView", cell);
        cell->select = parts.press;
        cell->delete_ = RowButton(parts.card, "Delete", "حذف", -390, rowButton);
        parts.root->SetActive(true);
        return parts.root;
    });
}

Platform::UI::Template FriendlyGameRequestsItemView::MakeTemplate() {
    return Platform::UI::Template("FriendlyGameRequestsItemView", [](GameObject* parent) {
        FriendlyGameRequestsItemView* cell = nullptr;
        auto parts = BuildRow(parent, "FriendlyGameRequestsItemView", cell);
        cell->selectButton = parts.press;
        // With a width of 150, accept covers -305 to -155 and reject -475 to -325. That leaves 20
        // between them and 45 before the player view at -110.
        cell->acceptButton = RowButton(parts.card, "Accept", "قبول", -230, rowAction);
        cell->rejectButton = RowButton(parts.card, "Reject", "رد", -400, rowButton);
        parts.root->SetActive(true);
        return parts.root;
    });
}

}  // namespace Palquin::Presentation::HomePage::Home::FriendsAndRequesters
