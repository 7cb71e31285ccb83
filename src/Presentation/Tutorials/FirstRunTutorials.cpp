/*
 * Builds the chain of first-run tutorial steps under one canvas and starts it once the home list
 * is ready. The steps table gives each step's id, text and box side, and BuildFirstRunTutorials
 * pairs it by index with the scene buttons from its caller. BuildStep turns each pair into an
 * inactive overlay of dim, pointer and text box, which the TutorialManager's list collects in
 * table order. The TutorialDirector goes on the same root, and a starter component there polls the
 * home page and then calls its Play.
 */
#include "Presentation/Tutorials/FirstRunTutorials.h"

#include <string>

#include "Core/Tutorials/SimpleTutorial.h"
#include "Core/Tutorials/TutorialManager.h"
#include "Core/Tutorials/TutorialTextbox.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Routine.h"
#include "Presentation/HomePage/Home/GameMenu/GameMenuUI.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/GameMenuScrollController.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/HomePage/HomeUI.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Tutorials/TutorialDirector.h"

namespace Palquin::Presentation::Tutorials {

using namespace Theme;
using Core::Tutorials::SimpleTutorial;
using Core::Tutorials::TutorialManager;
using Core::Tutorials::TutorialTextbox;
using Platform::Engine::GameObject;
using Platform::UI::Button;

namespace {

// Starts the chain on the first frame the home list shows its main panel: the
// steps point at its buttons.
class FirstRunTutorialStarter : public Platform::Engine::Component {
public:
    // Set by BuildFirstRunTutorials right after the component is added. While it is null the wait
    // still runs, but nothing plays at its end.
    TutorialDirector* director = nullptr;

protected:
    void Start() override { StartCoroutine(WaitAndPlay()); }

private:
    // Walks from the home page to the list's main panel and answers false at the first link that
    // is missing, so the wait simply goes on. A game menu of another type also counts as missing,
    // since the dynamic_cast then gives null. Everything is looked up afresh on each call, so no
    // pointer is kept between polls.
    static bool MainPanelShown() {
        auto* home = HomePage::HomePageUI::instance();
        auto* menu = home && home->homeUI()
                         ? dynamic_cast<HomePage::Home::GameMenu::GameMenuUI*>(home->homeUI()->gameMenuUI())
                         : nullptr;
        if (!menu || !menu->isOpen() || !menu->gameMenuScrollDataProvider) return false;
        auto* list = menu->gameMenuScrollDataProvider->scroller;
        return list && list->GetMainPanelView() != nullptr;
    }

