/*
 * Shows a player's reports to support as cards with their replies, sends new ones and deletes old
 * ones. ReportConversationPage holds the common part: a fetch ends in OpenViewer, which stores the
 * answer in `reports`, draws the cards, scrolls down and clears the unread count. Whatever changes
 * `reports` here calls RebuildList afterwards, since the cards hold copies and do not follow the
 * vector. ReportSettingsUI adds a category menu in front and a cooldown after each send, while
 * ReportTypeSettingUI is tied to one type and fetches when opened. InjectServices has to run
 * before a fetch, a send or a deletion, which otherwise return without a message.
 */
#include "Presentation/HomePage/Settings/ReportSettingsUI.h"

#include <fmt/format.h>

#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Utils/DateTimeUtils.h"
#include "Core/Utils/StringUtils.h"
#include "Core/Views/Counter.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/Dialogs/ConfirmBox.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Utilities/CountdownText.h"
#include "Presentation/Widgets/SharedWidgets.h"
#include "Services/IStartupService.h"
#include "Services/ISupportService.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage::Settings {

using namespace Theme;
using Domain::Enums::ApiResultCode;
using Domain::Enums::ReportType;
using Platform::Engine::GameObject;
using Services::Infrastructure::ServerTime;
using Services::Infrastructure::ServiceResponse;
using Services::Models::Support::ReportServiceOutput;

namespace {

// Stays silent when no audio player exists, so callers need no check of their own.
void Play(const char* sound) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play(sound);
}

// An absent result becomes an empty string, so the labels can be set without a further test.
std::string Clean(const std::optional<std::string>& text) {
    return Core::Utils::StringUtils::StripSurrogatePairs(text).value_or("");
}

}  // namespace

// ---- one report

void ReportItemView::Set(const std::string& report, const std::string& reply, const Core::Utils::DateTime& createdDate,
                         std::function<void()> onDelete) {
    if (reportText) reportText->SetText(Clean(report));
    if (replyText) replyText->SetText(Clean(reply));
    // RebuildList makes the same emptiness test when it picks the card's height; change both
    // together, or the reply box and the space kept for it no longer match.
    if (replyPanel) replyPanel->SetActive(!reply.empty());
    if (createdDateText)
        createdDateText->SetText(Core::Utils::DateTimeUtils::ToPersianElapsedTimeString(createdDate, ServerTime::now()));
    if (!deleteButton) return;
    // The old handler goes first: if Set ran twice on one view, a click would otherwise still
    // reach the deletion of the earlier report.
    deleteButton->onClick.Clear();
    delete_ = deleteButton->onClick.AddListener([onDelete = std::move(onDelete)] {
        auto* box = Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::WarningMessageBox>();
        if (!box) return;
        // The close handler takes its own copy of `onDelete`, because the dialog is answered after
        // this click has returned and the button may be clicked again. Any answer but Yes leaves
        // the report alone.
        box->AddCloseHandler([onDelete](Core::Dialogs::DialogBox* d) {
            if (static_cast<Core::Dialogs::WarningMessageBox*>(d)->selectedButton() ==
                    Core::Dialogs::WarningMessageBox::BTN_YES &&
                onDelete)
                onDelete();
        });
        box->Open(Texts::Strings::MessageBoxWarningTitle, "مطمئنی که می‌خوای پاک کنی؟",
                  Core::Dialogs::WarningMessageBox::BTN_YES_NO_CANCEL, Core::Dialogs::MessageType::Warning);
    });
}

// ---- the conversation

void ReportConversationPage::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                            Services::ISupportService& supportService,
                                            Applications::IApplicationService& applicationService,
                                            Services::IStartupService& startupService) {
    // Only addresses are kept, so the four services must outlive the page and its pending calls.
    _serviceRunner = &serviceRunner;
    supportService_ = &supportService;
    _applicationService = &applicationService;
    _startupService = &startupService;
}

void ReportConversationPage::Start() {
    if (reportSubmitInputField)
        submit_ = reportSubmitInputField->onSubmit.Subscribe([this](const std::string& text) {
            ReportSubmitInputField_OnSubmit(text);
            Play("AudioClick");
        });
}

