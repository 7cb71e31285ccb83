#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Input.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/ScrollRect.h"

#include "support/UiFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Palquin::Platform::UI;
using Palquin::Platform::Engine::Component;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::Subscription;
using Palquin::Testing::UiFixture;
namespace Build = Palquin::Testing::UiBuild;
using Result = UiDriver::PressResult;

class InteractionTest : public UiFixture {
public:
    GameObject* panel = nullptr;
    Button* button = nullptr;
    int clicks = 0;

    void SetUp() override {
        panel = Build::Object(canvas, "Panel", {0, 0}, {800, 800});
        button = Build::AddButton(panel, "Ok", "تایید");
        listening.push_back(button->onClick.AddListener([this] { ++clicks; }));
    }
};

TEST_F(InteractionTest, PressActsOnlyOnAButtonAPlayerCouldTap) {
    struct Case {
        const char* name;
        std::function<void(InteractionTest&)> arrange;
        Result expected;
    };
    const Case cases[] = {
        {"plain button", [](InteractionTest&) {}, Result::Pressed},
        {"button hidden", [](InteractionTest& t) { t.button->gameObject()->SetActive(false); }, Result::Inactive},
        {"parent hidden", [](InteractionTest& t) { t.panel->SetActive(false); }, Result::Inactive},
        {"component disabled", [](InteractionTest& t) { t.button->SetEnabled(false); }, Result::Inactive},
        {"not interactable", [](InteractionTest& t) { t.button->SetInteractable(false); }, Result::NotInteractable},
        {"group above not interactable",
         [](InteractionTest& t) { t.panel->AddComponent<CanvasGroup>()->interactable = false; }, Result::NotInteractable},
        {"inner group ignores the parent group",
         [](InteractionTest& t) {
             t.panel->AddComponent<CanvasGroup>()->interactable = false;
             t.button->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         Result::Pressed},
        {"disabled group does not count",
         [](InteractionTest& t) {
             auto* g = t.panel->AddComponent<CanvasGroup>();
             g->interactable = false;
             g->SetEnabled(false);
         },
         Result::Pressed},
        {"group lets touches through", [](InteractionTest& t) { t.panel->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, Result::Blocked},
        {"canvas disabled", [](InteractionTest& t) { t.canvas->GetComponent<Canvas>()->SetEnabled(false); }, Result::Blocked},
        {"click receiver disabled", [](InteractionTest& t) { t.canvas->GetComponent<GraphicRaycaster>()->SetEnabled(false); }, Result::Blocked},
        {"nested canvas without a click receiver", [](InteractionTest& t) { t.panel->AddComponent<Canvas>(); }, Result::Blocked},
        {"nested canvas with its own receiver",
         [](InteractionTest& t) {
             t.panel->AddComponent<Canvas>();
             t.panel->AddComponent<GraphicRaycaster>();
         },
         Result::Pressed},
        {"a dialog sorted above covers the screen",
         [](InteractionTest&) {
             GameObject* dialogs = Build::RootCanvas("Dialogs");
             dialogs->GetComponent<Canvas>()->sortingOrder = 10;
             Build::Object(dialogs, "Dim", {0, 0}, {1080, 1920})->AddComponent<Image>();
         },
         Result::Covered},
        {"a dialog sorted below does not",
         [](InteractionTest&) {
             GameObject* behind = Build::RootCanvas("Behind");
             behind->GetComponent<Canvas>()->sortingOrder = -10;
             Build::Object(behind, "Backdrop", {0, 0}, {1080, 1920})->AddComponent<Image>();
         },
         Result::Pressed},
        {"a blocking overlay drawn over it",
         [](InteractionTest& t) { Build::Object(t.panel, "Overlay", {0, 0}, {800, 800})->AddComponent<Image>(); },
         Result::Covered},
        {"an overlay that lets touches through",
         [](InteractionTest& t) {
             GameObject* overlay = Build::Object(t.panel, "Overlay", {0, 0}, {800, 800});
             overlay->AddComponent<Image>();
             overlay->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         Result::Pressed},
        {"its own label on top of it",
         [](InteractionTest& t) { Build::AddText(t.button->gameObject(), "Badge", "2")->raycastTarget = true; },
         Result::Pressed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh screen per case.
        GameObject::Destroy(canvas);
        RunFrame();
        canvas = Build::RootCanvas();
        clicks = 0;
        SetUp();
        c.arrange(*this);
        EXPECT_EQ(ui.Press(button), c.expected);
        EXPECT_EQ(clicks, c.expected == Result::Pressed ? 1 : 0);
        if (c.expected == Result::Covered) {
            EXPECT_EQ(ui.Press(button, UiDriver::Cover::Ignore), Result::Pressed) << "the explicit opt-out";
            EXPECT_EQ(clicks, 1);
        }
        for (const char* extra : {"/Dialogs", "/Behind"}) GameObject::Destroy(GameObject::Find(extra));
    }
}

TEST_F(InteractionTest, ListenersCanBeRemovedOneByOneOrAllEvenDuringAClick) {
    std::vector<std::string> calls;
    Subscription second;
    button->onClick.RemoveAllListeners();
    listening.push_back(button->onClick.AddListener([&] {
        calls.push_back("first");
        second.Reset();  // not yet called: skipped
    }));
    second = button->onClick.AddListener([&] { calls.push_back("second"); });
    listening.push_back(button->onClick.AddListener([&] { calls.push_back("third"); }));
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    button->onClick.RemoveAllListeners();
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(InteractionTest, AListenerHandleRemovesItsListenerWhenDestroyed) {
    // A view that listens to a button outside itself, as screens do.
    struct Listener : Component {
        Button* target = nullptr;
        int heard = 0;
        Subscription clicked;
        void Awake() override { clicked = target->onClick.AddListener([this] { ++heard; }); }
    };
    button->onClick.RemoveAllListeners();
    GameObject* holder = Build::Object(canvas, "Holder");
    holder->SetActive(false);
    auto* view = holder->AddComponent<Listener>();
    view->target = button;
    holder->SetActive(true);
    EXPECT_EQ(button->onClick.GetListenerCount(), 1u);
    ASSERT_EQ(ui.Press(button), Result::Pressed);
    EXPECT_EQ(view->heard, 1);

    GameObject::Destroy(holder);
    RunFrame();
    EXPECT_EQ(button->onClick.GetListenerCount(), 0u) << "the view went, and its listener with it";
    EXPECT_EQ(ui.Press(button), Result::Pressed) << "pressing calls into nothing that is gone";

    // A handle that outlives the button is harmless.
    Subscription late = button->onClick.AddListener([] {});
    GameObject::Destroy(button->gameObject());
    RunFrame();
    late.Reset();
    EXPECT_FALSE(late.IsActive());
}

TEST_F(InteractionTest, TapGoesToTheTopmostElementUnderThePointer) {
    auto* cover = Build::Object(panel, "Dim", {0, 0}, {800, 800});
    cover->AddComponent<Image>();
    int coverClicks = 0;
    auto* coverButton = cover->AddComponent<Button>();
    listening.push_back(coverButton->onClick.AddListener([&] { ++coverClicks; }));

    ASSERT_TRUE(ui.Tap(*button->gameObject()));
    RunFrame();
    EXPECT_EQ(clicks, 0) << "the later sibling draws over the button";
    EXPECT_EQ(coverClicks, 1);

    // Lifting the button into its own sorted canvas puts it above the dim.
    button->gameObject()->AddComponent<Canvas>()->overrideSorting = true;
    button->gameObject()->GetComponent<Canvas>()->sortingOrder = 2;
    button->gameObject()->AddComponent<GraphicRaycaster>();
    ASSERT_TRUE(ui.Tap(*button->gameObject()));
    RunFrame();
    EXPECT_EQ(clicks, 1);

    // A dim that lets touches through gives the touch to what lies below.
    button->gameObject()->GetComponent<Canvas>()->overrideSorting = false;
    cover->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    ASSERT_TRUE(ui.Tap(*button->gameObject()));
    RunFrame();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(coverClicks, 1);
}

TEST_F(InteractionTest, MovingPastTheDragThresholdTurnsATapIntoADrag) {
    auto* view = Build::Object(canvas, "View", {0, 0}, {600, 600});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->inertia = false;
    auto* content = Build::Object(view, "Content", {0, 0}, {600, 2000});
    scroll->content = content;
    scroll->SetVerticalNormalizedPosition(1);
    auto* row = Build::AddButton(content, "Row", "row", {0, 950}, {600, 100});
    int rowClicks = 0;
    listening.push_back(row->onClick.AddListener([&] { ++rowClicks; }));
    panel->SetActive(false);
    eventSystem->pixelDragThreshold = 30;

    Vector2 at = RectGeometry::GetWorldBounds(row->rectTransform()).center();
    Input::QueuePointerDown(at);
    Input::QueuePointerMove(at + Vector2{0, 20});
    Input::QueuePointerUp(at + Vector2{0, 20});
    RunFrame();
    EXPECT_EQ(rowClicks, 1) << "20 pixels is still a tap";
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    Input::QueuePointerDown(at);
    Input::QueuePointerMove(at + Vector2{0, 40});
    Input::QueuePointerMove(at + Vector2{0, 140});
    Input::QueuePointerUp(at + Vector2{0, 140});
    RunFrame();
    EXPECT_EQ(rowClicks, 1) << "a drag gives no click";
    EXPECT_FALSE(row->isPointerDown());
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 140.0f / 1400.0f, 1e-4f);
}

TEST_F(InteractionTest, BackKeyReadsDownForExactlyOneFrame) {
    std::vector<bool> seen;
    ui.PressBack();
    for (int i = 0; i < 3; ++i) {
        RunFrame();
        seen.push_back(Input::GetKeyDown(KeyCode::Escape));
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
}

TEST_F(InteractionTest, PrimaryPointerReleaseAndPointerEnter) {
    std::vector<GameObject*> entered;
    auto s = eventSystem->pointerEnterChanged().Subscribe([&](GameObject* o) { entered.push_back(o); });
    Vector2 at = RectGeometry::GetWorldBounds(button->rectTransform()).center();
    Input::QueuePointerMove(at);
    RunFrame();
    EXPECT_TRUE(button->isPointerInside());
    Input::QueuePointerDown(at);
    RunFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::QueuePointerUp({5, 5});
    RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), (Vector2{5, 5}));
    EXPECT_FALSE(button->isPointerInside());
    EXPECT_EQ(clicks, 0) << "released off the button";
    RunFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    ASSERT_GE(entered.size(), 2u);
    EXPECT_EQ(entered.back(), nullptr);
}

namespace {
// As a press-and-hold button does: it tracks the primary pointer itself.
class HoldButton : public Button {
public:
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData& e) override {
        Button::OnPointerDown(e);
        if (e.button == PointerButton::Left) events.push_back("down");
    }
    void OnPointerUp(PointerEventData& e) override {
        Button::OnPointerUp(e);
        if (e.button == PointerButton::Left) events.push_back("up");
    }
    void OnPointerExit(PointerEventData& e) override {
        Button::OnPointerExit(e);
        events.push_back("exit");
    }
};
}  // namespace

TEST_F(InteractionTest, AHeldButtonHearsThePointerLeaveAndRise) {
    auto* o = Build::Object(canvas, "Plus", {300, 600}, {100, 100});
    o->AddComponent<Image>();
    auto* hold = o->AddComponent<HoldButton>();
    int holdClicks = 0;
    listening.push_back(hold->onClick.AddListener([&] { ++holdClicks; }));
    Vector2 at = RectGeometry::GetWorldBounds(o->rectTransform()).center();
    Input::QueuePointerDown(at);
    RunFrame();
    Input::QueuePointerMove(at + Vector2{300, 0});  // off the button, past no drag handler
    RunFrame();
    Input::QueuePointerUp(at + Vector2{300, 0});
    RunFrame();
    EXPECT_EQ(hold->events, (std::vector<std::string>{"down", "exit", "up"}));
    EXPECT_EQ(holdClicks, 0);
    // The secondary button presses nothing.
    hold->events.clear();
    Input::QueuePointerDown(at, 1);
    Input::QueuePointerUp(at, 1);
    RunFrame();
    EXPECT_TRUE(hold->events.empty());
    EXPECT_EQ(holdClicks, 0);
    ASSERT_EQ(ui.Press(hold), Result::Pressed);
    EXPECT_EQ(holdClicks, 1);
}

TEST_F(InteractionTest, AMaskCutsOffTouchesOutsideIt) {
    auto* viewport = Build::Object(canvas, "Viewport", {0, -600}, {200, 100});
    viewport->AddComponent<Mask>();
    auto* inside = Build::AddButton(viewport, "Inside", "in", {0, 0}, {200, 100});
    auto* outside = Build::AddButton(viewport, "Outside", "out", {0, 200}, {200, 100});
    int in = 0, out = 0;
    listening.push_back(inside->onClick.AddListener([&] { ++in; }));
    listening.push_back(outside->onClick.AddListener([&] { ++out; }));
    ui.Tap(*inside->gameObject());
    ui.Tap(*outside->gameObject());
    RunFrame();
    EXPECT_EQ(in, 1);
    EXPECT_EQ(out, 0);
}

TEST_F(InteractionTest, PressByPathFindsButtonsAndToggles) {
    auto* sound = Build::AddToggle(panel, "Sound", {0, -200});
    EXPECT_EQ(ui.Press("/Canvas/Panel/Ok"), Result::Pressed);
    EXPECT_EQ(ui.Press("Panel/Sound"), Result::Pressed);
    EXPECT_TRUE(sound->isOn());
    EXPECT_EQ(ui.Press("/Canvas/Panel/Nothing"), Result::Missing);
    EXPECT_EQ(ui.Press("/Canvas/Panel"), Result::Missing) << "not a button";
    EXPECT_EQ(ui.ReadText("/Canvas/Panel/Ok"), "تایید");
    EXPECT_EQ(clicks, 1);
}

namespace {
// Writes "name:event" for every pointer event it hears.
class Recorder : public Palquin::Platform::Engine::Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IScrollHandler {
public:
    Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Note("init"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData& e) override { Note("drag " + std::to_string(static_cast<int>(e.delta.y))); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnScroll(PointerEventData&) override { Note("scroll"); }

private:
    void Note(const std::string& what) { log_.push_back(name_ + ":" + what); }
    std::string name_;
    std::vector<std::string>& log_;
};
}  // namespace

TEST_F(InteractionTest, EveryEnabledHandlerOnTheChosenObjectHearsTheEvent) {
    using Log = std::vector<std::string>;
    struct Case {
        const char* name;
        std::function<void(GameObject&)> gesture;
        Log expected;
    };
    const Case cases[] = {
        {"drag",
         [](GameObject& o) { ASSERT_TRUE(UiDriver::Drag(o, {0, 100}, 2)); },
         {"a:down", "b:down", "a:init", "b:init", "a:begin", "b:begin", "a:drag 50", "b:drag 50", "a:drag 50",
          "b:drag 50", "a:up", "b:up", "a:end", "b:end"}},
        {"tap",
         [](GameObject& o) { ASSERT_TRUE(UiDriver::Tap(o)); },
         {"a:down", "b:down", "a:init", "b:init", "a:up", "b:up", "a:click", "b:click"}},
        {"scroll", [](GameObject& o) { ASSERT_TRUE(UiDriver::Scroll(o, {0, 30})); }, {"a:scroll", "b:scroll"}},
    };
    panel->SetActive(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        auto* outer = Build::Object(canvas, "Outer", {0, 0}, {600, 600});
        outer->AddComponent<Recorder>("outer", log);  // a nearer object handles everything
        auto* o = Build::Object(outer, "Both", {0, 0}, {400, 400});
        o->AddComponent<Image>();
        o->AddComponent<Recorder>("a", log);
        o->AddComponent<Recorder>("off", log)->SetEnabled(false);
        o->AddComponent<Recorder>("b", log);
        c.gesture(*o);
        RunFrame();
        EXPECT_EQ(log, c.expected);
        GameObject::Destroy(outer);
        RunFrame();
    }
}
