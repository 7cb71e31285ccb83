/*
 * Builds the event page's two dialogs in code and fills them with data. The Register methods hand
 * a builder to the dialog manager, which must happen before a dialog is asked for by its template
 * name. The mission popup's builder also stores a row template. Each Setup drops the old rows,
 * instantiates one row per task record and pushes the record through the row's setters, which skip
 * parts that are not wired. Builder and setters depend on each other: the progress setter works
 * only with the anchors the row builder gives the fill.
 */
#include "Presentation/HomePage/Home/Event/EventMissionPopup.h"

#include <algorithm>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/LayoutGroup.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::Event {

using Platform::Engine::GameObject;
using namespace Theme;

// ---- a task row

void EventTask::SetDescription(const std::string& text) {
    if (description) description->SetText(text);
}

// Sprite and colour change together, so Toggle(false) fully restores the undone look after an
// earlier Toggle(true).
void EventTask::Toggle(bool on) {
    if (!toggleImage) return;
    toggleImage->sprite = on ? done : undone;
    toggleImage->color = on ? doneColor : undoneColor;
}

// The fill's width is written as a share of its parent's measured width. With a parent 400 wide, a
// fill of 0.25 gives 100, and 1.5 is clamped to the full 400. The text is set even when the bar is
// missing.
void EventTask::SetProgress(float fill, const std::string& text) {
    if (progressFill) {
        auto* parent = progressFill->rectTransform().parent();
        if (parent) {
            const float width = Platform::UI::RectGeometry::GetSize(*parent).x;
            // sizeDelta.x equals the width only because both x anchors of the fill sit at the same
            // point; with stretched anchors it would be added to the parent's width instead.
            progressFill->rectTransform().sizeDelta.x = width * std::clamp(fill, 0.0f, 1.0f);
        }
    }
    if (progressText) progressText->SetText(text);
}

void EventTask::SetButtonSprite(bool isSelfReport) {
    if (!onClick) return;
    // The button's target graphic is preferred; an Image on the button's own object is the
    // fallback when the target is unset or is not an Image.
    auto* image = dynamic_cast<Platform::UI::Image*>(onClick->targetGraphic.Get());
    if (!image) image = onClick->GetComponent<Platform::UI::Image>();
    if (!image) return;
    const auto& sprite = isSelfReport ? selfReportSprite : regularSprite;
    // Leaving before the assignments keeps sprite and colour paired: without a sprite for this
    // look, the button keeps its previous colour too.
    if (!sprite) return;
    image->sprite = sprite;
    image->color = isSelfReport ? selfReportColor : regularColor;
}

// No value and an empty string are treated alike: both hide the label. A later non-empty text
// shows it again.
void EventTask::SetInstructionsText(const std::optional<std::string>& text) {
    if (!instructionsLabel) return;
    const std::string shown = text.value_or("");
    instructionsLabel->SetText(shown);
    instructionsLabel->gameObject()->SetActive(!shown.empty());
}

void EventTask::SetScore(std::int64_t totalScore) {
    if (scoreText) scoreText->SetText(std::to_string(totalScore));
}

void EventTask::SetOptional(bool isOptional) {
    if (optionalLabel) optionalLabel->gameObject()->SetActive(isOptional);
}

// ---- the mission popup

void EventMissionPopup::OnCreate() {
    DialogBox::OnCreate();
    if (closeButton) close_ = Platform::UI::ReplaceClickListeners(Platform::Engine::Weak<Platform::UI::Button>(closeButton), [this] { OnClose(); });
}

void EventMissionPopup::Setup(const std::string& missionTitle, const std::vector<TaskData>& tasks) {
    SetTitle(missionTitle);
    PopulateTasks(tasks);
}

// Without a container or a template nothing changes, so rows from an earlier call stay. Otherwise
// the old click subscriptions go first, then the old rows, and the new rows are added in the order
// of the task list.
void EventMissionPopup::PopulateTasks(const std::vector<TaskData>& tasks) {
    auto* container = tasksContainer.Get();
    if (!container || !taskTemplate) return;
    rowClicks_.clear();
    auto& rt = container->rectTransform();
    // Counting down keeps the remaining indexes valid whether or not a destroyed child leaves its
    // parent at once.
    for (std::size_t i = rt.childCount(); i-- > 0;) {
        auto* child = rt.GetChild(i)->gameObject();
        child->SetActive(false);  // out of the layout at once; gone at the end of the frame
        Platform::Engine::Object::Destroy(child);
    }
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const auto& task = tasks[i];
        auto* row = taskTemplate.Instantiate<EventTask>(container);
        // A row that cannot be made is skipped without shifting the others: names follow the
        // task's index, so they may have a gap.
        if (!row) continue;
        row->gameObject()->SetName("EventTask-" + std::to_string(i));
        row->SetDescription(task.title);
        row->Toggle(task.isCompleted);
        row->SetProgress(task.progressFillAmount, task.progressText);
        row->SetButtonSprite(task.useSelfReportSprite);
        row->SetInstructionsText(task.instructionsText);
        row->SetScore(task.totalScore);
        row->SetOptional(task.isOptional);
        if (row->onClick) {
            // The action is copied into the handler, so the caller's task list may be gone by the
            // time the button is pressed. An empty action makes the press do nothing.
            rowClicks_.push_back(Platform::UI::ReplaceClickListeners(
                Platform::Engine::Weak<Platform::UI::Button>(row->onClick), [action = task.onClick] {
                    if (action) action();
                }));
        }
    }
}

