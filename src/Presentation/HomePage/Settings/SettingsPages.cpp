/*
 * Builds the detail pages of the settings menu and handles their input. A static Build makes a
 * page's widgets under a hidden panel and stores the pointers; the shared OnOpen and OnClose of
 * SettingsDetailPage then show and hide that panel. The audio and chat pages need InjectServices
 * before Start, because Start reads the stored values into the switches and then subscribes to
 * them. From there a flipped audio switch changes the settings in memory until OnClose saves them,
 * while a flipped chat switch goes to a service through SendChange. The question page is a small
 * state machine: activePage picks the visible panel, and clicks and CloseQuery move between its
 * levels.
 */
#include "Presentation/HomePage/Settings/SettingsPages.h"

#include <string>

#include "Core/Page/PageStack.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/Settings/SliderButton.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Settings/SettingsService.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IClientService.h"

namespace Palquin::Presentation::HomePage::Settings {

using namespace Theme;
using Platform::Engine::GameObject;
using Services::Infrastructure::ServiceResponse;

namespace {

// Without a player instance the sound is skipped, so callers need no check of their own.
void Play(const char* sound) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play(sound);
}

void PlaySlider(bool on) { Play(on ? "AudioSliderActivate" : "AudioSliderDeactivate"); }

// A detail page's panel under the menu's detail area, hidden until opened.
GameObject* DetailRoot(GameObject* parent, const char* name) {
    auto* root = MakePanel(name, parent, Palette::background);
    Stretch(*root);
    root->SetActive(false);
    return root;
}

// A labelled switch on one row of a detail page.
SliderButton* SwitchRow(GameObject* parent, const char* name, const char* caption, float top) {
    auto* row = MakeCard(name, parent, Styles::listRow.card);
    PlaceTop(*row, Size::rowHeight, top);
    row->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* label = MakeLabel("Caption", row, caption, Styles::bodyText);
    PlaceAt(*label->gameObject(), {160, 0}, {560, Size::rowHeight - 20});
    auto* place = GameObject::Create("Switch", row);
    PlaceAt(*place, {-330, 0}, {180, 80});
    return SliderButton::Build(place);
}

// Runs one server change of a switch through the runner: handled or done ends it;
// a failure offers retry (the same change when offline) or quit; the switch stays.
template <class Start>
void SendChange(ServiceRunners::ServiceRunner* runner, Applications::IApplicationService* application,
                Platform::Engine::Object* owner, Start start, std::function<void()> again) {
    // With no runner the change is dropped without a prompt. ChatSettingsUI sets its runner
    // together with its services, so this check also keeps the start functions from using a
    // service pointer that was not injected.
    if (!runner) return;
    ServiceRunners::RunScreenCall<void>(
        *runner, owner, false, std::move(start),
        [runner, application, again = std::move(again)](const ServiceResponse<>& r) {
            // Both flags end the call here: isHandled means the response was already dealt with
            // elsewhere, so a prompt for it would be a second reaction to one failure.
            if (r.isHandled || r.isSucceeded) return;
            ServiceRunners::PromptRetryOrQuit(*runner, r, application, again);
        });
}

}  // namespace

// ---- every detail page

void SettingsDetailPage::OnOpen(bool initial) {
    if (initial) {
        gameObject()->SetActive(true);
        // Without this return the page would go on to Close and vanish as soon as it was opened.
        return;
    }
    // On top again after a page opened on it closed: it closes too.
    Close();
}

// A page that overrides this must still call it, as AudioSettingsUI does, or its panel stays
// visible after closing.
void SettingsDetailPage::OnClose() {
    gameObject()->SetActive(false);
    Page::OnClose();
}

// ---- audio

void AudioSettingsUI::InjectServices(Presentation::Settings::SettingsService& settingsService) {
    // Keeps a pointer, not a copy, so the settings service has to outlive the page.
    _settingsService = &settingsService;
}

// Without a service the switches keep their built position and get no handlers. A volume of
// exactly 1 shows as on and any other value as off.
void AudioSettingsUI::Start() {
    if (!_settingsService) return;
    const auto& settings = _settingsService->generalSettings();
    if (musicSliderButton) {
        // The stored value is put in before subscribing, so filling in the switch does not run the
        // handler, which would play a sound and write the setting back.
        musicSliderButton->SetValueSilently(settings.musicVolume() == 1);
        music_ = musicSliderButton->onValueChanged.Subscribe([this](bool v) { MusicSliderButton_onValueChanged(v); });
    }
    if (sfxSliderButton) {
        sfxSliderButton->SetValueSilently(settings.soundEffectVolume() == 1);
        sfx_ = sfxSliderButton->onValueChanged.Subscribe([this](bool v) { SfxSliderButton_onValueChanged(v); });
    }
}

