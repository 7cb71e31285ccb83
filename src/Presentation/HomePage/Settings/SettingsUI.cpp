/*
 * Builds and runs the settings tab around one table, buttonBindings, which pairs each button with
 * a page or an action. Build fills the table, InjectServices walks it to hand services to the
 * pages, and Awake wires the clicks, so both need the table filled first. A click ends in
 * OpenSettingButton, which swaps the column for the detail panel and opens the bound page on this
 * one, or runs the action. When that page closes, OnOpen(false) brings the column back. Unread
 * counts and the tutorial address are read from the startup service's game data at each call, so
 * they follow whatever it holds then.
 */
#include "Presentation/HomePage/Settings/SettingsUI.h"

#include <optional>

#include "Core/Logs/LoggerWrapper.h"
#include "Core/Page/PageStack.h"
#include "Core/Views/Counter.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/Share/ShareSheet.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Settings/SettingsService.h"
#include "Services/IClientService.h"
#include "Services/IContentService.h"
#include "Presentation/HomePage/Dialogs/InvitationShare.h"
#include "Presentation/HomePage/Home/Video/OrlixVideoPlayer.h"
#include "Presentation/HomePage/Settings/CreateQuizSettingsUI.h"
#include "Presentation/HomePage/Settings/AccountSettingUI.h"
#include "Services/ILocationsService.h"
#include "Presentation/HomePage/Settings/ReportSettingsUI.h"
#include "Presentation/HomePage/Settings/SettingsPages.h"
#include "Services/ISupportService.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IStartupService.h"
#include "Services/Infrastructure/AppSettings.h"

