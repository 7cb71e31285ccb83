#pragma once

// The page before each question of a turn: the round's category on a card,
// the three question lights and a tap to go on. Before the first question the
// tap first closes the clouds. The end of the wait is reported once through
// `onHide(forciblyClosed)`; the turn's time-up ends it by force. The page stays
// open under the question page and is armed again by the next Show.
//
//   getReady->Link({.cloudUI = cloud});   // the clouds lie in front: built after the page
//   getReady->Show(gameStatusUI, category, {true, false}, [this](bool forced) { ... });
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Core/Page/Page.h"
#include "Domain/Enums/Category.h"
#include "Platform/Engine/Messages.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Sprite.h"
#include "Presentation/WebSocket/HubPages.h"

namespace Palquin::Platform::UI {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::Cloud {
class CloudUI;
}
namespace Palquin::Presentation::HomePage::Home::SelectGameCategory {
class CategoryCard;
}

namespace Palquin::Presentation::HomePage::Home::GetReady {

class QuestionIndicator;

enum class GetReadyStatus : std::int32_t { None = 0, Waiting = 1, Closing = 2 };

class GetReadyUI : public Core::Page::Page, public WebSocket::IForceClosablePage {
public:
    PALQUIN_PAGE_NAME(GetReadyUI)
    SelectGameCategory::CategoryCard* categoryCard = nullptr;
    Platform::UI::Button* clickButton = nullptr;
    Platform::UI::CanvasGroup* foregroundCanvasGroup = nullptr;
    QuestionIndicator* questionIndicator = nullptr;
    Platform::UI::Text* readyText = nullptr;
    Platform::UI::Image* backgroundImage = nullptr;
    std::vector<Platform::UI::SpritePtr> backgroundsSprites;

    // The clouds the first question's tap closes, built after the page (they lie in
    // front) and passed through Link; without them the tap goes on at once.
    struct Links {
        Platform::Engine::Weak<Cloud::CloudUI> cloudUI{};
    };
    void Link(Links links) { links_ = std::move(links); }
    const Links& links() const { return links_; }

    // A turn-based match.
    void Show(Core::Page::IPage* parent, const Domain::Enums::Category& category,
              const std::vector<bool>& previousResults, std::function<void(bool)> onHide);
    // A group match: no lights.
    void Show(Core::Page::IPage* parent, bool isFirst, const Domain::Enums::Category& category,
              std::function<void(bool)> onHide);
    void SetGetReadyStatus();
    void Hide();
    void OnAnimationEvent_End();
    void OnPointerClick();

    GetReadyStatus getReadyStatus() const { return status_; }
    void getReadyStatus(GetReadyStatus value) { status_ = value; }

    // The time-up's side.
    bool isOpen() const override { return Page::isOpen(); }
    bool isHead() const override { return Page::isHead(); }
    void ForceClose() override;

    void OnOpen(bool initial) override;
    static void DeclareMessages(Platform::Engine::MessageTable& t);
    static GetReadyUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;
    void CloseQuery() override;
    void OnClose() override;

private:
    void Arm(Core::Page::IPage* parent, bool isFirst, const Domain::Enums::Category& category,
             std::function<void(bool)> onHide);

    Links links_;
    bool _forciblyClosed = false;
    std::function<void(bool)> _onHide;
    bool _isFirst = false;
    GetReadyStatus status_ = GetReadyStatus::None;
    Platform::Engine::Subscription click_;
};

}  // namespace Palquin::Presentation::HomePage::Home::GetReady