    Platform::Engine::Routine WaitAndPlay() {
        Platform::Engine::WaitUntil shown([] { return MainPanelShown(); });
        co_await shown;
        if (director) director->Play();
    }
};

struct Step {
    const char* id;
    const char* text;
    // Above the target (the box's bottom at the target's top), else below it.
    bool above = true;
};

// The order matters: sceneTargets in BuildFirstRunTutorials is matched to this table by index, so
// a step added, removed or moved here needs the same change there.
constexpr Step steps[] = {
    {TutorialDirector::GameMenuUI_NewGame_Tutorial, "برای شروع اولین رقابتت اینجا رو بزن"},
    {TutorialDirector::TableSelectionUI_Tutorial, "یک میز انتخاب کن تا رقیبت پیدا بشه"},
    {TutorialDirector::GameStatusUI_Play_Tutorial, "نوبت توئه! بزن تا بازی شروع بشه"},
    {TutorialDirector::SelectGameCategoryUI_Tutorials, "یکی از موضوع‌ها رو برای این دور انتخاب کن"},
    {TutorialDirector::GameStatusUI_ViewAnswers_Tutorial, "جواب‌هات اینجاست؛ روی یکی بزن تا ببینی"},
    {TutorialDirector::GameStatusUI_BackToGameMenuUI_Tutorial, "حالا برگرد به صفحه اصلی", false},
    {TutorialDirector::GameMenuUI_SecondNewGame_Tutorial, "یک رقابت دیگه هم شروع کن"},
    {TutorialDirector::GameMenuUI_Avatar_Tutorial, "اینجا می‌تونی چهره‌ات رو عوض کنی", false},
    {TutorialDirector::GameMenuUI_NavigateToShop_Tutorial, "به فروشگاه برو و هدیه‌ات رو بگیر"},
    {TutorialDirector::ShopUI_Purchase_Tutorial, "بسته سکه رایگانت رو بگیر"},
    {TutorialDirector::ShopUI_NavigateToGameMenuUI_Tutorial, "برگرد به خانه"},
    {TutorialDirector::GameMenuUI_FAQ_Tutorial, "سوالی داشتی از بخش تنظیمات و پشتیبانی بپرس"},
};

// The shape of `targets` picks one of three results. An empty list leaves the step without
// buttons, for the director to fill in. A list with at least one non-null button points the step
// at those. A list holding only nulls, such as {nullptr}, gives the box its own OK button, so the
// step can still be finished.
SimpleTutorial* BuildStep(GameObject* parent, const Step& step, const std::vector<Button*>& targets) {
    auto* object = MakePanel(step.id, parent, Color::clear());
    object->SetActive(false);
    auto* dimImage = object->GetComponent<Platform::UI::Image>();
    // A clear panel draws nothing and may come without an image, but the dim needs one to fade and
    // to catch touches.
    if (!dimImage) dimImage = object->AddComponent<Platform::UI::Image>();
    dimImage->color = Platform::UI::Color(0, 0, 0, 0);
    dimImage->raycastTarget = true;  // the dim takes every touch outside its targets
    auto* tutorial = object->AddComponent<SimpleTutorial>();
    tutorial->id = step.id;
    // The image starts at alpha 0; the tutorial is given the palette's 0.55 as the dim's alpha and
    // 0.3 as its duration.
    tutorial->dim.image = dimImage;
    tutorial->dim.alpha = Palette::dim.a;
    tutorial->dim.duration = 0.3f;
    tutorial->dim.button = object->AddComponent<Button>();

    auto* pointer = MakePanel("Pointer", object, Palette::accent, Radius::pill);
    pointer->GetComponent<Platform::UI::Image>()->raycastTarget = false;
    auto& pointerRect = pointer->rectTransform();
    pointerRect.anchorMin = pointerRect.anchorMax = {0.5f, 0.5f};
    pointerRect.sizeDelta = {Size::icon / 2, Size::icon / 2};
    pointerRect.pivot = {0.5f, 0.5f};
    tutorial->pointer = pointer;
    tutorial->pointerPivot = {0.5f, 0.1f};

    // The box only tells: touches go through it to what it may lie over. Without a
    // target it stays in the upper part of the screen.
    auto* box = MakePanel("Textbox", object, Palette::surface, Radius::medium);
    box->GetComponent<Platform::UI::Image>()->raycastTarget = false;
    auto& boxRect = box->rectTransform();
    boxRect.anchorMin = boxRect.anchorMax = {0.5f, 0.75f};
    boxRect.sizeDelta = {Size::dialogWidth * 0.8f, Size::rowHeight * 1.5f};
    // The pivot is the box edge that stays put: y 0 is its bottom for a step above its target, y 1
    // its top for one below. textboxPivot takes the opposite value, the target's edge that the box
    // meets.
    boxRect.pivot = {0.5f, step.above ? 0.0f : 1.0f};
    tutorial->textboxPivot = {0.5f, step.above ? 1.0f : 0.0f};
    auto* text = MakeLabel("Text", box, step.text, FontSize::body, Palette::text, Platform::UI::TextAlignment::Center);
    Stretch(*text->gameObject(), Spacing::medium);
    tutorial->textbox = box->AddComponent<TutorialTextbox>();

    std::vector<Button*> live;
    for (auto* b : targets)
        if (b) live.push_back(b);
    if (live.empty() && !targets.empty()) {
        // The screen did not give its button: an OK in the text box goes on.
        boxRect.sizeDelta.y += Size::buttonHeight;
        auto* ok = MakeButton("Ok", box, "باشه", Styles::primaryButton);
        PlaceBottom(*ok->gameObject(), Size::buttonHeight, Spacing::small);
        // The button spans the box's width, so a negative delta narrows it: the box is 920 * 0.8 =
        // 736 wide, less 368 leaves 368.
        ok->gameObject()->rectTransform().sizeDelta.x = -Size::dialogWidth * 0.4f;
        tutorial->textboxTarget.Reset();
        tutorial->targetButtons = {ok};
        tutorial->transparentTargets = {};
        return tutorial;
    }
    if (!live.empty()) {
        tutorial->targetButtons.assign(live.begin(), live.end());
        // Every live button can be pressed through the dim, but the pointer and the box follow
        // only the first.
        for (auto* b : live) tutorial->transparentTargets.emplace_back(b->gameObject());
        tutorial->pointerTarget = live.front()->gameObject();
        tutorial->textboxTarget = live.front()->gameObject();
    }
    return tutorial;
}

}  // namespace

TutorialDirector* BuildFirstRunTutorials(GameObject* canvas, const FirstRunTargets& targets) {
    auto* root = MakePanel("Tutorials", canvas, Color::clear());
    auto* manager = root->AddComponent<TutorialManager>();
    // Steps the director points at a live button get none here; the others the scene's.
    const std::vector<Button*> configured;
    // One entry per step, in the table's order. A null scene button stays in its list as
    // {nullptr}, and an empty category list is turned into {nullptr} too: passed on empty, it
    // would read as a step the director configures, and would get no OK button.
    const std::vector<std::vector<Button*>> sceneTargets = {
        configured,
        configured,
        {targets.statusButton},
        targets.categoryButtons.empty() ? std::vector<Button*>{nullptr} : targets.categoryButtons,
        configured,
        {targets.backButton},
        configured,
        configured,
        {targets.shopTabButton},
        configured,
        {targets.homeTabButton},
        {targets.settingsTabButton},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i)
        manager->tutorials.emplace_back(BuildStep(root, steps[i], sceneTargets[i]));
    auto* director = root->AddComponent<TutorialDirector>();
    root->AddComponent<FirstRunTutorialStarter>()->director = director;
    return director;
}

}  // namespace Palquin::Presentation::Tutorials