// Loads the reports of one type and hands them to OpenViewer. The viewer is touched only on
// success: after a failure the earlier list stays in place and the player gets a message without a
// retry, unlike sending and deleting, which offer one.
void ReportConversationPage::FetchReportsByCategory(ReportType type) {
    Play("AudioClick");
    if (!_serviceRunner || !supportService_) return;
    using Output = std::vector<ReportServiceOutput>;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false, [this, type](auto callback) { return supportService_->GetReports(type, std::move(callback)); },
        [this, type](const ServiceResponse<Output>& r) {
            // A response already marked as handled needs no second message here; the send and
            // delete callbacks keep the same rule.
            if (r.isHandled) return;
            if (r.isSucceeded) {
                OpenViewer(type, r.output);
                return;
            }
            _serviceRunner->Prompt(r, ServiceRunners::RetryMode::NoRetry);
        });
}

// Drops any unsent draft, as it may belong to another type. The list is rebuilt before scrolling
// because RebuildList sets the content height that the scroll position refers to.
void ReportConversationPage::OpenViewer(ReportType type, const std::vector<ReportServiceOutput>& received) {
    if (reportSubmitInputField) reportSubmitInputField->text("");
    reports = received;
    RebuildList();
    ScrollDown();
    MarkAsRead(type);
}

// Draws the whole list anew from `reports` instead of patching single cards, so positions and
// heights never depend on what was shown before.
void ReportConversationPage::RebuildList() {
    if (!reportListViewContainer) return;
    // The index moves forward while children are being destroyed, which relies on Destroy leaving
    // them in the container for the moment. Until they go, the new name and the inactive state
    // keep them from being confused with the fresh cards or seen among them.
    for (std::size_t i = 0; i < reportListViewContainer->childCount(); ++i) {
        auto* old = reportListViewContainer->GetChild(i);
        old->SetName("Removed");
        old->SetActive(false);
        Platform::Engine::Object::Destroy(old);
    }
    // `y` is the top of the next card. With a replied report followed by an unreplied one and a
    // gap g, the cards start at g and 2g + 330, and the content ends at 3g + 530.
    float y = Spacing::small;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const auto report = reports[i];
        // A replied card is taller to fit the reply box, which runs from 130 to 250 and leaves 80
        // below it for the date and the delete button.
        const bool replied = report.reply && !report.reply->empty();
        const float height = replied ? 330 : 200;
        auto* card = MakeCard("Report" + std::to_string(i), reportListViewContainer);
        PlaceTop(*card, height, y);
        card->rectTransform().sizeDelta.x = -2 * Spacing::page;
        y += height + Spacing::small;
        auto* view = card->AddComponent<ReportItemView>();
        view->reportText = MakeLabel("Report", card, "", Styles::bodyText);
        PlaceTop(*view->reportText->gameObject(), 110, Spacing::small);
        view->reportText->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::medium;
        // Typed text must appear literally; with rich text on, tags inside a report would be taken
        // as formatting. The reply label follows the same rule.
        view->reportText->style.richText = false;
        view->createdDateText = MakeLabel("CreatedDate", card, "", Styles::mutedText);
        PlaceBottom(*view->createdDateText->gameObject(), 44, Spacing::small);
        view->createdDateText->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::medium;
        view->replyPanel = MakePanel("Reply", card, Palette::secondary, Radius::small);
        PlaceTop(*view->replyPanel, 120, 130);
        view->replyPanel->rectTransform().sizeDelta.x = -2 * Spacing::medium;
        view->replyText = MakeLabel("Text", view->replyPanel, "", Styles::bodyText);
        view->replyText->style.richText = false;
        Stretch(*view->replyText->gameObject(), Spacing::small);
        auto* deletePlace = GameObject::Create("DeletePlace", card);
        auto& d = deletePlace->rectTransform();
        // Anchors and pivot at the lower left corner keep the button at the card's bottom for both
        // card heights.
        d.anchorMin = d.anchorMax = {0, 0};
        d.pivot = {0, 0};
        d.anchoredPosition = {Spacing::medium, Spacing::small};
        d.sizeDelta = {140, 60};
        const ButtonStyle small{Palette::secondary, Palette::onSecondary, FontSize::caption, 140, 60, Radius::pill};
        view->deleteButton = MakeButton("Delete", deletePlace, "حذف", small);
        // The handler holds the page weakly, since a confirmation may arrive after the page is
        // gone, and the report by value, since `reports` may have been replaced by then.
        view->Set(report.description.value_or(""), report.reply.value_or(""), report.createdDate,
                  [self = Platform::Engine::Weak<ReportConversationPage>(this), report] {
                      if (auto* page = self.Get()) page->Delete(report);
                  });
    }
    // The scrollable height is the final `y`, with one gap below the last card; for an empty list
    // it is just the first gap.
    reportListViewContainer->rectTransform().sizeDelta.y = y;
}

