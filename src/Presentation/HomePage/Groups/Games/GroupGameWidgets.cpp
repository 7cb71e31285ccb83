#include "Presentation/HomePage/Groups/Games/GroupGameWidgets.h"

#include <fmt/format.h>

#include "Core/Attributes/DisplayNameAttribute.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/LayoutGroup.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Header/Header.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Groups::Games::Widgets {

using Platform::Engine::GameObject;
using namespace Theme;

Look MakeLook(const std::string& name, Platform::UI::Color color) { return {Platform::UI::Sprite::Create(name), color}; }

void Apply(Platform::UI::Image& image, const Look& look) {
    image.sprite = look.sprite;
    image.color = look.color;
}

GameObject* MakeRowList(GameObject* parent, const std::string& name) {
    auto* scroll = GameObject::Create(name, parent);
    Stretch(*scroll);
    scroll->AddComponent<Platform::UI::Mask>()->showMaskGraphic = false;
    auto* rect = scroll->AddComponent<Platform::UI::ScrollRect>();
    rect->horizontal = false;
    auto* content = GameObject::Create("Content", scroll);
    auto& c = content->rectTransform();
    c.anchorMin = {0, 1};
    c.anchorMax = {1, 1};
    c.pivot = {0.5f, 1};
    c.sizeDelta = {0, 0};
    auto* layout = content->AddComponent<Platform::UI::VerticalLayoutGroup>();
    layout->spacing = Spacing::small;
    layout->childControlHeight = true;
    layout->childForceExpandHeight = false;
    content->AddComponent<Platform::UI::ContentSizeFitter>()->verticalFit =
        Platform::UI::ContentSizeFitter::FitMode::PreferredSize;
    rect->content = content;
    return content;
}

GameObject* MakeRowArea(GameObject* parent, float top, float bottom) {
    auto* rows = GameObject::Create("Rows", parent);
    PlaceBetween(*rows, top, bottom);
    rows->rectTransform().sizeDelta.x = -2 * Spacing::page;
    return MakeRowList(rows, "Scroll");
}

GameObject* MakeRowCard(const std::string& name, GameObject* content, float height) {
    auto* row = MakeCard(name, content, CardStyle{Palette::surface, Radius::small, Spacing::small});
    row->rectTransform().sizeDelta = {0, height};
    row->AddComponent<Platform::UI::LayoutElement>()->preferredHeightValue = height;
    auto* button = row->AddComponent<Platform::UI::Button>();
    button->SetTargetGraphic(row->GetComponent<Platform::UI::Image>());
    return row;
}

MemberRow MakeMemberRow(const std::string& name, GameObject* content, float roleX, float volunteerX) {
    MemberRow parts;
    auto* row = MakeRowCard(name, content, Size::rowHeight);
    parts.row = row;
    parts.button = row->GetComponent<Platform::UI::Button>();
    parts.background = row->GetComponent<Platform::UI::Image>();
    auto* tag = MakeLabel("CurrentUserTag", row, "خودت", FontSize::caption, Palette::textMuted);
    tag->gameObject()->SetActive(false);
    parts.currentUserTag = tag->gameObject();
    auto* rank = MakeLabel("Rank", row, "", FontSize::body, Palette::textMuted, Platform::UI::TextAlignment::Center);
    auto& rr = rank->gameObject()->rectTransform();
    rr.anchorMin = {1, 0};
    rr.anchorMax = {1, 1};
    rr.pivot = {1, 0.5f};
    rr.sizeDelta = {80, 0};
    rr.anchoredPosition = {0, 0};
    parts.rankText = rank;
    // Between the rank on the right and the marks on the left; the widget lays out by its size.
    auto* info = GameObject::Create("User", row);
    PlaceAt(*info, {130, 0}, {560, Size::rowHeight - Spacing::small});
    parts.userInfoView = Avatars::UserInfoView::Build(info, Avatars::UserInfoView::Layout::Row);
    auto* role = MakeLabel("GroupRole", row, "", FontSize::caption, Palette::textMuted, Platform::UI::TextAlignment::Center);
    PlaceAt(*role->gameObject(), {roleX, 0}, {140, 60});
    parts.groupRoleText = role;
    auto* volunteer = MakePanel("IsVolunteer", row, Palette::success, Radius::pill);
    PlaceAt(*volunteer, {volunteerX, 0}, {40, 40});
    parts.isVolunteerImage = volunteer->GetComponent<Platform::UI::Image>();
    parts.isVolunteerSprite = MakeLook("Volunteer", Palette::success);
    parts.isNotVolunteerSprite = MakeLook("NotVolunteer", Palette::divider);
    return parts;
}

void TakeWholeRowPress(GameObject* row) {
    for (auto* graphic : row->GetComponentsInChildren<Platform::UI::Graphic>(true))
        if (graphic->gameObject() != row) graphic->raycastTarget = false;
}

std::string RoleName(Domain::Enums::GroupRole role) {
    return std::string(Core::Attributes::GetDisplayName(role).value_or(""));
}

void PlayClick() {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
}

Platform::Engine::Subscription SubscribeHelpButton(std::function<void()> onClick) {
    auto* home = HomePageUI::instance();
    if (!home || !home->header()) return {};
    return home->header()->onHelpButtonClick.Subscribe(std::move(onClick));
}

void OpenHelpBalloon(const std::string& title, const std::string& message) {
    auto* home = HomePageUI::instance();
    if (home && home->header()) home->header()->OpenHelpBalloonBox(title, message);
}

void OpenRules(std::int32_t winning, std::int32_t tying, std::int32_t losing) {
    PlayClick();
    OpenHelpBalloon(Texts::Strings::GroupGameRulesTitle,
                    fmt::format(fmt::runtime(Texts::Strings::GroupGameRules), winning, tying, losing));
}

}  // namespace Palquin::Presentation::HomePage::Groups::Games::Widgets