namespace Palquin::Presentation::HomePage::Settings {

using namespace Theme;
using Platform::Engine::GameObject;
using Services::Infrastructure::ServiceResponse;

namespace {
constexpr const char* logPrefix = "SettingsUI";
}  // namespace

// The base page's messages are registered first and the three tab messages are added to them. Of
// those three, only PageNavigation_OnPageShowing does any work; the other two handlers are empty.
void SettingsUI::DeclareMessages(Platform::Engine::MessageTable& t) {
    Page::DeclareMessages(t);
    t.Add("PageNavigation_OnPageShowing", &SettingsUI::PageNavigation_OnPageShowing);
    t.Add("PageNavigation_OnPageShowed", &SettingsUI::PageNavigation_OnPageShowed);
    t.Add("PageNavigation_OnPageHide", &SettingsUI::PageNavigation_OnPageHide);
}

// Keeps plain addresses of the services, so they must outlive this page. Calls made before this
// are tolerated where a method tests its pointer for null, as the tutorial and invitation methods
// do.
void SettingsUI::InjectServices(Services::IAccountService& accountService,
                                Services::Infrastructure::AppSettings& appSettings,
                                ServiceRunners::ServiceRunner& serviceRunner, Services::IStartupService& startupService,
                                Platform::Http::HttpClient& http, Platform::Share::ShareSheet& shareSheet,
                                Platform::DI::DiContainer& container) {
    _accountService = &accountService;
    _appSettings = &appSettings;
    _serviceRunner = &serviceRunner;
    _startupService = &startupService;
    http_ = &http;
    shareSheet_ = &shareSheet;
    // The pages of the buttons get their services with the menu.
    for (const auto& binding : buttonBindings) {
        // A row with an action has a null boundPage, and dynamic_cast of null gives null, so such
        // rows fall through all five tests. The cast for reports names the shared base class, so
        // any conversation page bound to a button is covered. A new page type that needs services
        // needs its own line here.
        if (auto* audio = dynamic_cast<AudioSettingsUI*>(binding.boundPage)) container.Inject(*audio);
        if (auto* chat = dynamic_cast<ChatSettingsUI*>(binding.boundPage)) container.Inject(*chat);
        if (auto* reports = dynamic_cast<ReportConversationPage*>(binding.boundPage)) container.Inject(*reports);
        if (auto* quiz = dynamic_cast<CreateQuizSettingsUI*>(binding.boundPage)) container.Inject(*quiz);
        if (auto* profile = dynamic_cast<AccountSettingUI*>(binding.boundPage)) container.Inject(*profile);
    }
    // Reads _startupService, so it must follow the assignments above. If no video panel has been
    // linked yet the button is hidden here, and the next showing of the tab checks again.
    UpdateTutorialButton();
    // A build without a social channel offers no follow-us button.
    for (const auto& binding : buttonBindings)
        if (binding.button && binding.button->gameObject()->name() == "FollowUs SettingButton")
            binding.button->gameObject()->SetActive(!appSettings.socialChannelAddress.empty());
    // UpdateTutorialButton has already placed the rows, but before the follow-us button was shown
    // or hidden. Without this second pass a hidden follow-us button would leave a gap.
    LayOutButtons();
}

void SettingsUI::Awake() {
    for (std::size_t i = 0; i < buttonBindings.size(); ++i) {
        auto* button = buttonBindings[i].button;
        if (!button) continue;
        // The handler keeps the index, not a reference, because a reference would dangle if the
        // vector grew. The index must go on meaning the same row, so bindings may not be reordered
        // or removed after this. Rows added later get no click handler.
        clicks_.push_back(button->onClick.AddListener([this, i] { OpenSettingButton(buttonBindings[i], true); }));
    }
    if (contentPanel) contentPanel->SetActive(true);
    if (contentDetailPanel) contentDetailPanel->SetActive(false);
    Open(nullptr);
}

void SettingsUI::OnSettingButtonClick(const ButtonBinding& binding) { OpenSettingButton(binding, true); }

// A binding with both a page and an action opens the page and never runs the action. A binding
// with neither only plays the sound.
void SettingsUI::OpenSettingButton(const ButtonBinding& binding, bool playClickAudio) {
    if (playClickAudio)
        if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
    if (binding.boundPage) {
        // The pages are children of the detail panel, so it is activated before the page opens;
        // inside an inactive parent the page would not be seen.
        SetContentDetailPanelVisibility(true);
        if (titleText && binding.buttonText) titleText->SetText(binding.buttonText->text());
        binding.boundPage->Open(this);
        return;
    }
    if (binding.boundAction) binding.boundAction();
}

// Keeps the detail panel and the column opposite: true shows the panel and hides the column, false
// does the reverse. While isInTransition is set the call changes neither.
void SettingsUI::SetContentDetailPanelVisibility(bool visible) {
    // The panel shows at once; nothing animates it, so no change waits for an animation's end.
    if (isInTransition) return;
    if (contentDetailPanel) contentDetailPanel->SetActive(visible);
    if (contentPanel) contentPanel->SetActive(!visible);
}

// Goes through the same path as a click but without the sound, so the title and panels end up the
// same. Returns false, with nothing changed, when no button is bound to the profile page.
bool SettingsUI::OpenAccountSettingUI() {
    for (const auto& binding : buttonBindings) {
        if (dynamic_cast<AccountSettingUI*>(binding.boundPage)) {
            OpenSettingButton(binding, false);
            return true;
        }
    }
    return false;
}

void SettingsUI::UpdateUnreadReportsCounter() {
    const auto& data = _startupService ? _startupService->gameData() : nullptr;
    if (!data) return;
    const auto& counts = data->notSeenReportCount;
    for (const auto& binding : buttonBindings) {
        if (!binding.button || binding.button->gameObject()->name() != reportButtonName) continue;
        // The menu row gets the total over the report types; the loop below gives each type's own
        // button its share. The total is set even if the row's page is not a ReportSettingsUI.
        if (binding.unreadCounter) binding.unreadCounter->SetIntValue(static_cast<int>(counts.totalValue()));
        auto* page = dynamic_cast<ReportSettingsUI*>(binding.boundPage);
        if (!page) continue;
        for (const auto& map : page->categoryMaps) {
            if (!map.unreadCounter) continue;
            using Domain::Enums::ReportType;
            // The last branch takes every type not named above it, not just payment. With
            // counts.bug at 3 and counts.payment at 1, a Bug button shows 3, while a type newly
            // added to the enum would show 1 until it gets a branch here.
            const int n = map.category == ReportType::Content               ? counts.content
                          : map.category == ReportType::Bug                 ? counts.bug
                          : map.category == ReportType::SuggestionCriticism ? counts.suggestions
                          : map.category == ReportType::ContactUs           ? counts.contactUs
                                                                            : counts.payment;
            map.unreadCounter->SetIntValue(n);
        }
    }
}

void SettingsUI::OnBackButtonClick() { CloseQuery(); }

void SettingsUI::OnInviteFriend() {
    if (!_serviceRunner || !_accountService) return;
    using Output = std::optional<Services::Models::Account::InviteCodeServiceOutput>;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false, [this](auto callback) { return _accountService->GetReferralLinks(std::move(callback)); },
        [this](const ServiceResponse<Output>& r) {
            // A response already marked as handled ends here, with neither a prompt nor a share
            // sheet.
            if (r.isHandled) return;
            if (!r.isSucceeded) {
                _serviceRunner->Prompt(r, ServiceRunners::RetryMode::NoRetry);
                return;
            }
            // A successful reply without a value still opens the share, with a default-constructed
            // invite output in its place.
            if (http_ && shareSheet_)
                Dialogs::ShareInvitation(*this, r.output.value_or(Services::Models::Account::InviteCodeServiceOutput{}),
                                         _appSettings ? _appSettings->marketModule.name : std::string(), *http_,
                                         *shareSheet_);
        });
}

