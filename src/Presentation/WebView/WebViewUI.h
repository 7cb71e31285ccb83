#pragma once

// A page that shows one address in the app's web view: a progress box while it
// loads, then the page (the app's music paused) or, when the page cannot be
// shown, the not-found alert. Closing hides the view and gives the music back.
//
//   webViewUI->Open(inboxPage, Trim(message.pageAddress), "خبر مورد نظر پیدا نشد!");
//
// Main thread only.

#include <optional>
#include <string>

#include "Core/Page/Page.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Presentation/WebView/WebViewHelper.h"

namespace Palquin::Core::Dialogs {
class DialogBox;
}
namespace Palquin::Platform::UI {
class Image;
class Text;
}

namespace Palquin::Presentation::WebView {

class WebViewUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(WebViewUI)
    static constexpr const char* progressBoxTemplate = "Progressbox";

    Platform::UI::Image* alertImage = nullptr;
    Platform::UI::Text* alertText = nullptr;

    void Open(Core::Page::IPage* parent, std::string url, std::string pageNotFoundMessage);
    using Page::Open;
    void OnOpen(bool initial) override;

    const std::string& url() const { return url_; }
    bool alertShown() const;
    bool progressBoxOpen() const { return _progressBox.Get() != nullptr; }

protected:
    void OnClose() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void FinishLoading();
    void ShowAlert(bool value);

    bool _eventListenersSubscribed = false;
    bool _isPageStarted = false;
    bool decided_ = false;
    bool closingProgress_ = false;
    std::string _pageNotFoundMessage;
    Platform::Engine::Weak<Core::Dialogs::DialogBox> _progressBox;
    std::optional<WebPageReceivedError> _receivedError;
    std::string url_;
    Platform::Engine::Subscription started_, finished_, error_, preloaded_, progressClosed_;
};

}  // namespace Palquin::Presentation::WebView
