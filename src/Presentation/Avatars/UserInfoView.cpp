#include "Presentation/Avatars/UserInfoView.h"

#include "Presentation/Avatars/GameStatusAvatarView.h"
#include "Presentation/Avatars/UserAvatarView.h"
#include "Presentation/Theme/Sprites.h"

#include "Core/Utils/StringUtils.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::Avatars {

namespace {

void Show(Platform::Engine::GameObject* object, bool value) {
    if (object) object->SetActive(value);
}

void PlainText(Platform::UI::Text* text, const std::string& value) {
    if (!text) return;
    text->SetRichText(false);
    text->SetText(value);
}

}  // namespace

void UserInfoView::DisplayNameView::Set(std::int64_t userId, const std::optional<std::string>& displayName) {
    const bool empty = !displayName || displayName->empty();
    if (displayNameText) {
        displayNameText->gameObject()->SetActive(!empty);
        PlainText(displayNameText, Core::Utils::StringUtils::StripSurrogatePairs(displayName).value_or(""));
    }
    if (guestValueText) {
        guestValueText->gameObject()->SetActive(empty);
        PlainText(guestValueText, std::to_string(userId));
    }
    if (guestLabelText) guestLabelText->gameObject()->SetActive(empty);
}

std::optional<std::string> UserInfoView::DisplayNameView::text() const {
    if (displayNameText && displayNameText->gameObject()->activeSelf()) return displayNameText->text();
    if (!guestValueText) return std::nullopt;
    return (guestLabelText ? guestLabelText->text() : std::string()) + guestValueText->text();
}

void UserInfoView::Awake() {
    // Built views connect once their references are set; a second call changes nothing.
    if (avatarViewButton && !avatarClick_.IsActive()) avatarClick_ = avatarViewButton->onClick.AddListener([this] { onAvatarViewClick.Invoke(); });
    if (displayNameButton && !nameClick_.IsActive()) nameClick_ = displayNameButton->onClick.AddListener([this] { onDisplayNameClick.Invoke(); });
}

void UserInfoView::Set(std::int64_t userId, const std::optional<std::string>& displayName,
                       const std::optional<std::string>& avatarPartIds, float normalizedExperience,
                       std::int32_t level, std::int32_t score) {
    displayNameView.Set(userId, displayName);
    experience(normalizedExperience);
    this->level(std::to_string(level));
    this->score(std::to_string(score));
    avatar(avatarPartIds);
}

void UserInfoView::InjectServices(const AvatarService& avatarService) {
    if (avatarView) avatarView->InjectServices(avatarService);
}

void UserInfoView::avatar(const std::optional<std::string>& value) {
    avatar_ = value.value_or("");
    if (avatarView) avatarView->Set(value);
    avatarVisibility(true);
}

void UserInfoView::avatarVisibility(bool value) { Show(avatarViewContainer, value); }

float UserInfoView::experience() const { return experienceBar ? experienceBar->fillAmount() : -1.0f; }

void UserInfoView::experience(float value) {
    if (!experienceBar) return;
    experienceBar->SetFillAmount(value);
    experienceVisibility(true);
}

void UserInfoView::experienceVisibility(bool value) {
    if (experienceBar) experienceBar->gameObject()->SetActive(value);
}

void UserInfoView::level(const std::string& value) {
    if (!levelText) return;
    levelText->SetText(value);
    levelVisibility(true);
}

void UserInfoView::levelVisibility(bool value) { Show(levelTextContainer, value); }

void UserInfoView::score(const std::string& value) {
    if (!scoreText) return;
    scoreText->SetText(value);
    scoreVisibility(true);
}

void UserInfoView::scoreVisibility(bool value) { Show(scoreTextContainer, value); }

}  // namespace Palquin::Presentation::Avatars


