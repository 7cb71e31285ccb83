#pragma once

// The in-app web view: a native browser pane laid over the screen, created
// once with its callbacks, placed by margins in screen pixels, shown and
// hidden, paused and resumed, asked to load addresses and to run scripts.
// Headless: it records what it was asked and a test plays the page's side;
// whatever the page does reaches the callbacks in the view's next frame, as a
// native view's calls arrive on the main thread.
//
//   auto* view = object->AddComponent<WebViewObject>();
//   WebViewObject::Callbacks callbacks;
//   callbacks.ld = [](const std::string& url) { ... };            // page finished
//   callbacks.err = [](const std::string& message) { ... };       // "code\tdescription\turl"
//   view->Init(std::move(callbacks));
//   view->SetMargins(0, 200, 0, 0); view->LoadURL("https://example.ir/news/4"); view->SetVisibility(true);
//
//   view->PageStarted(url); view->PageFinished(url);             // a test answers
//   view->FollowLink("https://elsewhere.example/");               // a link the page opens
//
// Address patterns (regular expressions, searched anywhere in the address; an
// empty one matches nothing) decide what a link the page opens does: an address
// matching `allow` may go on; otherwise one matching `deny` is blocked; one that
// may go on and matches `hook` is handed to the hooked callback and not loaded;
// the rest load. Addresses given to LoadURL are always loaded. Main thread only.

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "Platform/Engine/Component.h"

namespace Palquin::Platform::WebView {

class WebViewObject : public Engine::Component {
public:
    using Callback = std::function<void(const std::string&)>;
    struct Callbacks {
        Callback cb;       // a message the page sent through the script bridge
        Callback err;      // a load error: "code\tdescription\tfailing url"
        Callback httpErr;  // an HTTP error status of the page: "status\turl"
        Callback ld;       // the page finished loading (its address)
        Callback started;  // a page started loading (its address)
        Callback hooked;   // a link matching the hook pattern (its address)
        std::function<void(int)> progress;  // loading progress, 0..100
    };
    struct Options {
        bool transparent = false;
        bool zoom = true;
        std::string ua;  // empty: the browser's own user agent
    };
    struct Margins {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool relative = false;
        friend bool operator==(const Margins&, const Margins&) = default;
    };
    enum class LinkOutcome { Loaded, Blocked, Hooked };

    static constexpr const char* defaultUserAgent =
        "Mozilla/5.0 (Linux; Android 13; Palquin) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36";

    // Once; a second call is ignored.
    void Init(Callbacks callbacks, Options options);
    void Init(Callbacks callbacks) { Init(std::move(callbacks), Options()); }
    bool IsInitialized() const { return initialized_; }
    const Options& options() const { return options_; }
    const std::string& userAgent() const { return userAgent_; }

    void SetMargins(int left, int top, int right, int bottom, bool relative = false);
    const Margins& margins() const { return margins_; }
    void SetVisibility(bool visible) { visible_ = visible; }
    bool GetVisibility() const { return visible_; }
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void SetTextZoom(int percent) { textZoom_ = percent; }
    int textZoom() const { return textZoom_; }
    void SetScrollbarsVisibility(bool visible) { scrollbars_ = visible; }
    bool scrollbarsVisible() const { return scrollbars_; }

    void LoadURL(const std::string& url);
    // False, keeping the patterns in force, when one is not a valid expression.
    bool SetURLPattern(const std::string& allowPattern, const std::string& denyPattern,
                       const std::string& hookPattern);
    void EvaluateJS(const std::string& script);
    int Progress() const { return progress_; }

    // What it was asked, for tests.
    const std::vector<std::string>& loadedUrls() const { return loaded_; }
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }
    const std::string& url() const { return url_; }

    // The page's side, driven by tests; each reaches its callback next frame.
    void PageStarted(const std::string& address);
    // Progress 100, then the loaded callback.
    void PageFinished(const std::string& address);
    void PageError(int code, const std::string& description, const std::string& failingUrl);
    void PageHttpError(int status, const std::string& address);
    void PostMessage(const std::string& message);
    void ReportProgress(int percent);
    // A link the page opens, judged by the patterns now in force; one longer than
    // `maxJudgedLinkLength` is blocked while any pattern is set.
    LinkOutcome FollowLink(const std::string& address);
    static constexpr std::size_t maxJudgedLinkLength = 4096;
    std::size_t pendingCallbacks() const { return pending_.size(); }

protected:
    void Update() override;

private:
    struct Pattern {
        std::string text;
        std::regex expression;
        bool Matches(const std::string& address) const;
    };
    void Deliver(std::function<void()> call);

    bool initialized_ = false;
    Callbacks callbacks_;
    Options options_;
    std::string userAgent_;
    Margins margins_;
    bool visible_ = false;
    bool paused_ = false;
    int textZoom_ = 100;
    bool scrollbars_ = true;
    int progress_ = 0;
    std::string url_;
    Pattern allow_, deny_, hook_;
    std::vector<std::string> loaded_;
    std::vector<std::string> scripts_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace Palquin::Platform::WebView
