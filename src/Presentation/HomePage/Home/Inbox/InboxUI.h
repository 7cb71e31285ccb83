#pragma once

// The operator's messages to the player: announcements and private messages,
// each with its title, its whole text (the row grows with it), how long ago it
// came and, for a message carrying a link (to a packaged page or an https
// address), a see-more mark; a tap on it shows the linked page in the web view
// over the inbox. The game menu's inbox button fetches the messages and opens
// this page with them.
//
//   inbox->Open(gameMenu, messages);
//
// A row's height is measured once per distinct text with one hidden text and
// then read from the cache. Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Core/Page/Page.h"
#include "Core/Utils/DateTime.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Math.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/Template.h"
#include "Services/Models/Inbox/InboxServiceModels.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Presentation::WebView {
class WebViewUI;
}

namespace Palquin::Presentation::HomePage::Home::Inbox {

struct InboxScrollMessageModel {
    Core::Utils::DateTime createdDate{};
    std::string description;
    std::string pageUrl;
    std::string title;
    bool isPublic = false;
};

struct InboxScrollMessageViewStyle {
    bool isPublic = false;
    Platform::UI::SpritePtr messageTypeImageSprite;
    Platform::Engine::Color messageTypeImageColor;
};

class InboxScrollMessageView : public Platform::UI::ScrollerCellView {
public:
    Platform::UI::Button* button = nullptr;
    Platform::UI::Text* titleText = nullptr;
    Platform::UI::Text* descriptionText = nullptr;
    Platform::UI::Text* createDateText = nullptr;
    Platform::Engine::GameObject* seeMoreText = nullptr;
    Platform::UI::Image* messageTypeImage = nullptr;
    std::map<bool, InboxScrollMessageViewStyle> styles;  // by isPublic
    float minHeight = 100;

    void SetModel(const InboxScrollMessageModel& model, std::function<void()> onClick);

    static Platform::UI::Template MakeTemplate();

protected:
    void Awake() override;

private:
    std::function<void()> action_;
    Platform::Engine::Subscription click_;
};

class InboxScrollController : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    Platform::UI::Scroller* scroller = nullptr;
    Platform::UI::Template cellViewTemplate;
    std::vector<InboxScrollMessageModel> data;
    Platform::Engine::Event<const InboxScrollMessageModel&> onViewClick;

    void ReloadData(const std::vector<Services::Models::Inbox::InboxServiceOutput>& messages);
    // Height of a message's row: measured once per text, never below the template's minimum.
    float HeightOf(const std::string& description);
    void ClearDynamicHeightCache() { dynamicHeights_.clear(); }

    int GetNumberOfCells(Platform::UI::Scroller&) override { return static_cast<int>(data.size()); }
    float GetCellViewSize(Platform::UI::Scroller&, int row) override;
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& list, int row, int) override;

    static InboxScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void OnDestroy() override;

private:
    void MeasureTemplate();

    std::map<std::string, float> dynamicHeights_;
    Platform::UI::Text* measure_ = nullptr;  // "[Dummy Message Text]", hidden between measures
    float templateTextHeight_ = 0, minHeight_ = 100, textWidth_ = 0;
};

class InboxUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(InboxUI)
    static constexpr const char* pageNotFoundText = "خبر مورد نظر پیدا نشد!";

    InboxScrollController* scroller = nullptr;
    WebView::WebViewUI* webViewUI = nullptr;

    void Open(Core::Page::IPage* parent, const std::vector<Services::Models::Inbox::InboxServiceOutput>& messages);
    using Page::Open;
    void ReloadScroller(const std::vector<Services::Models::Inbox::InboxServiceOutput>& messages);
    void Show();
    void Hide();
    void OnOpen(bool initial) override;

    // Whether a message's page opens in the web view: a packaged page by its name, or
    // an address from the server only when it is https.
    static bool OpensPage(const std::string& pageUrl);

    static InboxUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void OnClose() override;

private:
    void Scroller_OnViewClick(const InboxScrollMessageModel& model);
    Platform::Engine::Subscription click_;
};

}  // namespace Palquin::Presentation::HomePage::Home::Inbox
