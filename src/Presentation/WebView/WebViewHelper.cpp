/*
 * Wraps one native web view in a component that registers itself as the shared instance when it
 * wakes. Configuration is put off until Resize or LoadUrl first needs it, and happens once.
 * LoadUrl has WebAddress check and prepare the address before the native view gets it; progress
 * then comes back through the callbacks wired in SetUp, which log and raise the matching event.
 * The native view pointer, the pause flag and the set-up flag are shared by these methods, and
 * most calls do nothing while there is no native view.
 */
#include "Presentation/WebView/WebViewHelper.h"

#include <chrono>
#include <cmath>

#include "Core/Utils/DateTime.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/RectGeometry.h"

namespace Palquin::Presentation::WebView {

using Platform::WebView::WebViewObject;

Platform::Engine::Weak<WebViewHelper> WebViewHelper::instance_;

// Codes outside the enum reach the final return, because ParseReceivedError casts whatever integer
// it reads; -99, for example, prints as ERROR_UNKNOWN.
const char* ToString(WebPageReceivedError error) {
    switch (error) {
        case WebPageReceivedError::ERROR_UNKNOWN: return "ERROR_UNKNOWN";
        case WebPageReceivedError::ERROR_HOST_LOOKUP: return "ERROR_HOST_LOOKUP";
        case WebPageReceivedError::ERROR_UNSUPPORTED_AUTH_SCHEME: return "ERROR_UNSUPPORTED_AUTH_SCHEME";
        case WebPageReceivedError::ERROR_AUTHENTICATION: return "ERROR_AUTHENTICATION";
        case WebPageReceivedError::ERROR_PROXY_AUTHENTICATION: return "ERROR_PROXY_AUTHENTICATION";
        case WebPageReceivedError::ERROR_CONNECT: return "ERROR_CONNECT";
        case WebPageReceivedError::ERROR_IO: return "ERROR_IO";
        case WebPageReceivedError::ERROR_TIMEOUT: return "ERROR_TIMEOUT";
        case WebPageReceivedError::ERROR_REDIRECT_LOOP: return "ERROR_REDIRECT_LOOP";
        case WebPageReceivedError::ERROR_UNSUPPORTED_SCHEME: return "ERROR_UNSUPPORTED_SCHEME";
        case WebPageReceivedError::ERROR_FAILED_SSL_HANDSHAKE: return "ERROR_FAILED_SSL_HANDSHAKE";
        case WebPageReceivedError::ERROR_BAD_URL: return "ERROR_BAD_URL";
        case WebPageReceivedError::ERROR_FILE: return "ERROR_FILE";
        case WebPageReceivedError::ERROR_FILE_NOT_FOUND: return "ERROR_FILE_NOT_FOUND";
        case WebPageReceivedError::ERROR_TOO_MANY_REQUESTS: return "ERROR_TOO_MANY_REQUESTS";
        case WebPageReceivedError::ERROR_UNSAFE_RESOURCE: return "ERROR_UNSAFE_RESOURCE";
    }
    return "ERROR_UNKNOWN";
}

// For "-2\tnot found\tx" the tabs are at 2 and 12, so the code is "-2", the description is the 9
// characters from index 3, and the rest is the address. With fewer than two tabs the default
// result comes back: ERROR_UNKNOWN and empty texts.
ReceivedError ParseReceivedError(const std::string& message) {
    const auto first = message.find('\t');
    const auto last = message.rfind('\t');
    if (first == std::string::npos || first == last) return {};
    const std::string codeText = message.substr(0, first);
    int code = 0;
    std::size_t used = 0;
    // std::stoi throws both for text without a number and for one too large for int; either gives
    // the default result.
    try {
        code = std::stoi(codeText, &used);
    } catch (const std::exception&) {
        return {};
    }
    // stoi stops at the first character it cannot use, so "-2x" would pass as -2 without this
    // check (2 characters used, size 3).
    if (used != codeText.size()) return {};
    return {static_cast<WebPageReceivedError>(code), message.substr(first + 1, last - first - 1),
            message.substr(last + 1)};
}

void WebViewHelper::Awake() {
    // A second copy removes its own object and returns before adding a native view, so the first
    // instance stays registered.
    if (auto* other = instance_.Get(); other && other != this) {
        Destroy(gameObject());
        return;
    }
    instance_ = this;
    DontDestroyOnLoad(gameObject());
    if (gameObject()->name() != "WebViewObject") gameObject()->SetName("WebViewObject");
    _webViewObject = gameObject()->AddComponent<WebViewObject>();
}

void WebViewHelper::OnDestroy() {
    // A duplicate being destroyed must not clear the registration of the instance that is still in
    // use.
    if (instance_.Get() == this) instance_.Reset();
}

const Core::Logs::LoggerWrapper& WebViewHelper::Log() {
    // Built at the first message, with verboseLogging as it stands then; set the flag before
    // anything is logged.
    if (!_log) _log = std::make_unique<Core::Logs::LoggerWrapper>("WebViewHelper", verboseLogging);
    return *_log;
}

std::int64_t WebViewHelper::Ticks() const {
    if (clockTicks) return clockTicks();
    return Core::Utils::DateTime::FromSystemTime(std::chrono::system_clock::now()).ToLocalTime().ticks();
}

std::string WebViewHelper::Now() const { return std::to_string(Ticks()); }

// Runs its body once. The transparent, supportsZoom and initialScrollBarVisibilty fields are read
// here, so later changes to them do not reach the view. Without a native view the flag stays false
// and a later call can still do the work.
void WebViewHelper::SetUp() {
    if (_webViewInitialized || !_webViewObject) return;
    _webViewInitialized = true;
    WebViewObject::Callbacks callbacks;
    callbacks.cb = [this](const std::string& message) {
        Log().i("onJavaScript[" + message + "]", true);
        onJavaScript.Raise(message);
    };
    callbacks.err = [this](const std::string& message) {
        Log().e("onReceivedError[" + message + "]");
        // A message that cannot be parsed still raises the event, with ERROR_UNKNOWN and empty
        // texts, so listeners waiting for an outcome are told.
        const ReceivedError error = ParseReceivedError(message);
        onReceivedError.Raise(error.code, error.description, error.failingUrl);
    };
    callbacks.httpErr = [this](const std::string& message) {
        Log().e("onReceivedHttpError[" + message + "]");
        onReceivedHttpError.Raise(message);
    };
    callbacks.started = [this](const std::string& url) {
        Log().i("onPageStarted[" + url + "@" + Now() + "]", true);
        // A starting page ends any pause, even while the view is hidden, and paused_ is up to date
        // before listeners run.
        Resume();
        onPageStarted.Raise(url);
    };
    callbacks.hooked = [this](const std::string& message) {
        Log().i("onPageHooked[" + message + "]", true);
        onPageHooked.Raise(message);
    };
    callbacks.ld = [this](const std::string& url) {
        Log().i("onPageFinished[" + url + "@" + Now() + "]", true);
        _webViewObject->EvaluateJS("Unity.call('ua=' + navigator.userAgent)");
        // The link limits are applied only now, after LoadUrl replaced the patterns for the first
        // page. The deny pattern matches any address, leaving the allow pattern to let links
        // through. This overrides an earlier SetUrlPattern; a listener of onPageFinished runs
        // afterwards and may set its own.
        _webViewObject->SetURLPattern(WebAddress::LinkAllowPattern(allowedSubHyperLinks), ".*", "");
        onPageFinished.Raise(url);
    };
    WebViewObject::Options options;
    options.transparent = transparent;
    options.zoom = supportsZoom;
    _webViewObject->Init(std::move(callbacks), options);
    _webViewObject->SetScrollbarsVisibility(initialScrollBarVisibilty);
    _webViewObject->SetTextZoom(100);
}

bool WebViewHelper::visible() const { return _webViewObject && _webViewObject->GetVisibility(); }

void WebViewHelper::visible(bool value) {
    if (!_webViewObject) return;
    _webViewObject->SetVisibility(value);
    // With pauseWhenHide off, showing and hiding leave the pause state as it was.
    if (!pauseWhenHide) return;
    if (value)
        Resume();
    else
        Pause();
}

int WebViewHelper::progress() const { return _webViewObject ? _webViewObject->Progress() : 0; }

void WebViewHelper::Resume() {
    // The flag keeps repeated calls from reaching the native view; Pause has the mirrored guard.
    if (!paused_ || !_webViewObject) return;
    _webViewObject->Resume();
    paused_ = false;
}

void WebViewHelper::Pause() {
    if (paused_ || !_webViewObject) return;
    _webViewObject->Pause();
    paused_ = true;
}

void WebViewHelper::SetScrollbarsVisibility(bool value) {
    if (_webViewObject) _webViewObject->SetScrollbarsVisibility(value);
}

bool WebViewHelper::SetUrlPattern(const std::string& allowPattern, const std::string& denyPattern,
                                  const std::string& hookPattern) {
    // The patterns hold until the next LoadUrl or finished page replaces them.
    return _webViewObject && _webViewObject->SetURLPattern(allowPattern, denyPattern, hookPattern);
}

void WebViewHelper::Resize(const Platform::Engine::RectTransform& target) {
    SetUp();
    if (!_webViewObject) return;
    const auto box = Platform::UI::RectGeometry::GetWorldBounds(target);
    const float width = Platform::UI::Screen::width();
    const float height = Platform::UI::Screen::height();
    // Margins are left, top, right, bottom, while the box is measured from the bottom of the
    // screen. On a 1080 by 1920 screen, a box spanning x 40 to 1040 and y 200 to 1700 gives 40,
    // 220, 40, 200. They are worked out once per call, so call again when the target moves.
    _webViewObject->SetMargins(static_cast<int>(box.xMin()), static_cast<int>(height - box.yMax()),
                               static_cast<int>(width - box.xMax()), static_cast<int>(box.yMin()));
}

bool WebViewHelper::LoadUrl(const std::string& url) {
    SetUp();
    if (!_webViewObject) return false;
    _webViewObject->SetURLPattern("", "", "");
    // One clock reading serves both the address preparation and the log line, so the two agree.
    const std::int64_t ticks = Ticks();
    const std::string now = std::to_string(ticks);
    const auto prepared = WebAddress::Prepare(url, localPages, disableHtmlCaching, ticks);
    if (!prepared.address) {
        Log().e(prepared.error);
        // Raised before LoadUrl returns, so a caller must subscribe first to hear of a refusal.
        onPagePreloaded.Raise(false, prepared.error);
        return false;
    }
    Log().i("LoadUrl" + *prepared.address + " @" + now, true);
    _webViewObject->LoadURL(*prepared.address);
    // Success means only that the address was handed over; load errors arrive later through
    // onReceivedError.
    onPagePreloaded.Raise(true, std::string());
    return true;
}

}  // namespace Palquin::Presentation::WebView