// Maps the switch to full volume or silence, 1 or 0. The change stays in memory here; OnClose is
// what saves it.
void AudioSettingsUI::MusicSliderButton_onValueChanged(bool value) {
    if (_settingsService) _settingsService->generalSettings().set_musicVolume(value ? 1 : 0);
    PlaySlider(value);
}

void AudioSettingsUI::SfxSliderButton_onValueChanged(bool value) {
    if (_settingsService) _settingsService->generalSettings().set_soundEffectVolume(value ? 1 : 0);
    PlaySlider(value);  // at the new volume
}

// Saves both switches in one go, on every close, whether or not a value changed. The base call
// then hides the panel.
void AudioSettingsUI::OnClose() {
    if (_settingsService) _settingsService->Save();
    SettingsDetailPage::OnClose();
}

AudioSettingsUI* AudioSettingsUI::Build(GameObject* parent) {
    auto* root = DetailRoot(parent, "AudioSettingsUI");
    auto* page = root->AddComponent<AudioSettingsUI>();
    page->musicSliderButton = SwitchRow(root, "Music", "موسیقی", Spacing::medium);
    // The second row starts one row height plus a small gap below the first: the first begins at
    // Spacing::medium, so this one begins at medium + rowHeight + small.
    page->sfxSliderButton = SwitchRow(root, "Sfx", "صدای دکمه‌ها", Spacing::medium + Size::rowHeight + Spacing::small);
    return page;
}

// ---- chat and notifications

void ChatSettingsUI::InjectServices(Services::IAccountService& accountService,
                                    Applications::IApplicationService& applicationService,
                                    Services::IClientService& clientService,
                                    ServiceRunners::ServiceRunner& serviceRunner) {
    _accountService = &accountService;
    _applicationService = &applicationService;
    _clientService = &clientService;
    _serviceRunner = &serviceRunner;
}

void ChatSettingsUI::Start() {
    // Account data may be absent. The switches then keep their built position but are still
    // subscribed below, so the player can change them all the same.
    auto data = _accountService ? _accountService->data() : nullptr;
    if (chatStateSliderButton) {
        if (data) chatStateSliderButton->SetValueSilently(data->chatEnabled);
        chat_ = chatStateSliderButton->onValueChanged.Subscribe([this](bool v) { ChatStateSliderButton_onValueChanged(v); });
    }
    if (notificationStateSliderButton) {
        if (data) notificationStateSliderButton->SetValueSilently(data->notificationEnabled);
        notification_ = notificationStateSliderButton->onValueChanged.Subscribe(
            [this](bool v) { NotificationStateSliderButton_onValueChanged(v); });
    }
}

// Plays the sound at once, without waiting for the server. A retry calls this method again with
// the captured value, so it repeats the sound and makes a new request with its own failure prompt.
void ChatSettingsUI::ChatStateSliderButton_onValueChanged(bool value) {
    PlaySlider(value);
    SendChange(
        _serviceRunner, _applicationService, this,
        [this, value](auto callback) { return _accountService->EnableChat(value, std::move(callback)); },
        [this, value] { ChatStateSliderButton_onValueChanged(value); });
}

// Works like the chat switch, but the change goes to the client service rather than the account
// service.
void ChatSettingsUI::NotificationStateSliderButton_onValueChanged(bool value) {
    PlaySlider(value);
    SendChange(
        _serviceRunner, _applicationService, this,
        [this, value](auto callback) { return _clientService->SetNotificationState(value, std::move(callback)); },
        [this, value] { NotificationStateSliderButton_onValueChanged(value); });
}

// Sends a choice among several values instead of on or off, so it plays no slider sound; failure
// and retry go the same way as for the switches.
void ChatSettingsUI::FriendlyGameStateSliderDropDown_onValueChanged(Domain::Enums::FriendlyGameRequest value) {
    SendChange(
        _serviceRunner, _applicationService, this,
        [this, value](auto callback) { return _accountService->SetFriendlyGameState(value, std::move(callback)); },
        [this, value] { FriendlyGameStateSliderDropDown_onValueChanged(value); });
}