// Position 0 is the bottom end, where a newly sent report is appended.
void ReportConversationPage::ScrollDown() {
    if (reportScrollRect) reportScrollRect->SetVerticalNormalizedPosition(0);
}

// Zeroes the cached count of this type only and sends nothing to the server. The home page counter
// is refreshed after that, so it reads the new value.
void ReportConversationPage::MarkAsRead(ReportType type) {
    const auto& data = _startupService ? _startupService->gameData() : nullptr;
    if (data) {
        auto& counts = data->notSeenReportCount;
        switch (type) {
            case ReportType::Content: counts.content = 0; break;
            case ReportType::Bug: counts.bug = 0; break;
            case ReportType::SuggestionCriticism: counts.suggestions = 0; break;
            case ReportType::ContactUs: counts.contactUs = 0; break;
            case ReportType::Payment: counts.payment = 0; break;
        }
    }
    if (auto* home = HomePageUI::instance()) home->UpdateUnreadSettingsCounter();
}

// Sends one report and, on success, appends it to the list. The length is counted in UTF-16 units:
// one letter is refused with a message, two letters pass.
void ReportConversationPage::ReportSubmitInputField_OnSubmit(const std::string& text) {
    if (!_serviceRunner || !supportService_) return;
    if (Core::Utils::StringUtils::Utf16Length(text) < 2) {
        _serviceRunner->Prompt(ReportSettingsUI::tooShortText, ServiceRunners::RetryMode::NoRetry,
                               Core::Dialogs::MessageType::Error);
        return;
    }
    // Read once per attempt, before the call starts, so switching the category while it runs does
    // not redirect the report. A retry reads it again.
    const auto type = typeToSend();
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this, text, type](auto callback) { return supportService_->SendReport(text, type, std::move(callback)); },
        [this, text](const ServiceResponse<>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                // The new card is made from the sent text and the current server time, which
                // spares a second fetch.
                ReportServiceOutput sent;
                sent.description = text;
                sent.createdDate = ServerTime::now();
                reports.push_back(sent);
                // Cleared only after success, so a failed send leaves the player's text in the
                // field.
                if (reportSubmitInputField) reportSubmitInputField->text("");
                RebuildList();
                OnSent();
                ScrollDown();
                return;
            }
            // The retry sends the captured text, not whatever the field holds by then.
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService,
                                              [this, text] { ReportSubmitInputField_OnSubmit(text); });
        });
}

void ReportConversationPage::Delete(const ReportServiceOutput& report) {
    if (!_serviceRunner || !supportService_) return;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this, id = report.id](auto callback) { return supportService_->DeleteReport(id, std::move(callback)); },
        [this, report](const ServiceResponse<>& r) {
            if (r.isHandled) return;
            // NotFound counts as done: the server no longer has the report, so its card should go
            // as well.
            if (r.isSucceeded || r.resultCode == ApiResultCode::NotFound) {
                // Looked up by value because the list may have changed during the call, which
                // would make a stored index or iterator wrong. If nothing matches, nothing is
                // erased; among equal entries only the first goes.
                const auto at = std::find(reports.begin(), reports.end(), report);
                if (at != reports.end()) reports.erase(at);
                RebuildList();
                return;
            }
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService, [this, report] { Delete(report); });
        });
}

