/*
 * Runs a page through waiting, deciding and closing. OnOpen resets the state, shows the progress
 * box and asks the shared WebViewHelper to load; the helper's events then lead to FinishLoading,
 * which closes the box and, once it has closed, picks the web view or the alert. The flags
 * decided_ and closingProgress_ let that choice happen once per opening. OnClose puts everything
 * back and drops the subscriptions.
 */
#include "Presentation/WebView/WebViewUI.h"

#include "Core/Dialogs/DialogBox.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/LogText.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioPlayer.h"

namespace Palquin::Presentation::WebView {

void WebViewUI::Open(Core::Page::IPage* parent, std::string url, std::string pageNotFoundMessage) {
    // The address and message are stored before the base Open, because OnOpen reads them.
    url_ = std::move(url);
    _pageNotFoundMessage = std::move(pageNotFoundMessage);
    Page::Open(parent);
}

void WebViewUI::OnOpen(bool initial) {
    if (!initial) return;
    gameObject()->SetActive(true);
    // Must come before LoadUrl, which reports a refused address while it is still running.
    Subscribe();
    _isPageStarted = false;
    _receivedError.reset();
    // OnClose leaves this true, so without the reset a reopened page would ignore every outcome.
    decided_ = false;
    closingProgress_ = false;
    progressClosed_.Reset();
    ShowAlert(false);
    auto* helper = WebViewHelper::instance();
    if (auto* box = Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::DialogBox>(std::string_view(progressBoxTemplate))) {
        _progressBox = box;
        box->Open();
    }
    // No page can start without a helper, so _isPageStarted stays false and the alert is shown.
    if (!helper) {
        FinishLoading();
        return;
    }
    helper->Resize(rectTransform());
    helper->LoadUrl(url_);
}

void WebViewUI::Subscribe() {
    if (_eventListenersSubscribed) return;
    auto* helper = WebViewHelper::instance();
    // The flag is still false here, so the next opening tries again.
    if (!helper) return;
    _eventListenersSubscribed = true;
    started_ = helper->onPageStarted.Subscribe([this](const std::string&) { _isPageStarted = true; });
    finished_ = helper->onPageFinished.Subscribe([this](const std::string&) { FinishLoading(); });
    error_ = helper->onReceivedError.Subscribe(
        [this](WebPageReceivedError code, const std::string& description, const std::string& failingUrl) {
            Platform::Engine::Debug::Log(std::string(ToString(code)) + ", " + Platform::Engine::LogText(description) + ", " +
                                         Platform::Engine::LogText(failingUrl));
            // Stored before FinishLoading, which may decide at once. An error that comes while the
            // box is closing is stored too, and is seen when the decision is made.
            _receivedError = code;
            FinishLoading();
        });
    // A refused address never starts a page: end the wait at once.
    preloaded_ = helper->onPagePreloaded.Subscribe([this](bool success, const std::string&) {
        if (!success) FinishLoading();
    });
}

void WebViewUI::Unsubscribe() {
    started_.Reset();
    finished_.Reset();
    error_.Reset();
    preloaded_.Reset();
    _eventListenersSubscribed = false;
}

void WebViewUI::FinishLoading() {
    if (decided_ || closingProgress_) return;  // a later error or finish changes nothing
    auto decide = [this] {
        decided_ = true;
        closingProgress_ = false;
        _progressBox.Reset();
        // The view needs a started page and no error. A refused address has no start, and a failed
        // one has an error code, so both end in the alert.
        if (!_isPageStarted || _receivedError) {
            ShowAlert(true);
            return;
        }
        if (auto* player = Audio::AudioPlayer::instance()) player->Pause();
        if (auto* helper = WebViewHelper::instance()) helper->visible(true);
    };
    auto* box = _progressBox.Get();
    // Without a progress box there is no closing to wait for.
    if (!box) {
        decide();
        return;
    }
    // The flag and the subscription are in place before Close, in case the box raises onClose
    // during that call. The handler keeps its own copy of decide, since the local one is gone when
    // this method returns.
    closingProgress_ = true;
    progressClosed_ = box->onClose.Subscribe([decide](Core::Dialogs::DialogBox*) { decide(); });
    box->Close();
}

void WebViewUI::ShowAlert(bool value) {
    if (alertImage) alertImage->gameObject()->SetActive(value);
    if (alertText) {
        // The text is set only when showing, so hiding leaves the last message in place.
        if (value) alertText->SetText(_pageNotFoundMessage);
        alertText->gameObject()->SetActive(value);
    }
}

bool WebViewUI::alertShown() const { return alertText && alertText->gameObject()->activeSelf(); }

void WebViewUI::OnClose() {
    if (auto* helper = WebViewHelper::instance()) helper->visible(false);
    if (auto* player = Audio::AudioPlayer::instance()) player->UnPause();
    ShowAlert(false);
    Unsubscribe();
    if (auto* box = _progressBox.Get()) box->Close();
    _progressBox.Reset();
    progressClosed_.Reset();
    closingProgress_ = false;
    // Keeps FinishLoading idle until the next OnOpen.
    decided_ = true;
    gameObject()->SetActive(false);
    Page::OnClose();
}

void WebViewUI::OnDestroy() {
    // The handlers hold a bare pointer to this page, so they must be gone before it is.
    Unsubscribe();
    Page::OnDestroy();
}

}  // namespace Palquin::Presentation::WebView