ChatSettingsUI* ChatSettingsUI::Build(GameObject* parent) {
    auto* root = DetailRoot(parent, "ChatSettingsUI");
    auto* page = root->AddComponent<ChatSettingsUI>();
    page->chatStateSliderButton = SwitchRow(root, "Chat", "گفتگو با دیگران", Spacing::medium);
    page->notificationStateSliderButton =
        SwitchRow(root, "Notification", "اعلان نوبت بازی", Spacing::medium + Size::rowHeight + Spacing::small);
    return page;
}

// ---- frequently asked questions

void FAQItemView::Set(const std::string& title) {
    if (titleText) titleText->SetText(title);
}

void FAQItemView::RegisterOnClick(std::function<void()> action) {
    // Without a button the action is dropped and the row stays unclickable.
    if (!button) return;
    // Clearing has to come before AddListener, or it would remove the new handler too.
    button->onClick.Clear();
    click_ = button->onClick.AddListener(std::move(action));
}

FAQItemView* FAQSettingsUI::MakeItem(GameObject* container, const std::string& name, int index,
                                     const std::string& title) {
    auto* row = MakeCard(name, container, Styles::listRow.card);
    // Rows repeat every rowHeight but are Spacing::small shorter, which leaves the gap between
    // them. Index 2, for example, starts at 2 * rowHeight and ends Spacing::small before row 3.
    PlaceTop(*row, Size::rowHeight - Spacing::small, static_cast<float>(index) * Size::rowHeight);
    row->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* view = row->AddComponent<FAQItemView>();
    view->button = row->AddComponent<Platform::UI::Button>();
    view->button->SetTargetGraphic(row->GetComponent<Platform::UI::Image>());
    view->titleText = MakeLabel("Title", row, "", Styles::bodyText);
    Stretch(*view->titleText->gameObject(), Spacing::medium);
    view->Set(title);
    return view;
}

// Makes the topic rows once from faqs, so faqs must be filled before Start, as Build does. Later
// changes to the list do not add or rename rows.
void FAQSettingsUI::Start() {
    if (topicListViewContainer) {
        int i = 0;
        for (const auto& topic : faqs) {
            auto* item = MakeItem(topicListViewContainer, "Topic" + std::to_string(i), i, topic.topic);
            // Captures the index by value, since i moves on with the loop. The topic is looked up
            // at click time without a range check, so faqs must not become shorter after Start.
            item->RegisterOnClick([this, i] {
                Play("AudioClick");
                activePage(PageType::QuestionList);
                UpdateQuestionList(faqs[static_cast<std::size_t>(i)].items);
            });
            ++i;
        }
    }
    // Moves the page from None to its first level; until this runs, CloseQuery ignores the back
    // request.
    activePage(PageType::TopicList);
}

void FAQSettingsUI::activePage(PageType value) {
    // Asking for the level already shown does nothing. As the page starts at None, the first call
    // from Start gets past this check and sets all the panels.
    if (value == activePage_) return;
    activePage_ = value;
    if (topicListViewPanel) topicListViewPanel->SetActive(value == PageType::TopicList);
    if (questionListViewPanel) questionListViewPanel->SetActive(value == PageType::QuestionList);
    if (questionViewer) questionViewer->SetActive(value == PageType::Answer);
}

// Replaces the question rows with those of one topic. An empty list leaves no visible rows;
// without a container it returns early and the remembered questions stay as they were.
void FAQSettingsUI::UpdateQuestionList(const std::vector<QuestionAnswerPair>& pairs) {
    if (!questionListViewContainer) return;
    // Walking forward by index counts on Destroy leaving the child in the container for the
    // moment. If children went at once, the next would slide into the freed index and be skipped.
    for (std::size_t i = 0; i < questionListViewContainer->childCount(); ++i) {
        auto* old = questionListViewContainer->GetChild(i);
        // New rows reuse names such as Question0, so an old row is renamed and hidden first and
        // cannot be mistaken for its replacement while it waits to be destroyed.
        old->SetName("Removed");
        old->SetActive(false);
        Platform::Engine::Object::Destroy(old);
    }
    // The click handlers read this copy, so the caller's list need not outlive the call.
    shownQuestions_ = pairs;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        auto* item = MakeItem(questionListViewContainer, "Question" + std::to_string(i), static_cast<int>(i),
                              pairs[i].question);
        item->RegisterOnClick([this, i] {
            Play("AudioClick");
            // The bound check covers a click from a row of an earlier, longer list. After going
            // from a topic with two questions to one with a single question, index 1 is ignored.
            if (i < shownQuestions_.size()) ViewQuestion(shownQuestions_[i]);
        });
    }
}

