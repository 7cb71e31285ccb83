#pragma once

// The reusable player widget: avatar, display name (a guest label and the id
// for a player without one), level, experience bar and score, with press
// events for the avatar and the name. Every piece is optional: a missing one is
// skipped. Names are shown as plain text (no markup) without characters
// outside the basic plane, so a player cannot style or break the widget.
//
//   view->Set(userId, displayName, avatarPartIds, 0.5f, level, score);
//   avatarClick_ = view->onAvatarViewClick.AddListener([this] { OpenShop(); });
//
// The avatar picture itself is the avatar table's business; this widget keeps
// the part-id text it was given. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::Avatars {

class AvatarService;
class UserAvatarView;

class UserInfoView : public Platform::Engine::Component {
public:
    struct DisplayNameView {
        Platform::UI::Text* displayNameText = nullptr;
        Platform::UI::Text* guestLabelText = nullptr;
        Platform::UI::Text* guestValueText = nullptr;
        void Set(std::int64_t userId, const std::optional<std::string>& displayName);
        // The shown name, or the guest label and id; none without a guest value text.
        std::optional<std::string> text() const;
    };

    Platform::UI::Image* avatarImage = nullptr;
    UserAvatarView* avatarView = nullptr;  // the picture of the avatar text
    Platform::UI::Button* avatarViewButton = nullptr;
    Platform::Engine::GameObject* avatarViewContainer = nullptr;
    Platform::UI::Button* displayNameButton = nullptr;
    DisplayNameView displayNameView;
    Platform::UI::Image* experienceBar = nullptr;  // a filled image, amount 0..1
    Platform::UI::Text* levelText = nullptr;
    Platform::Engine::GameObject* levelTextContainer = nullptr;
    Platform::UI::Text* scoreText = nullptr;
    Platform::Engine::GameObject* scoreTextContainer = nullptr;

    Platform::Engine::Event<> onAvatarViewClick;
    Platform::Engine::Event<> onDisplayNameClick;

    void Set(std::int64_t userId, const std::optional<std::string>& displayName,
             const std::optional<std::string>& avatarPartIds, float normalizedExperience, std::int32_t level,
             std::int32_t score);

    // Lets the avatar view show pictures from the avatar table.
    void InjectServices(const AvatarService& avatarService);

    const std::string& avatar() const { return avatar_; }
    void avatar(const std::optional<std::string>& value);
    void avatarVisibility(bool value);
    float experience() const;
    void experience(float value);
    void experienceVisibility(bool value);
    void level(const std::string& value);
    void levelVisibility(bool value);
    void score(const std::string& value);
    void scoreVisibility(bool value);

    // The look of a built widget: a list row (avatar, name, level), the same
    // row on the header strip (names in the header's text colours), or a match
    // header (avatar above name, level and points, on the header strip too).
    enum class Layout { Row, Panel, Header, HeaderRow };
    // Adds the widget to `object` with its pieces built below it.
    static UserInfoView* Build(Platform::Engine::GameObject* object, Layout layout);

protected:
    void Awake() override;
    template <class V>
    static V* BuildAs(Platform::Engine::GameObject* object, Layout layout);

private:
    std::string avatar_;
    Platform::Engine::Subscription avatarClick_;
    Platform::Engine::Subscription nameClick_;
};

}  // namespace Palquin::Presentation::Avatars