namespace Palquin::Presentation::Avatars {

using namespace Theme;

template <class V>
V* UserInfoView::BuildAs(Platform::Engine::GameObject* object, Layout layout) {
    // The pieces are made first and the widget last, so it wakes with its references set.
    const bool header = layout == Layout::Header;
    // Names read light on the dark header strip.
    const bool onHeader = header || layout == Layout::HeaderRow;
    const Color nameColor = onHeader ? Palette::onHeader : Palette::text;
    const Color mutedColor = onHeader ? Palette::onHeaderMuted : Palette::textMuted;
    const float avatarSize = header ? 200 : (layout == Layout::Panel ? Size::avatar : 110);
    const float width = object->rectTransform().sizeDelta.x;
    const Platform::UI::Vector2 avatarAt = header ? Platform::UI::Vector2{0, 60}
                                                  : Platform::UI::Vector2{width / 2 - avatarSize / 2, 0};

    auto* avatarContainer = MakePanel("Avatar", object, Palette::secondary, avatarSize / 2);
    PlaceAt(*avatarContainer, avatarAt, {avatarSize, avatarSize});
    auto* avatarPicture = avatarContainer->AddComponent<UserAvatarView>();
    // The picture over the round backdrop: the avatar table's art in its own colours.
    avatarPicture->Avatar = Sprites::MakePicture("Picture", avatarContainer, "Avatars/NotSupport");
    auto* avatarButton = avatarContainer->AddComponent<Platform::UI::Button>();
    avatarButton->SetTargetGraphic(avatarContainer->GetComponent<Platform::UI::Image>());

    auto* level = MakePanel("Level", object, Palette::accent, Radius::pill);
    PlaceAt(*level, {avatarAt.x - avatarSize * 0.35f, avatarAt.y - avatarSize * 0.38f}, {72, 52});
    auto* levelText = MakeLabel("Value", level, "", FontSize::caption, Palette::text,
                                Platform::UI::TextAlignment::Center);

    const float nameWidth = header ? 320 : width - avatarSize - 2 * Spacing::medium;
    const Platform::UI::Vector2 nameAt = header ? Platform::UI::Vector2{0, -70}
                                                : Platform::UI::Vector2{avatarAt.x - avatarSize / 2 - Spacing::medium -
                                                                            nameWidth / 2,
                                                                        layout == Layout::Panel ? 36.0f : 26.0f};
    auto* nameObject = GameObject::Create("DisplayName", object);
    PlaceAt(*nameObject, nameAt, {nameWidth, 64});
    // An invisible surface, so a tap on the name reaches its button.
    auto* nameSurface = nameObject->AddComponent<Platform::UI::Image>();
    nameSurface->color = Color::clear();
    auto* nameButton = nameObject->AddComponent<Platform::UI::Button>();
    nameButton->SetTargetGraphic(nameSurface);
    const auto align = header ? Platform::UI::TextAlignment::Center : Platform::UI::TextAlignment::Right;
    auto* nameText = MakeLabel("Name", nameObject, "", FontSize::body, nameColor, align);
    nameText->style.fontStyle = Platform::UI::FontStyleBold;
    auto* guestLabel = MakeLabel("GuestLabel", nameObject, "مهمان ", FontSize::body, mutedColor, align);
    auto* guestValue = MakeLabel("GuestValue", nameObject, "", FontSize::body, mutedColor,
                                 Platform::UI::TextAlignment::Left);
    guestLabel->gameObject()->SetActive(false);
    guestValue->gameObject()->SetActive(false);

    Platform::UI::Image* bar = nullptr;
    Platform::Engine::GameObject* scoreContainer = nullptr;
    Platform::UI::Text* scoreText = nullptr;
    if (layout == Layout::Panel) {
        auto* track = MakePanel("Experience", object, Palette::divider, Radius::pill);
        PlaceAt(*track, {nameAt.x, nameAt.y - 60}, {nameWidth, 20});
        auto* fill = MakePanel("Fill", track, Palette::success, Radius::pill);
        bar = fill->GetComponent<Platform::UI::Image>();
        bar->type = Platform::UI::Image::Type::Filled;
        bar->fillMethod = Platform::UI::Image::FillMethod::Horizontal;
        bar->fillOrigin = 1;  // fills from the right, as the text reads
        scoreContainer = GameObject::Create("Score", object);
        PlaceAt(*scoreContainer, {nameAt.x, nameAt.y - 110}, {nameWidth, 44});
        scoreText = MakeLabel("Value", scoreContainer, "", Styles::mutedText);
    }

    auto* view = object->AddComponent<V>();
    view->avatarView = avatarPicture;
    view->avatarViewButton = avatarButton;
    view->avatarViewContainer = avatarContainer;
    view->displayNameButton = nameButton;
    view->displayNameView = {nameText, guestLabel, guestValue};
    view->levelText = levelText;
    view->levelTextContainer = level;
    view->experienceBar = bar;
    view->scoreText = scoreText;
    view->scoreTextContainer = scoreContainer;
    view->Awake();
    return view;
}

template GameStatusAvatarView* UserInfoView::BuildAs<GameStatusAvatarView>(Platform::Engine::GameObject*, Layout);

UserInfoView* UserInfoView::Build(Platform::Engine::GameObject* object, Layout layout) {
    return BuildAs<UserInfoView>(object, layout);
}

}  // namespace Palquin::Presentation::Avatars