void FAQSettingsUI::ViewQuestion(const QuestionAnswerPair& pair) {
    // The text is set before the panel is shown, so the previous answer does not appear first.
    if (questionViewerText) questionViewerText->SetText(pair.answer);
    activePage(PageType::Answer);
}

// Closes the page only from the topic list; deeper levels go up one step instead. Coming back from
// an answer shows the existing question rows again without rebuilding them.
void FAQSettingsUI::CloseQuery() {
    switch (activePage_) {
        case PageType::TopicList: Page::CloseQuery(); break;
        case PageType::QuestionList: activePage(PageType::TopicList); break;
        case PageType::Answer: activePage(PageType::QuestionList); break;
        case PageType::None: break;
    }
}

std::vector<FAQSettingsUI::FAQModel> FAQSettingsUI::DefaultQuestions() {
    // The order here is the order of the rows on screen. The answers are fixed text, including
    // figures such as six rounds with three questions for each player, so a change to the game's
    // rules has to be made here as well.
    return {
        {"رقابت نوبتی",
         {{"هر رقابت چند دور دارد؟", "هر رقابت شش دور دارد و در هر دور هر کدام از شما سه سوال جواب می‌دهید."},
          {"اگر نوبتم را بازی نکنم چه می‌شود؟",
           "اگر تا پایان زمان نوبت بازی نکنی، زمانت تمام می‌شود و رقابت را می‌بازی."}}},
        {"سکه‌ها",
         {{"سکه را چطور به دست بیاورم؟",
           "با بردن رقابت‌ها، جایزه روزانه، دعوت از دوستان و دیدن ویدیوها سکه جمع می‌کنی."},
          {"سکه به چه کاری می‌آید؟", "با سکه از کمک‌ها استفاده می‌کنی، چهره‌ات را عوض می‌کنی و رقابت تازه می‌سازی."}}},
        {"گروه‌ها",
         {{"چطور عضو یک گروه شوم؟", "از زبانه گروه، گروهی را پیدا کن و درخواست عضویت بده."}}},
    };
}

FAQSettingsUI* FAQSettingsUI::Build(GameObject* parent) {
    auto* root = DetailRoot(parent, "FAQSettingsUI");
    auto* page = root->AddComponent<FAQSettingsUI>();
    page->faqs = DefaultQuestions();
    page->topicListViewPanel = MakePanel("Topics", root, Color::clear());
    Stretch(*page->topicListViewPanel, Spacing::small);
    // Container and panel are the same object here, so rows sit directly in the panel that
    // activePage shows and hides. The question list is set up the same way.
    page->topicListViewContainer = page->topicListViewPanel;
    page->questionListViewPanel = MakePanel("Questions", root, Color::clear());
    Stretch(*page->questionListViewPanel, Spacing::small);
    page->questionListViewContainer = page->questionListViewPanel;
    page->questionViewer = MakeCard("Answer", root);
    PlaceTop(*page->questionViewer, 600, Spacing::small);
    page->questionViewer->rectTransform().sizeDelta.x = -2 * Spacing::page;
    page->questionViewerText = MakeLabel("Text", page->questionViewer, "", Styles::bodyText);
    Stretch(*page->questionViewerText->gameObject(), Spacing::medium);
    // activePage first runs in Start, so the two deeper panels are hidden here by hand and the
    // page begins with just the topics.
    page->questionListViewPanel->SetActive(false);
    page->questionViewer->SetActive(false);
    return page;
}

// ---- about

AboutUsUI* AboutUsUI::Build(GameObject* parent) {
    auto* root = DetailRoot(parent, "AboutUsUI");
    auto* card = MakeCard("Card", root);
    // The card has a fixed height of 500 and does not grow with its text, so a longer text needs a
    // new height here.
    PlaceTop(*card, 500, Spacing::small);
    card->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* text = MakeLabel("Text", card,
                           "کوروالن بازی مسابقه‌ای دانستنی‌هاست: با دوستانت و بازیکنان دیگر رقابت کن، در گروه‌ها "
                           "همراه شو و در لیگ‌ها بالا برو.",
                           Styles::bodyText);
    Stretch(*text->gameObject(), Spacing::medium);
    // The page needs no pointers to its widgets: the text is fixed, and showing and hiding come
    // from SettingsDetailPage.
    return root->AddComponent<AboutUsUI>();
}

}  // namespace Palquin::Presentation::HomePage::Settings