std::vector<EventTask*> EventMissionPopup::rows() const {
    std::vector<EventTask*> out;
    auto* container = tasksContainer.Get();
    if (!container) return out;
    auto& rt = container->rectTransform();
    for (std::size_t i = 0; i < rt.childCount(); ++i) {
        auto* child = rt.GetChild(i)->gameObject();
        // Rows replaced earlier in the same frame are still children but already inactive; this
        // test keeps them out of the result.
        if (!child->activeSelf()) continue;
        if (auto* row = child->GetComponent<EventTask>()) out.push_back(row);
    }
    return out;
}

namespace {

constexpr float kRowHeight = 300;
constexpr float kFormHeight = 1400;

// Builds one row inactive and switches it on last, once its parts are in place. Horizontal offsets
// count from the middle of the row, so half the row width is its right edge and minus half its
// left.
GameObject* BuildTaskRow(GameObject* parent) {
    auto* root = GameObject::Create("EventTask", parent, /*active=*/false);
    root->rectTransform().sizeDelta = {Size::dialogWidth - 2 * Spacing::medium, kRowHeight};
    auto* element = root->AddComponent<Platform::UI::LayoutElement>();
    // Minimum and preferred height are equal, so the popup's vertical layout has no reason to
    // squeeze a row below kRowHeight.
    element->minHeightValue = kRowHeight;
    element->preferredHeightValue = kRowHeight;
    auto* card = MakePanel("Card", root, Palette::background, Radius::small);
    Stretch(*card, Spacing::tiny);
    auto* row = root->AddComponent<EventTask>();

    // Right: the done mark; beside it the title, the instructions under it; left: the button.
    auto* mark = MakePanel("Toggle", card, Palette::divider, Radius::pill);
    PlaceAt(*mark, {(Size::dialogWidth - 2 * Spacing::medium) / 2 - Spacing::large - Spacing::small, Spacing::large},
            {Spacing::large, Spacing::large});
    row->toggleImage = mark->GetComponent<Platform::UI::Image>();
    row->done = Platform::UI::Sprite::Create("TaskDone");
    row->undone = Platform::UI::Sprite::Create("TaskUndone");
    row->doneColor = Palette::success;
    row->undoneColor = Palette::divider;

    const float textWidth = Size::dialogWidth - 2 * Spacing::medium - 2 * Spacing::large - Size::buttonWidth / 2 - Spacing::medium;
    // The text's right edge lies two large spacings and a small one inside the row, half a large
    // spacing clear of the done mark. Subtracting half the text width turns that edge into the
    // centre that PlaceAt is given.
    const float textX = (Size::dialogWidth - 2 * Spacing::medium) / 2 - 2 * Spacing::large - Spacing::small - textWidth / 2;
    row->description = MakeLabel("Description", card, "", Styles::bodyText);
    PlaceAt(*row->description->gameObject(), {textX, Spacing::large}, {textWidth, FontSize::headline});
    row->instructionsLabel = MakeLabel("Instructions", card, "", Styles::mutedText);
    PlaceAt(*row->instructionsLabel->gameObject(), {textX, -Spacing::small}, {textWidth, FontSize::title});
    row->optionalLabel = MakeLabel("Optional", card, "اختیاری", Styles::mutedText);
    PlaceAt(*row->optionalLabel->gameObject(), {textX, -Spacing::small - FontSize::title}, {textWidth, FontSize::title});

    // The progress bar across the bottom, its share filled from the right, the count beside it.
    auto* bar = MakePanel("Progress", card, Palette::divider, Radius::pill);
    // The bar is two icon sizes narrower than the text and moved right by one, so their right
    // edges still line up. The space freed on the left holds the progress text.
    PlaceAt(*bar, {textX + Size::icon, -kRowHeight / 2 + Spacing::large}, {textWidth - Size::icon * 2, Spacing::small});
    auto* fill = MakePanel("Fill", bar, Palette::primary, Radius::pill);
    auto& f = fill->rectTransform();
    // Both x anchors and the pivot sit on the right edge, so the fill grows leftwards as
    // SetProgress raises sizeDelta.x. The y anchors span 0 to 1, so a zero height delta means the
    // bar's full height.
    f.anchorMin = {1, 0};
    f.anchorMax = {1, 1};
    f.pivot = {1, 0.5f};
    f.anchoredPosition = {0, 0};
    f.sizeDelta = {0, 0};
    row->progressFill = fill->GetComponent<Platform::UI::Image>();
    row->progressText = MakeLabel("ProgressText", card, "", Styles::mutedText);
    row->progressText->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceAt(*row->progressText->gameObject(), {textX - textWidth / 2 + Size::icon, -kRowHeight / 2 + Spacing::large},
            {Size::icon * 2 - Spacing::small, FontSize::title});

    // The task's button and its score.
    const float buttonX = -(Size::dialogWidth - 2 * Spacing::medium) / 2 + Size::buttonWidth / 4 + Spacing::small;
    auto* button = MakeButton("Go", card, "انجام", Styles::primaryButton);
    PlaceAt(*button->gameObject(), {buttonX, Spacing::medium}, {Size::buttonWidth / 2 - Spacing::medium, Size::buttonHeight * 0.8f});
    row->onClick = button;
    row->regularSprite = Platform::UI::Sprite::Create("TaskGo");
    row->selfReportSprite = Platform::UI::Sprite::Create("TaskSelfReport");
    row->regularColor = Palette::primary;
    row->selfReportColor = Palette::successText;  // dark enough for the white caption
    row->scoreText = MakeLabel("Score", card, "0", FontSize::caption, Palette::text, Platform::UI::TextAlignment::Center);
    PlaceAt(*row->scoreText->gameObject(), {buttonX, -kRowHeight / 2 + Spacing::large}, {Size::buttonWidth / 2, FontSize::title});
    root->SetActive(true);
    return root;
}

GameObject* BuildPopup(GameObject* parent) {
    auto frame = MakeDialogFrame(EventMissionPopup::templateName, parent, kFormHeight, "", 110);
    auto* box = frame.root->AddComponent<EventMissionPopup>();
    box->titleText = frame.title;
    box->form = frame.form;
    auto* list = GameObject::Create("Tasks", frame.form);
    // The top inset builds on the same 110 that is passed to MakeDialogFrame; change them
    // together. The bottom inset leaves the close button a medium spacing below and above it.
    PlaceBetween(*list, 110 + Spacing::medium, Size::buttonHeight + 2 * Spacing::medium);
    auto& l = list->rectTransform();
    // The negative width delta insets the list by a medium spacing on each side, which matches the
    // row width used in BuildTaskRow.
    l.sizeDelta.x = -2 * Spacing::medium;
    auto* layout = list->AddComponent<Platform::UI::VerticalLayoutGroup>();
    layout->childControlWidth = layout->childControlHeight = true;
    layout->childForceExpandWidth = true;
    // Spare height is not shared out, so a mission with a single task shows one row of normal
    // height, not one stretched over the list.
    layout->childForceExpandHeight = false;
    box->tasksContainer = list;
    box->taskTemplate = Platform::UI::Template("EventTask", BuildTaskRow);
    box->closeButton = MakeButtonFromBottom("Close", frame.form, "بستن", Styles::secondaryButton, Spacing::medium);
    return frame.root;
}

GameObject* BuildInfo(GameObject* parent) {
    auto frame = MakeDialogFrame(EventInfoPopup::templateName, parent, 1000, "", 110);
    auto* box = frame.root->AddComponent<EventInfoPopup>();
    box->titleText = frame.title;
    box->form = frame.form;
    auto* text = MakeLabel("Message", frame.form, "", Styles::bodyText);
    PlaceBetween(*text->gameObject(), 110 + Spacing::medium, Size::buttonHeight + 2 * Spacing::medium);
    text->rectTransform().sizeDelta.x = -2 * Spacing::large;
    box->messageText = text;
    box->closeButton = MakeButtonFromBottom("Close", frame.form, "بستن", Styles::secondaryButton, Spacing::medium);
    return frame.root;
}

}  // namespace

