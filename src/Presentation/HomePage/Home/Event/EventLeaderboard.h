#pragma once

// The event's leaderboard dialog, for the whole event or one mission category:
// the first three on a podium (gold, silver, bronze) with their avatars, the
// other rows in a recycled list, and the player's own row apart.
//
//   auto* box = DialogBoxManager::Get<EventLeaderboard>(EventLeaderboard::templateName);
//   EventLeaderboard::InjectParts(*box, parts);   // the view and the list take the avatars
//   box->GetComponent<EventLeaderboardView>()->Setup(output);
//   box->Open();
//
// Rows ranked 0 or below are shown nowhere; two rows of one podium place leave
// the later one. Main thread only; owned by the dialog manager.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/Dialogs/DialogBox.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/Template.h"
#include "Services/Models/GameEvents/GameEventsServiceModels.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Core::Dialogs {
class DialogBoxManager;
}
namespace Palquin::Presentation::Avatars {
class AvatarService;
}

namespace Palquin::Presentation::HomePage::Home::Event {

// One row: avatar, name, score and rank, each optional.
class EventLeaderboardItem : public Platform::Engine::Component {
public:
    Platform::UI::Image* avatar = nullptr;
    Platform::UI::Text* username = nullptr;
    Platform::UI::Text* score = nullptr;
    Platform::UI::Text* rank = nullptr;
    void SetData(const Platform::UI::SpritePtr& avatarSprite, const std::optional<std::string>& name,
                 std::int64_t scoreValue, std::int32_t rankValue);
};

class EventLeaderboardItemCellView : public Platform::UI::ScrollerCellView {
public:
    void SetData(const Platform::UI::SpritePtr& avatarSprite, const std::optional<std::string>& name,
                 std::int64_t scoreValue, std::int32_t rankValue);
    EventLeaderboardItem* item() const { return item_; }

protected:
    void Awake() override;

private:
    EventLeaderboardItem* item_ = nullptr;
};

// The list's delegate: one cell of `_cellSize` per row below the podium.
class EventLeaderboardScrollController : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    struct RowData {
        std::int32_t rank = 0;
        std::optional<std::string> displayName;
        std::optional<std::string> avatar;
        std::int64_t score = 0;
    };
    Platform::UI::Scroller* scroller = nullptr;
    Platform::UI::Template cellTemplate;  // an EventLeaderboardItemCellView
    float _cellSize = 100;

    void InjectServices(Avatars::AvatarService& avatarService) { avatarService_ = &avatarService; }
    void SetData(std::vector<RowData> rows);
    const std::vector<RowData>& rows() const { return rows_; }

    int GetNumberOfCells(Platform::UI::Scroller&) override { return static_cast<int>(rows_.size()); }
    float GetCellViewSize(Platform::UI::Scroller&, int) override { return _cellSize; }
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& list, int dataIndex, int) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<RowData> rows_;
    Avatars::AvatarService* avatarService_ = nullptr;
};

class EventLeaderboardView;

class EventLeaderboard : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "EventLeaderboard";
    struct RowData {
        std::int32_t rank = 0;
        std::optional<std::string> displayName;
        std::int64_t score = 0;
    };

    Platform::UI::Button* closeBtn = nullptr;
    Platform::UI::Image *goldAvatar = nullptr, *silverAvatar = nullptr, *bronzeAvatar = nullptr;
    Platform::UI::Text *goldUsername = nullptr, *silverUsername = nullptr, *bronzeUsername = nullptr;
    Platform::UI::Text *goldScore = nullptr, *silverScore = nullptr, *bronzeScore = nullptr;

    void Setup(const std::vector<RowData>& rows);
    void SetTopRankAvatar(std::int32_t rank, const Platform::UI::SpritePtr& sprite);
    void OnClose() { Close(); }
    // The back key closes it, as its close button does.
    void Escape() override { Close(); }

    // The injector of the dialog's parts, made by the page that opens it.
    using Parts = Platform::DI::PartInjector<EventLeaderboardView, EventLeaderboardScrollController>;
    // Injects the view and the lists of `box`.
    static void InjectParts(EventLeaderboard& box, const Parts& parts);
    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;

private:
    Platform::Engine::Subscription close_;
};

// Fills the dialog on its object from a leaderboard reply.
class EventLeaderboardView : public Platform::Engine::Component {
public:
    EventLeaderboard* leaderboard = nullptr;
    Platform::Engine::GameObject* currentPlayerRow = nullptr;  // carries an EventLeaderboardItem

    void InjectServices(Avatars::AvatarService& avatarService) { avatarService_ = &avatarService; }
    void Setup(const Services::Models::GameEvents::GetLeaderboardServiceOutput& output);
    // None without the avatar table or for an empty text.
    Platform::UI::SpritePtr AvatarSprite(const std::optional<std::string>& partIds) const;

private:
    Avatars::AvatarService* avatarService_ = nullptr;
};

}  // namespace Palquin::Presentation::HomePage::Home::Event
