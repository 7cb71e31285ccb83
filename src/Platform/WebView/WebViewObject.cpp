/*
 * Records what the owner asks of the view and turns the page's events into callbacks. The
 * page-side methods wrap each event in a closure and queue it with `Deliver`; `Update` then runs
 * the queue in order. `FollowLink` judges a link at once and returns the outcome, but its
 * callbacks go through the same queue. `Init` has to come first, because loads, scripts and page
 * events before it are dropped.
 */
#include "Platform/WebView/WebViewObject.h"

#include <algorithm>
#include <string>

#include "Platform/Engine/Application.h"

namespace Palquin::Platform::WebView {

bool WebViewObject::Pattern::Matches(const std::string& address) const {
    // The empty text is tested first, since an empty expression would otherwise be found in every
    // address.
    return !text.empty() && std::regex_search(address, expression);
}

void WebViewObject::Init(Callbacks callbacks, Options options) {
    if (initialized_) return;
    initialized_ = true;
    callbacks_ = std::move(callbacks);
    options_ = std::move(options);
    userAgent_ = options_.ua.empty() ? std::string(defaultUserAgent) : options_.ua;
}

void WebViewObject::SetMargins(int left, int top, int right, int bottom, bool relative) {
    margins_ = {left, top, right, bottom, relative};
}

void WebViewObject::LoadURL(const std::string& address) {
    if (!initialized_) {
        Engine::Debug::LogError("WebViewObject: LoadURL before Init");
        return;
    }
    loaded_.push_back(address);
    // The address changes at once, without waiting for the page to start; progress restarts from
    // 0.
    url_ = address;
    progress_ = 0;
}

bool WebViewObject::SetURLPattern(const std::string& allowPattern, const std::string& denyPattern,
                                  const std::string& hookPattern) {
    // All three are compiled into locals first, so an error in the third cannot leave new allow
    // and deny rules beside an old hook.
    Pattern allow, deny, hook;
    try {
        allow = {allowPattern, allowPattern.empty() ? std::regex() : std::regex(allowPattern)};
        deny = {denyPattern, denyPattern.empty() ? std::regex() : std::regex(denyPattern)};
        hook = {hookPattern, hookPattern.empty() ? std::regex() : std::regex(hookPattern)};
    } catch (const std::regex_error&) {
        return false;
    }
    allow_ = std::move(allow);
    deny_ = std::move(deny);
    hook_ = std::move(hook);
    return true;
}

void WebViewObject::EvaluateJS(const std::string& script) {
    if (initialized_) scripts_.push_back(script);
}

void WebViewObject::Deliver(std::function<void()> call) {
    if (initialized_) pending_.push_back(std::move(call));
}

void WebViewObject::PageStarted(const std::string& address) {
    // The address is captured by value because the closure runs in a later `Update`, when the
    // caller's string may be gone.
    Deliver([this, address] {
        url_ = address;
        if (callbacks_.started) callbacks_.started(address);
    });
}

void WebViewObject::PageFinished(const std::string& address) {
    Deliver([this, address] {
        // Progress is set before the callbacks run, so a handler that reads `Progress()` sees 100.
        progress_ = 100;
        if (callbacks_.progress) callbacks_.progress(100);
        if (callbacks_.ld) callbacks_.ld(address);
    });
}

void WebViewObject::PageError(int code, const std::string& description, const std::string& failingUrl) {
    // Joined with tabs for the handler to split: code -2, "timeout" and address "a" give
    // "-2\ttimeout\ta".
    std::string message = std::to_string(code) + "\t" + description + "\t" + failingUrl;
    Deliver([this, message] {
        if (callbacks_.err) callbacks_.err(message);
    });
}

void WebViewObject::PageHttpError(int status, const std::string& address) {
    std::string message = std::to_string(status) + "\t" + address;
    Deliver([this, message] {
        if (callbacks_.httpErr) callbacks_.httpErr(message);
    });
}

void WebViewObject::PostMessage(const std::string& message) {
    Deliver([this, message] {
        if (callbacks_.cb) callbacks_.cb(message);
    });
}

void WebViewObject::ReportProgress(int percent) {
    // Clamped before queueing, so 130 is both stored and reported as 100, and -5 as 0.
    percent = std::clamp(percent, 0, 100);
    Deliver([this, percent] {
        progress_ = percent;
        if (callbacks_.progress) callbacks_.progress(percent);
    });
}

WebViewObject::LinkOutcome WebViewObject::FollowLink(const std::string& address) {
    // The patterns are regular expressions whose matcher recurses once per
    // character it takes; a link the page makes is outside text, so a longer one
    // than any real link is refused before it reaches them.
    const bool judged = !allow_.text.empty() || !deny_.text.empty() || !hook_.text.empty();
    // With a pattern set, 4096 characters are still judged and 4097 are refused. With none set,
    // length does not matter, as no expression runs.
    if (judged && address.size() > maxJudgedLinkLength) {
        Engine::Debug::LogWarning("WebViewObject: a link of " + std::to_string(address.size()) +
                                  " characters is refused unjudged");
        return LinkOutcome::Blocked;
    }
    // Allow only overrides deny. An address matching both goes on, and an allow pattern without a
    // deny pattern blocks nothing.
    if (!allow_.Matches(address) && deny_.Matches(address)) return LinkOutcome::Blocked;
    // Tested after the block, so a denied link never reaches the hook. A hooked link is not
    // recorded as loaded and leaves `url_` as it was.
    if (hook_.Matches(address)) {
        Deliver([this, address] {
            if (callbacks_.hooked) callbacks_.hooked(address);
        });
        return LinkOutcome::Hooked;
    }
    loaded_.push_back(address);
    url_ = address;
    // Queues the start only; the finish or an error has to be reported by a separate call.
    PageStarted(address);
    return LinkOutcome::Loaded;
}

void WebViewObject::Update() {
    // Calls queued while these run (a handler loading another page) wait a frame.
    auto due = std::move(pending_);
    // A moved-from vector has no guaranteed content, so it is cleared to keep old calls from
    // running again.
    pending_.clear();
    for (auto& call : due) call();
}

}  // namespace Palquin::Platform::WebView
