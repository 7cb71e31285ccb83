#pragma once

// The two small dialogs of the event page. `EventMissionPopup` lists one
// mission's tasks, one `EventTask` row per `TaskData` record the mission map
// builds (title, done mark, progress bar and text, the self-report look, the
// instructions, the task's total score, the optional label) and runs a row's
// action when its button is pressed. `EventInfoPopup` is a title and a text;
// an `EventInfoData` on the event page opens it with the event's guide.
//
//   auto* popup = DialogBoxManager::Get<EventMissionPopup>(EventMissionPopup::templateName);
//   popup->Setup(mission.title, rows);   // a second Setup replaces the rows
//   popup->Open();
//
// Main thread only; the dialogs are owned by the dialog manager.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Core/Dialogs/DialogBox.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/Template.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Core::Dialogs {
class DialogBoxManager;
}

namespace Palquin::Presentation::HomePage::Home::Event {

// One task row of the mission popup.
class EventTask : public Platform::Engine::Component {
public:
    Platform::UI::Button* onClick = nullptr;
    Platform::UI::Text* description = nullptr;
    Platform::UI::Image* toggleImage = nullptr;
    Platform::UI::SpritePtr undone, done;
    Platform::UI::Image* progressFill = nullptr;
    Platform::UI::Text* progressText = nullptr;
    Platform::UI::SpritePtr regularSprite, selfReportSprite;
    Platform::UI::Text* instructionsLabel = nullptr;
    Platform::UI::Text* scoreText = nullptr;
    Platform::UI::Text* optionalLabel = nullptr;
    // The template's colours of the done mark and of the button by its look.
    Platform::UI::Color doneColor{}, undoneColor{}, regularColor{}, selfReportColor{};

    void SetDescription(const std::string& text);
    void Toggle(bool on);
    // The bar spans `fill` (clamped to 0..1) of its parent's width.
    void SetProgress(float fill, const std::string& text);
    void SetButtonSprite(bool isSelfReport);
    void SetInstructionsText(const std::optional<std::string>& text);
    void SetScore(std::int64_t totalScore);
    void SetOptional(bool isOptional);
};

class EventMissionPopup : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "EventMissionPopup";

    struct TaskData {
        std::string title{};
        bool isCompleted = false;
        std::function<void()> onClick{};  // may be empty
        float progressFillAmount = 0;
        std::string progressText{};
        bool useSelfReportSprite = false;
        std::optional<std::string> instructionsText{};
        std::int64_t totalScore = 0;
        bool isOptional = false;
    };

    Platform::UI::Template taskTemplate;  // an EventTask row
    Platform::Engine::Weak<Platform::Engine::GameObject> tasksContainer;
    Platform::UI::Button* closeButton = nullptr;

    void Setup(const std::string& missionTitle, const std::vector<TaskData>& tasks);
    void OnClose() { Close(); }
    // The back key closes it, as its close button does.
    void Escape() override { Close(); }
    std::vector<EventTask*> rows() const;

    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;

private:
    void PopulateTasks(const std::vector<TaskData>& tasks);
    std::vector<Platform::Engine::Subscription> rowClicks_;
    Platform::Engine::Subscription close_;
};

class EventInfoPopup : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "EventInfoPopup";
    Platform::UI::Button* closeButton = nullptr;
    void OnClose() { Close(); }
    void Escape() override { Close(); }
    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;

private:
    Platform::Engine::Subscription close_;
};

// The event's guide, set on the page; `ShowInfo` opens it in the info dialog.
class EventInfoData : public Platform::Engine::Component {
public:
    std::string title;
    std::string description;
    EventInfoPopup* ShowInfo();
    // "\r\n" and then a lone "\r" become "\n"; an empty text stays as it is.
    static std::string UnifyLineEnds(const std::string& text);
};

}  // namespace Palquin::Presentation::HomePage::Home::Event
