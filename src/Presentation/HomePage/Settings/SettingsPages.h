#pragma once

// The small pages of the settings tab, each opened from a button of the settings
// menu in its detail panel: the audio switches (stored when the page closes),
// the chat and notification switches (each change sent at once), the frequently
// asked questions (topics, their questions, an answer; the back key walks back
// one level) and the about page.
//
//   audio->Open(settingsMenu);           // shows itself; closing hides it again
//
// Every page shows its object while open, hides it when closed, and closes itself
// when it is on top again after a page opened on it has closed. Main thread only.

#include <string>
#include <vector>

#include "Core/Page/Page.h"
#include "Domain/Enums/MatchEnums.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::UI {
class Button;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IAccountService;
class IClientService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}
namespace Palquin::Presentation::Settings {
class SettingsService;
}

namespace Palquin::Presentation::HomePage::Settings {

class SliderButton;

// What every page of the settings menu does with its own object.
class SettingsDetailPage : public Core::Page::Page {
public:
    void OnOpen(bool initial) override;

protected:
    void OnClose() override;
};

class AudioSettingsUI : public SettingsDetailPage {
public:
    PALQUIN_PAGE_NAME(AudioSettingsUI)
    SliderButton* musicSliderButton = nullptr;
    SliderButton* sfxSliderButton = nullptr;

    void InjectServices(Presentation::Settings::SettingsService& settingsService);
    void MusicSliderButton_onValueChanged(bool value);
    void SfxSliderButton_onValueChanged(bool value);

    static AudioSettingsUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void OnClose() override;

private:
    Presentation::Settings::SettingsService* _settingsService = nullptr;
    Platform::Engine::Subscription music_, sfx_;
};

class ChatSettingsUI : public SettingsDetailPage {
public:
    PALQUIN_PAGE_NAME(ChatSettingsUI)
    SliderButton* chatStateSliderButton = nullptr;
    SliderButton* notificationStateSliderButton = nullptr;

    void InjectServices(Services::IAccountService& accountService, Applications::IApplicationService& applicationService,
                        Services::IClientService& clientService, ServiceRunners::ServiceRunner& serviceRunner);
    void ChatStateSliderButton_onValueChanged(bool value);
    void NotificationStateSliderButton_onValueChanged(bool value);
    void FriendlyGameStateSliderDropDown_onValueChanged(Domain::Enums::FriendlyGameRequest value);

    static ChatSettingsUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;

private:
    Services::IAccountService* _accountService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Services::IClientService* _clientService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Platform::Engine::Subscription chat_, notification_;
};

class FAQItemView : public Platform::Engine::Component {
public:
    Platform::UI::Button* button = nullptr;
    Platform::UI::Text* titleText = nullptr;

    void Set(const std::string& title);
    // Replaces every handler of the button with `action`.
    void RegisterOnClick(std::function<void()> action);

private:
    Platform::Engine::Subscription click_;
};

class FAQSettingsUI : public SettingsDetailPage {
public:
    PALQUIN_PAGE_NAME(FAQSettingsUI)
    enum class PageType { None = 0, TopicList = 1, QuestionList = 2, Answer = 3 };
    struct QuestionAnswerPair {
        std::string question;
        std::string answer;
    };
    struct FAQModel {
        std::string topic;
        std::vector<QuestionAnswerPair> items;
    };

    Platform::Engine::GameObject* topicListViewContainer = nullptr;
    Platform::Engine::GameObject* topicListViewPanel = nullptr;
    Platform::Engine::GameObject* questionListViewContainer = nullptr;
    Platform::Engine::GameObject* questionListViewPanel = nullptr;
    Platform::Engine::GameObject* questionViewer = nullptr;
    Platform::UI::Text* questionViewerText = nullptr;
    std::vector<FAQModel> faqs;

    PageType activePage() const { return activePage_; }
    void activePage(PageType value);
    void UpdateQuestionList(const std::vector<QuestionAnswerPair>& pairs);
    void ViewQuestion(const QuestionAnswerPair& pair);

    // The questions players ask most, with their answers.
    static std::vector<FAQModel> DefaultQuestions();
    static FAQSettingsUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void CloseQuery() override;

private:
    static FAQItemView* MakeItem(Platform::Engine::GameObject* container, const std::string& name, int index,
                                 const std::string& title);
    PageType activePage_ = PageType::None;
    std::vector<QuestionAnswerPair> shownQuestions_;
};

class AboutUsUI : public SettingsDetailPage {
public:
    PALQUIN_PAGE_NAME(AboutUsUI)
    static AboutUsUI* Build(Platform::Engine::GameObject* parent);
};

}  // namespace Palquin::Presentation::HomePage::Settings