// Builds the list and the send bar under `parent`; both pages' Build methods use it, so a layout
// change here affects both.
void ReportConversationPage::BuildConversation(GameObject* parent) {
    auto* list = MakePanel("Reports", parent, Color::clear());
    // The lower 170 units stay free for the send bar, which is 130 high and raised by a small gap.
    PlaceBetween(*list, 0, 170);
    reportScrollRect = list->AddComponent<Platform::UI::ScrollRect>();
    reportListViewContainer = GameObject::Create("Content", list);
    auto& c = reportListViewContainer->rectTransform();
    // Anchored and pivoted at the top edge, so the content grows downwards when RebuildList sets
    // its height.
    c.anchorMin = {0, 1};
    c.anchorMax = {1, 1};
    c.pivot = {0.5f, 1};
    c.sizeDelta = {0, 0};
    auto* bar = MakePanel("Send", parent, Color::clear());
    PlaceBottom(*bar, 130, Spacing::small);
    auto* fieldPlace = GameObject::Create("FieldPlace", bar);
    // Taken as centres, the field spans -280 to 500 and the button -490 to -310, leaving 30
    // between them.
    PlaceAt(*fieldPlace, {110, 0}, {780, 110});
    auto* field = MakeInputField("Field", fieldPlace, Platform::UI::TextAlignment::Right);
    const ButtonStyle send{Palette::primary, Palette::onPrimary, FontSize::caption, 180, 110, Radius::pill};
    auto* sendPlace = GameObject::Create("SubmitPlace", bar);
    PlaceAt(*sendPlace, {-400, 0}, {send.width, send.height});
    auto* button = MakeButton("Submit", sendPlace, "ارسال", send);
    button->colors.disabledColor = Palette::disabledTint;
    reportSubmitInputField = bar->AddComponent<Widgets::SubmitInputField>();
    reportSubmitInputField->inputField = field;
    reportSubmitInputField->submitButton = button;
}

// ---- the support page with its categories

void ReportSettingsUI::activePage(PageType value) {
    // Both panels follow this one value, so at most one is visible, and None hides both.
    if (value == activePage_) return;
    activePage_ = value;
    if (categoryPanel) categoryPanel->SetActive(value == PageType::Category);
    if (viewerPanel) viewerPanel->SetActive(value == PageType::Viewer);
}

void ReportSettingsUI::Start() {
    activePage(PageType::Category);
    // Each handler copies its category, as the loop variable is gone when the click comes.
    for (const auto& map : categoryMaps)
        if (map.button) clicks_.push_back(map.button->onClick.AddListener([this, type = map.category] { FetchReportsByCategory(type); }));
    ReportConversationPage::Start();
}

// Reached only with a successful answer, so the menu stays visible while a fetch runs or after it
// fails.
void ReportSettingsUI::OpenViewer(ReportType type, const std::vector<ReportServiceOutput>& received) {
    activePage(PageType::Viewer);
    selectedCategory = type;
    ReportConversationPage::OpenViewer(type, received);
}

// Starts the cooldown, which UpdateCooldownTimer measures against the same server clock.
void ReportSettingsUI::OnSent() { _sentReportTime = ServerTime::now(); }

void ReportSettingsUI::Update() { UpdateCooldownTimer(); }

std::string ReportSettingsUI::CooldownText(std::chrono::milliseconds remaining) {
    return Utilities::CountdownText(remaining, " تا ارسال گزارش بعدی");
}

// Runs on each update and locks the field until the cooldown has passed. If `cooldownMinutes` were
// 2 and 30 seconds had gone by, `elapsedMinutes` would be 0.5, `remaining` 1.5 and the text would
// get 90000 milliseconds.
void ReportSettingsUI::UpdateCooldownTimer() {
    if (!_sentReportTime) {
        if (cooldownTimerContainer) cooldownTimerContainer->SetActive(false);
        return;
    }
    const auto elapsed = ServerTime::now() - *_sentReportTime;
    const double elapsedMinutes =
        std::chrono::duration<double, std::ratio<60>>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed)).count();
    const double remaining = cooldownMinutes - elapsedMinutes;
    // The field must be unlocked before the send time is reset below, because later updates return
    // early and no longer touch it. At exactly 0 the timer is hidden but the field stays locked
    // until a later update.
    if (reportSubmitInputField) reportSubmitInputField->interactable(remaining < 0);
    if (cooldownTimerContainer) cooldownTimerContainer->SetActive(remaining > 0);
    if (remaining < 0) {
        _sentReportTime.reset();
        return;
    }
    if (cooldownTimerText)
        cooldownTimerText->SetText(CooldownText(std::chrono::milliseconds(static_cast<long long>(remaining * 60000))));
}

// Going back from the viewer returns to the categories; only from there does the base class handle
// the closing.
void ReportSettingsUI::CloseQuery() {
    switch (activePage_) {
        case PageType::Viewer: activePage(PageType::Category); break;
        case PageType::Category: Page::CloseQuery(); break;
        case PageType::None: break;
    }
}

