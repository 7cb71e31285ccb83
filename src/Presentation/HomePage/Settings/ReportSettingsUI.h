#pragma once

// Writing to support and reading the replies. `ReportSettingsUI` is the support
// page of the settings menu: a button per report type (each with its unread
// count), then the conversation of the chosen type with a field to send a new
// report and a short cooldown after each one sent. `ReportTypeSettingUI` opens
// straight on one type's conversation, without cooldown. Opening a
// conversation marks its replies seen and lowers the settings badges.
//
//   reports->Open(settingsMenu);
//
// A one-character report is refused before anything is sent; a delete the server
// does not find counts as done. Main thread only.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Core/Utils/DateTime.h"
#include "Domain/Enums/AccountEnums.h"
#include "Presentation/HomePage/Settings/SettingsPages.h"
#include "Services/Models/Support/ReportServiceOutput.h"

namespace Palquin::Platform::UI {
class ScrollRect;
}
namespace Palquin::Core::Views {
class Counter;
}
namespace Palquin::Services {
class IStartupService;
class ISupportService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::Widgets {
class SubmitInputField;
}

namespace Palquin::Presentation::HomePage::Settings {

class ReportItemView : public Platform::Engine::Component {
public:
    Platform::UI::Text* createdDateText = nullptr;
    Platform::UI::Button* deleteButton = nullptr;
    Platform::Engine::GameObject* replyPanel = nullptr;
    Platform::UI::Text* replyText = nullptr;
    Platform::UI::Text* reportText = nullptr;

    void Set(const std::string& report, const std::string& reply, const Core::Utils::DateTime& createdDate,
             std::function<void()> onDelete);
    void RegisterOnClick(std::function<void()>) {}

private:
    Platform::Engine::Subscription delete_;
};

// What both report pages do with one type's conversation.
class ReportConversationPage : public SettingsDetailPage {
public:
    Widgets::SubmitInputField* reportSubmitInputField = nullptr;
    Platform::Engine::GameObject* reportListViewContainer = nullptr;
    Platform::UI::ScrollRect* reportScrollRect = nullptr;
    std::vector<Services::Models::Support::ReportServiceOutput> reports;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::ISupportService& supportService,
                        Applications::IApplicationService& applicationService, Services::IStartupService& startupService);

    void FetchReportsByCategory(Domain::Enums::ReportType type);
    virtual void OpenViewer(Domain::Enums::ReportType type,
                            const std::vector<Services::Models::Support::ReportServiceOutput>& received);
    void MarkAsRead(Domain::Enums::ReportType type);
    void ReportSubmitInputField_OnSubmit(const std::string& text);
    void Delete(const Services::Models::Support::ReportServiceOutput& report);

protected:
    virtual Domain::Enums::ReportType typeToSend() const = 0;
    virtual void OnSent() {}
    void Start() override;
    void RebuildList();
    void ScrollDown();
    // The conversation part of a page: the list over a field with its send button.
    void BuildConversation(Platform::Engine::GameObject* parent);

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::ISupportService* supportService_ = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Services::IStartupService* _startupService = nullptr;

private:
    Platform::Engine::Subscription submit_;
};

class ReportSettingsUI : public ReportConversationPage {
public:
    PALQUIN_PAGE_NAME(ReportSettingsUI)
    enum class PageType { None = 0, Category = 1, Viewer = 2 };
    struct CategoryMap {
        Platform::UI::Button* button = nullptr;
        Domain::Enums::ReportType category = Domain::Enums::ReportType::Content;
        Core::Views::Counter* unreadCounter = nullptr;
    };
    static constexpr const char* tooShortText = "حداقل دو کاراکتر وارد کن";

    std::vector<CategoryMap> categoryMaps;
    Platform::Engine::GameObject* categoryPanel = nullptr;
    float cooldownMinutes = 1.0f;
    Platform::Engine::GameObject* cooldownTimerContainer = nullptr;
    Platform::UI::Text* cooldownTimerText = nullptr;
    Platform::Engine::GameObject* viewerPanel = nullptr;
    Domain::Enums::ReportType selectedCategory = Domain::Enums::ReportType::Content;

    PageType activePage() const { return activePage_; }
    void activePage(PageType value);
    void OpenViewer(Domain::Enums::ReportType type,
                    const std::vector<Services::Models::Support::ReportServiceOutput>& received) override;
    void UpdateCooldownTimer();
    // The countdown text of a remaining span (whole hours, days included).
    static std::string CooldownText(std::chrono::milliseconds remaining);

    static ReportSettingsUI* Build(Platform::Engine::GameObject* parent);

protected:
    Domain::Enums::ReportType typeToSend() const override { return selectedCategory; }
    void OnSent() override;
    void Start() override;
    void Update() override;
    void CloseQuery() override;

private:
    PageType activePage_ = PageType::None;
    std::optional<Core::Utils::DateTime> _sentReportTime;
    std::vector<Platform::Engine::Subscription> clicks_;
};

class ReportTypeSettingUI : public ReportConversationPage {
public:
    PALQUIN_PAGE_NAME(ReportTypeSettingUI)
    Domain::Enums::ReportType reportType = Domain::Enums::ReportType::ContactUs;

    void OnOpen(bool initial) override;

    static ReportTypeSettingUI* Build(Platform::Engine::GameObject* parent, Domain::Enums::ReportType type);

protected:
    Domain::Enums::ReportType typeToSend() const override { return reportType; }
};

}  // namespace Palquin::Presentation::HomePage::Settings