void SettingsUI::OnFollowUs() {
    // Tests the address again although the button is hidden when it is empty, so a call from
    // elsewhere does nothing either.
    if (_appSettings && !_appSettings->socialChannelAddress.empty())
        Platform::Engine::Application::OpenURL(_appSettings->socialChannelAddress);
}

void SettingsUI::OnTutorial() {
    const auto& data = _startupService ? _startupService->gameData() : nullptr;
    // The address comes out empty when the service or its game data is missing, or when the data
    // names no video, so the one check below covers all these cases.
    const auto url = data ? data->settings.tutorialVideoUrl.value_or("") : std::string();
    auto* videoPlayer = links_.videoPlayer.Get();
    if (!videoPlayer || url.empty()) return;
    // The panel is shared: the close at the end belongs to this playback only. Left on the
    // panel it would close a later rewarded video before its page read how much was watched.
    tutorialEnd_ = videoPlayer->onEndVideo.Subscribe(
        [this, panel = Platform::Engine::Weak<Home::Video::OrlixVideoPlayer>(videoPlayer)] {
            tutorialEnd_ = {};
            tutorialNext_ = {};
            if (auto* p = panel.Get()) p->Close();
        });
    videoPlayer->SetTitle(tutorialVideoTitle);
    videoPlayer->Play(url, /*requireFullWatch=*/false);
    // Closed before its end, the tutorial lets go of the panel when it plays anything next.
    tutorialNext_ = videoPlayer->onPrepareStarted.Subscribe([this] {
        tutorialEnd_ = {};
        tutorialNext_ = {};
    });
}

void SettingsUI::UpdateTutorialButton() {
    const auto& data = _startupService ? _startupService->gameData() : nullptr;
    // An address that is set but empty counts as no video, matching the test in OnTutorial. The
    // button also needs a linked video panel, so it is not shown when a click could do nothing.
    const bool named = data && data->settings.tutorialVideoUrl && !data->settings.tutorialVideoUrl->empty();
    for (const auto& binding : buttonBindings)
        if (binding.button && binding.button->gameObject()->name() == tutorialButtonName)
            binding.button->gameObject()->SetActive(named && videoPlayer());
    LayOutButtons();
}

// The row number advances only for buttons that are shown. With three buttons and the second
// hidden, the third gets row 1 and its top lies at Spacing::small + 1 * Size::rowHeight. Each card
// is Spacing::small shorter than its row, which makes the gap between cards.
void SettingsUI::LayOutButtons() {
    int row = 0;
    for (const auto& binding : buttonBindings) {
        // activeSelf is the button's own flag, so the rows are also counted correctly while the
        // detail panel hides the whole column.
        if (!binding.button || !binding.button->gameObject()->activeSelf()) continue;
        PlaceTop(*binding.button->gameObject(), Size::rowHeight - Spacing::small,
                 Spacing::small + static_cast<float>(row++) * Size::rowHeight);
        // On a rect stretched across its parent a negative width delta narrows it, here leaving
        // Spacing::page free on either side.
        binding.button->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::page;
    }
}

void SettingsUI::OnOpen(bool initial) {
    // A call that is not the initial one means a page opened on this one has closed, so the column
    // returns. Awake has already set both panels for the first opening.
    if (!initial) SetContentDetailPanelVisibility(false);
}

// With a settings page on top, only that page is closed and the menu stays. The base behaviour
// runs when the menu itself is on top or there is no stack to look at. The top page is closed
// outright through Close, not asked through its own CloseQuery.
void SettingsUI::CloseQuery() {
    auto* s = stack();
    if (!s || s->depth() == 0 || s->Peek() == this) {
        Page::CloseQuery();
        return;
    }
    s->Peek()->Close();
}

void SettingsUI::OnClose() {
    Core::Logs::LoggerWrapper(logPrefix, false).i("Closing");
    Page::OnClose();
}

void SettingsUI::PageNavigation_OnPageShowing() {
    if (scrollView) scrollView->SetVerticalNormalizedPosition(1);
    // Closes from the top down until the menu is on top; the depth test keeps the root from being
    // closed. The top is read afresh on each pass because closing one page can make the page
    // beneath close itself too. The loop ends only if Close takes the page off the stack at once.
    auto* s = stack();
    while (s && s->depth() >= 2 && s->Peek() != this) s->Peek()->Close();
    isInTransition = false;
    // The game data or the video panel may have arrived since the services were injected.
    UpdateTutorialButton();
}