ReportSettingsUI* ReportSettingsUI::Build(GameObject* parent) {
    auto* root = MakePanel("ReportSettingsUI", parent, Palette::background);
    Stretch(*root);
    // Switched off before the page component is added, so the page is put together while hidden.
    root->SetActive(false);
    auto* page = root->AddComponent<ReportSettingsUI>();
    page->categoryPanel = MakePanel("Categories", root, Color::clear());
    Stretch(*page->categoryPanel);
    struct Kind {
        ReportType type;
        const char* name;
        const char* caption;
    };
    const Kind kinds[] = {{ReportType::Content, "Content", "ایراد سوال"},
                          {ReportType::Bug, "Bug", "گزارش خطا"},
                          {ReportType::SuggestionCriticism, "Suggestion", "پیشنهاد و انتقاد"},
                          {ReportType::ContactUs, "ContactUs", "تماس با ما"},
                          {ReportType::Payment, "Payment", "پرداخت"}};
    int row = 0;
    for (const auto& k : kinds) {
        auto* card = MakeCard(k.name, page->categoryPanel, Styles::listRow.card);
        // Row n starts at n row heights plus a small gap, and each card is shorter by that gap,
        // which keeps neighbours apart.
        PlaceTop(*card, Size::rowHeight - Spacing::small, Spacing::small + static_cast<float>(row++) * Size::rowHeight);
        card->rectTransform().sizeDelta.x = -2 * Spacing::page;
        CategoryMap map;
        map.category = k.type;
        map.button = card->AddComponent<Platform::UI::Button>();
        map.button->SetTargetGraphic(card->GetComponent<Platform::UI::Image>());
        auto* label = MakeLabel("Label", card, k.caption, Styles::bodyText);
        Stretch(*label->gameObject(), Spacing::medium);
        auto* badge = MakePanel("Badge", card, Palette::danger, Radius::pill);
        PlaceAt(*badge, {-(Size::designWidth / 2 - Spacing::page - 80), 0}, {Size::icon / 2, Size::icon / 2});
        map.unreadCounter = badge->AddComponent<Core::Views::Counter>();
        map.unreadCounter->valueText = MakeLabel("Value", badge, "", FontSize::caption, Palette::onPrimary,
                                                 Platform::UI::TextAlignment::Center);
        badge->SetActive(false);
        // The map is copied into the list, so its button and counter must be filled in before
        // this. Start later attaches the click handlers from these entries.
        page->categoryMaps.push_back(map);
    }
    page->viewerPanel = MakePanel("Viewer", root, Color::clear());
    Stretch(*page->viewerPanel);
    page->BuildConversation(page->viewerPanel);
    page->cooldownTimerContainer = MakePanel("Cooldown", page->viewerPanel, Palette::secondary, Radius::small);
    // Sits just above the send bar, inside the viewer, so it disappears with it when the player
    // returns to the categories.
    PlaceBottom(*page->cooldownTimerContainer, 60, 150);
    page->cooldownTimerContainer->rectTransform().sizeDelta.x = -2 * Spacing::page;
    page->cooldownTimerText = MakeLabel("Text", page->cooldownTimerContainer, "", FontSize::caption,
                                        Palette::onSecondary, Platform::UI::TextAlignment::Center);
    Stretch(*page->cooldownTimerText->gameObject());
    page->cooldownTimerContainer->SetActive(false);
    page->viewerPanel->SetActive(false);
    return page;
}

// ---- one type's page

void ReportTypeSettingUI::OnOpen(bool initial) {
    SettingsDetailPage::OnOpen(initial);
    // Fetches on every opening, not just the initial one, so replies that arrived in between show
    // up.
    FetchReportsByCategory(reportType);
}

ReportTypeSettingUI* ReportTypeSettingUI::Build(GameObject* parent, ReportType type) {
    auto* root = MakePanel("ReportTypeSettingUI", parent, Palette::background);
    Stretch(*root);
    root->SetActive(false);
    auto* page = root->AddComponent<ReportTypeSettingUI>();
    // Must be set before the page is opened, since OnOpen fetches by it. The conversation lies
    // directly on the root, as there is no menu to switch from.
    page->reportType = type;
    page->BuildConversation(root);
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Settings
