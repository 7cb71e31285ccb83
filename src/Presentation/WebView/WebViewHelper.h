#pragma once

// The app's one in-app web view, kept for the whole run: it sets the native view
// up on first use, lays it over a screen rectangle, loads addresses (only those
// WebAddress lets through), controls its visibility and pausing, and re-raises
// the native callbacks as events.
//
//   WebViewHelper::instance()->Resize(page->rectTransform());
//   WebViewHelper::instance()->LoadUrl(message.pageAddress);
//   helper->onPageFinished.Subscribe([](const std::string& url) { ... });
//
// Once a page has finished loading, the links it opens may go only to web
// addresses matching `allowedSubHyperLinks`. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Core/Logs/LoggerWrapper.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/WebView/WebViewObject.h"
#include "Presentation/WebView/WebAddress.h"

namespace Palquin::Platform::Engine {
class RectTransform;
}

namespace Palquin::Presentation::WebView {

// The platform web view client's error codes.
enum class WebPageReceivedError : std::int32_t {
    ERROR_UNKNOWN = -1,
    ERROR_HOST_LOOKUP = -2,
    ERROR_UNSUPPORTED_AUTH_SCHEME = -3,
    ERROR_AUTHENTICATION = -4,
    ERROR_PROXY_AUTHENTICATION = -5,
    ERROR_CONNECT = -6,
    ERROR_IO = -7,
    ERROR_TIMEOUT = -8,
    ERROR_REDIRECT_LOOP = -9,
    ERROR_UNSUPPORTED_SCHEME = -10,
    ERROR_FAILED_SSL_HANDSHAKE = -11,
    ERROR_BAD_URL = -12,
    ERROR_FILE = -13,
    ERROR_FILE_NOT_FOUND = -14,
    ERROR_TOO_MANY_REQUESTS = -15,
    ERROR_UNSAFE_RESOURCE = -16,
};
const char* ToString(WebPageReceivedError error);

struct ReceivedError {
    WebPageReceivedError code = WebPageReceivedError::ERROR_UNKNOWN;
    std::string description;
    std::string failingUrl;
};
// "code\tdescription\tfailing url"; the description runs from the first tab to the last.
ReceivedError ParseReceivedError(const std::string& message);

class WebViewHelper : public Platform::Engine::Component {
public:
    bool supportsZoom = false;
    bool transparent = false;
    bool pauseWhenHide = true;
    std::string allowedSubHyperLinks;
    bool disableHtmlCaching = true;
    bool initialScrollBarVisibilty = false;
    bool verboseLogging = true;
    // The packaged pages a non-web address may name.
    WebAddress::LocalPages localPages;
    // The local time in 100-nanosecond ticks; replaceable for tests.
    std::function<std::int64_t()> clockTicks;

    Platform::Engine::Event<bool, const std::string&> onPagePreloaded;
    Platform::Engine::Event<const std::string&> onJavaScript;
    Platform::Engine::Event<WebPageReceivedError, const std::string&, const std::string&> onReceivedError;
    Platform::Engine::Event<const std::string&> onReceivedHttpError;
    Platform::Engine::Event<const std::string&> onPageStarted;
    Platform::Engine::Event<const std::string&> onPageHooked;
    Platform::Engine::Event<const std::string&> onPageFinished;

    static WebViewHelper* instance() { return instance_.Get(); }

    bool visible() const;
    void visible(bool value);
    bool paused() const { return paused_; }
    int progress() const;
    void Pause();
    void Resume();
    void SetScrollbarsVisibility(bool value);
    bool SetUrlPattern(const std::string& allowPattern, const std::string& denyPattern, const std::string& hookPattern);
    void Resize(const Platform::Engine::RectTransform& target);
    // False (and onPagePreloaded(false, why)) when the address is refused.
    bool LoadUrl(const std::string& url);

    Platform::WebView::WebViewObject* webViewObject() const { return _webViewObject; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetUp();
    const Core::Logs::LoggerWrapper& Log();
    std::int64_t Ticks() const;
    std::string Now() const;

    Platform::WebView::WebViewObject* _webViewObject = nullptr;
    bool _webViewInitialized = false;
    std::unique_ptr<Core::Logs::LoggerWrapper> _log;
    bool paused_ = false;
    static Platform::Engine::Weak<WebViewHelper> instance_;
};

}  // namespace Palquin::Presentation::WebView