SettingsUI* SettingsUI::Build(GameObject* tabPage) {
    // The page sits on the tab's own panel, where the shell and the tab messages look for it.
    auto* root = GameObject::Create("SettingsUI", tabPage);
    PlaceBetween(*root, Styles::header.height, Size::bottomBarHeight);
    auto* page = tabPage->AddComponent<SettingsUI>();

    // The column of buttons.
    auto* content = MakePanel("Content", root, Color::clear());
    Stretch(*content);
    page->contentPanel = content;
    auto* scroll = content->AddComponent<Platform::UI::ScrollRect>();
    page->scrollView = scroll;
    // The detail panel: a title over the page a button opened.
    auto* detail = MakePanel("ContentDetail", root, Palette::background);
    Stretch(*detail);
    page->contentDetailPanel = detail;
    page->titleText = MakeLabel("Title", detail, "", Styles::titleText);
    page->titleText->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*page->titleText->gameObject(), 100, Spacing::small);
    auto* pages = MakePanel("Pages", detail, Color::clear());
    // Leaves the top 130 units to the title, whose label is 100 high.
    PlaceBetween(*pages, 130, 0);

    struct Entry {
        const char* name;
        const char* caption;
        Core::Page::Page* page;
        std::function<void()> action;
    };
    // The pages are built once, together with the menu; a click merely opens one that already
    // exists.
    auto* audio = AudioSettingsUI::Build(pages);
    auto* chat = ChatSettingsUI::Build(pages);
    auto* faq = FAQSettingsUI::Build(pages);
    auto* about = AboutUsUI::Build(pages);
    auto* reports = ReportSettingsUI::Build(pages);
    auto* quiz = CreateQuizSettingsUI::Build(pages);
    auto* profile = AccountSettingUI::Build(pages);
    // The order here is the order of the column and of buttonBindings. The names matter too: the
    // report, tutorial and follow-us rows are later found by object name, so the literal for
    // follow-us must match the one in InjectServices.
    const Entry entries[] = {
        {"Account SettingButton", "مشخصات من", profile, {}},
        {"Audio SettingButton", "صدا", audio, {}},
        {"Chat SettingButton", "گفتگو و اعلان‌ها", chat, {}},
        {reportButtonName, "پشتیبانی", reports, {}},
        {"CreateQuiz SettingButton", "طرح سوال", quiz, {}},
        {"FAQ SettingButton", "سوال‌های پرتکرار", faq, {}},
        {tutorialButtonName, "آموزش بازی", nullptr, [page] { page->OnTutorial(); }},
        {"Invite SettingButton", "دعوت از دوستان", nullptr, [page] { page->OnInviteFriend(); }},
        {"FollowUs SettingButton", "ما را دنبال کنید", nullptr, [page] { page->OnFollowUs(); }},
        {"About SettingButton", "درباره ما", about, {}},
    };
    int row = 0;
    for (const auto& e : entries) {
        auto* card = MakeCard(e.name, content, Styles::listRow.card);
        // The same placement as in LayOutButtons, with every row still counted as shown. A change
        // to the spacing belongs in both places.
        PlaceTop(*card, Size::rowHeight - Spacing::small, Spacing::small + static_cast<float>(row++) * Size::rowHeight);
        card->rectTransform().sizeDelta.x = -2 * Spacing::page;
        ButtonBinding binding;
        binding.button = card->AddComponent<Platform::UI::Button>();
        binding.button->SetTargetGraphic(card->GetComponent<Platform::UI::Image>());
        binding.buttonText = MakeLabel("Label", card, e.caption, Styles::bodyText);
        Stretch(*binding.buttonText->gameObject(), Spacing::medium);
        auto* badge = MakePanel("Badge", card, Palette::danger, Radius::pill);
        // The offset runs from the card's centre towards its left edge, which lies at
        // -(designWidth / 2 - page), and stops 80 units short of it. If designWidth were 1000 and
        // the page margin 20, x would be -(500 - 20 - 80) = -400.
        PlaceAt(*badge, {-(Size::designWidth / 2 - Spacing::page - 80), 0}, {Size::icon / 2, Size::icon / 2});
        auto* counter = badge->AddComponent<Core::Views::Counter>();
        counter->valueText = MakeLabel("Value", badge, "", FontSize::caption, Palette::onPrimary,
                                       Platform::UI::TextAlignment::Center);
        // Each card gets a badge that starts hidden; in this class only the report row's counter
        // is later given a number, by UpdateUnreadReportsCounter.
        badge->SetActive(false);
        binding.unreadCounter = counter;
        binding.boundPage = e.page;
        binding.boundAction = e.action;
        page->buttonBindings.push_back(binding);
    }
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Settings