void EventMissionPopup::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildPopup);
}

// ---- the info dialog

void EventInfoPopup::OnCreate() {
    DialogBox::OnCreate();
    if (closeButton) close_ = Platform::UI::ReplaceClickListeners(Platform::Engine::Weak<Platform::UI::Button>(closeButton), [this] { OnClose(); });
}

void EventInfoPopup::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildInfo);
}

// Works in one pass, and the result is never longer than the input, so one reserve is enough.
// "a\r\nb\rc" becomes "a\nb\nc", and "\r\r\n" becomes two line ends, since only a "\n" directly
// after a "\r" is swallowed.
std::string EventInfoData::UnifyLineEnds(const std::string& text) {
    if (text.empty()) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // The bounds check comes first so that a "\r" ending the text is not followed by a
            // read past it.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Returns null when there is no current dialog manager. Line ends are unified only in the
// description; the title is shown as stored.
EventInfoPopup* EventInfoData::ShowInfo() {
    if (!Core::Dialogs::DialogBoxManager::current()) return nullptr;
    auto* box = Core::Dialogs::DialogBoxManager::Get<EventInfoPopup>(EventInfoPopup::templateName);
    box->Open();
    if (auto* t = box->titleText.Get()) t->SetText(title);
    if (auto* m = box->messageText.Get()) m->SetText(UnifyLineEnds(description));
    return box;
}

}  // namespace Palquin::Presentation::HomePage::Home::Event
