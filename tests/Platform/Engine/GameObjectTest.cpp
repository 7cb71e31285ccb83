/*
 * Checks the life of objects and components: which hooks run, in what order, and in which frame.
 * Recorder components write their hooks into a journal that the test compares with an expected
 * list after creating, activating, moving or destroying objects. Awake and OnEnable run as soon as
 * the object is active in its hierarchy, while Start and the per-frame hooks need RunFrame. An
 * ordinary Destroy also takes effect during a frame, so tests run one before checking that
 * something is gone, and use Weak pointers to see it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Engine/Runtime.h"
#include "Platform/Engine/Time.h"
#include "support/RuntimeFixture.h"

namespace Palquin::Platform::Engine {
namespace {

using Palquin::Testing::RuntimeFixture;

// Records every hook as "<tag>.<Hook>" into a shared journal.
class Recorder : public Component {
public:
    // Holds the journal by reference, so several recorders can write into one list and show their
    // order relative to each other.
    Recorder(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Counted even when updates are not logged, so a test can check the number of updates
        // without filling its journal.
        ++updates;
        if (logUpdates) Note("Update");
    }
    void LateUpdate() override {
        if (logUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Blur"); }

public:
    // Off by default, so that tests running several frames can compare the lifecycle hooks alone.
    bool logUpdates = false;

private:
    void Note(const std::string& hook) { journal_.push_back(tag_ + "." + hook); }
    std::vector<std::string>& journal_;
    std::string tag_;
};

using Journal = std::vector<std::string>;

TEST_F(RuntimeFixture, HooksRunInLifecycleOrder) {
    Journal j;
    // AddComponent itself runs Awake and OnEnable, because the object is already active. Start
    // waits for the first frame and comes before the first Update.
    auto* r = GameObject::Create("a")->AddComponent<Recorder>(j, "a");
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
    r->logUpdates = true;
    RunFrame();
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    j.clear();
    // Pause and focus changes reach the component inside these calls, with no frame in between.
    // The frame run afterwards still updates it although the application is paused.
    runtime().SetApplicationPaused(true);
    runtime().SetApplicationFocus(false);
    Object::Destroy(r->gameObject());
    EXPECT_EQ(j, (Journal{"a.Pause", "a.Blur"})) << "destroy waits for the end of the frame";
    RunFrame();
    EXPECT_EQ(j, (Journal{"a.Pause", "a.Blur", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(RuntimeFixture, AwakeWaitsForTheFirstActivationInTheHierarchy) {
    // Each case builds "Canvas/Holder/Item" with a recorder on Item, runs two
    // frames, then does `wake` (null: nothing) and runs one more.
    struct Case {
        const char* name;
        bool holderActive;
        bool itemActive;
        bool componentEnabled;
        void (*wake)(GameObject* holder, GameObject* item);
        Journal beforeWake;
        Journal afterWake;
    };
    // A disabled component on an object that becomes active gets Awake but neither OnEnable nor
    // Start. One destroyed before it was ever active gets no hook at all, not even OnDestroy.
    const Case cases[] = {
        {"template under an inactive parent", false, true, true,
         [](GameObject* holder, GameObject*) { holder->SetActive(true); },
         {},
         {"item.Awake", "item.OnEnable", "item.Start"}},
        {"inactive object", true, false, true, [](GameObject*, GameObject* item) { item->SetActive(true); }, {},
         {"item.Awake", "item.OnEnable", "item.Start"}},
        {"moved under an active parent", false, true, true,
         [](GameObject*, GameObject* item) { item->SetParent(nullptr); },
         {},
         {"item.Awake", "item.OnEnable", "item.Start"}},
        {"active at once", true, true, true, nullptr, {"item.Awake", "item.OnEnable", "item.Start"}, {}},
        {"disabled component", true, false, false, [](GameObject*, GameObject* item) { item->SetActive(true); },
         {},
         {"item.Awake"}},
        {"destroyed before it was ever active", false, true, true,
         [](GameObject*, GameObject* item) { Object::Destroy(item); },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        GameObject* holder = GameObject::Create("Holder", GameObject::Create("Canvas"), c.holderActive);
        GameObject* item = GameObject::Create("Item", holder, c.itemActive);
        auto* r = item->AddComponent<Recorder>(j, "item");
        // Set after AddComponent, which is early enough for the disabled case because its item is
        // inactive and no hook has run yet.
        r->SetEnabled(c.componentEnabled);
        // A wake function may destroy the item, so the cleanup below asks this weak pointer and
        // does not reuse the raw one.
        Weak<GameObject> left(item);
        RunFrames(2);
        EXPECT_EQ(j, c.beforeWake);
        j.clear();
        if (c.wake) c.wake(holder, item);
        RunFrame();
        EXPECT_EQ(j, c.afterWake);
        // Destroying the root does not cover an item that was moved out to the top level, so the
        // item is destroyed separately. The last frame carries this out before the next case
        // starts.
        Object::Destroy(holder->root());
        Object::Destroy(left.Get());
        RunFrame();
    }
}

TEST_F(RuntimeFixture, FieldsSetBeforeActivationAreSeenByAwake) {
    // The builder's idiom: make the object inactive, fill the fields, activate.
    struct Reader : Component {
        int field = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = field; }
    };
    GameObject* cell = GameObject::Create("Cell", nullptr, /*active=*/false);
    // Adding the component to an inactive object leaves Awake pending, so the value 7 set on the
    // next line is in place when SetActive runs it.
    auto* reader = cell->AddComponent<Reader>();
    reader->field = 7;
    EXPECT_EQ(reader->seenInAwake, -1);
    cell->SetActive(true);
    EXPECT_EQ(reader->seenInAwake, 7);
    cell->SetActive(false);
    reader->field = 8;
    cell->SetActive(true);
    EXPECT_EQ(reader->seenInAwake, 7) << "Awake runs once";
}

TEST_F(RuntimeFixture, ActiveInHierarchyFollowsAncestorsAndDisablesComponents) {
    Journal j;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    GameObject* c = GameObject::Create("c", b);
    c->AddComponent<Recorder>(j, "c");
    // Switching a off disables c once. Switching b off, and then a on, changes nothing for c,
    // because one ancestor is inactive throughout. Switching b on enables it again, so the journal
    // holds one OnDisable and one further OnEnable.
    a->SetActive(false);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    b->SetActive(false);
    a->SetActive(true);
    EXPECT_FALSE(c->activeInHierarchy()) << "b is still off";
    b->SetActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_EQ(j, (Journal{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
    // Moving under an inactive parent deactivates too.
    GameObject* off = GameObject::Create("off", nullptr, false);
    // The new parent is inactive, so the move alone disables c although its own flag and that of b
    // stay on.
    b->SetParent(off);
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(j.back(), "c.OnDisable");
}

TEST_F(RuntimeFixture, DeactivatingStopsTasksButDisablingAComponentDoesNot) {
    Journal j;
    GameObject* panel = GameObject::Create("panel");
    GameObject* child = GameObject::Create("child", panel);
    auto* r = child->AddComponent<Recorder>(j, "child");
    int ticks = 0;
    // Counts one tick for each frame it is resumed in. The closure keeps a name because the
    // coroutine reads ticks through it after each suspension.
    auto ticker = [&]() -> Routine {
        while (true) {
            co_await NextFrame{};
            ++ticks;
        }
    };
    r->StartCoroutine(ticker());
    RunFrames(2);
    // The task goes on from 2 to 4 ticks while the component's own updates stay at 2: being
    // enabled governs hooks, not tasks.
    r->SetEnabled(false);
    RunFrames(2);
    EXPECT_EQ(ticks, 4) << "a disabled component's tasks go on";
    EXPECT_EQ(r->updates, 2);
    // Deactivating the parent reaches the child's tasks and removes them, so activating it again
    // finds nothing to continue.
    panel->SetActive(false);
    RunFrames(2);
    EXPECT_EQ(ticks, 4) << "deactivating an ancestor stops them";
    EXPECT_EQ(r->runningCoroutineCount(), 0u);
    panel->SetActive(true);
    RunFrames(2);
    EXPECT_EQ(ticks, 4) << "stopped tasks do not come back";
    // Starting a task on an inactive object is refused with an error.
    panel->SetActive(false);
    // The refused start gives back a handle that is not running, and one error is logged.
    EXPECT_FALSE(r->StartCoroutine(ticker()).IsRunning());
    EXPECT_EQ(Logs(LogType::Error).size(), 1u);
}

TEST_F(RuntimeFixture, DestroyTakesEffectAfterTheRemainingHandlersOfTheFrame) {
    Journal j;
    GameObject* box = GameObject::Create("box");
    auto* r = box->AddComponent<Recorder>(j, "box");
    GameObject* child = GameObject::Create("child", box);
    child->AddComponent<Recorder>(j, "child");
    // These pointers tell whether the objects still exist without keeping them alive.
    Weak<Recorder> weak(r);
    Weak<GameObject> weakChild(child);
    Event<> onClose;
    int selected = 0;
    auto first = onClose.Subscribe([&] { Object::Destroy(box); });
    auto second = onClose.Subscribe([&] {
        // The caller's handler still reads the dialog's state after the destroy request.
        ASSERT_NE(weak.Get(), nullptr);
        // One frame has run, so updates is 1 and the result 1 + 7 = 8. Reading it relies on the
        // component staying alive after the first handler asked for its destruction.
        selected = weak->updates + 7;
    });
    RunFrame();
    j.clear();
    onClose.Raise();
    EXPECT_EQ(selected, 8);
    EXPECT_TRUE(weak);
    EXPECT_TRUE(box->isDestroyRequested());
    RunFrame();
    EXPECT_FALSE(weak);
    EXPECT_FALSE(weakChild);
    // The whole tree is disabled first and destroyed afterwards, parent before child in both
    // passes, so no OnDestroy runs while a part of the tree is still enabled.
    EXPECT_EQ(j, (Journal{"box.OnDisable", "child.OnDisable", "box.OnDestroy", "child.OnDestroy"}));
    EXPECT_EQ(runtime().rootCount(), 0u);
}

TEST_F(RuntimeFixture, ObjectsDestroyedInUpdateStillGetTheRestOfTheFrame) {
    Journal j;
    auto* a = GameObject::Create("a")->AddComponent<Recorder>(j, "a");
    auto* b = GameObject::Create("b")->AddComponent<Recorder>(j, "b");
    RunFrame();
    // Fetched while the component still exists; after the next frame b must not be used any more.
    GameObject* bObject = b->gameObject();
    Object::Destroy(b);  // the component only; its object stays
    RunFrame();
    EXPECT_EQ(bObject->componentCount(), 0u);
    EXPECT_EQ(a->updates, 2);
    EXPECT_EQ(j.back(), "b.OnDestroy");
}

TEST_F(RuntimeFixture, DestroyImmediateRunsTheHooksAndFreesAtOnce) {
    Journal j;
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>(j, "o");
    Weak<GameObject> weak(o);
    RunFrame();
    // Runs OnDisable and OnDestroy within the call, so the weak pointer is empty before another
    // frame has passed.
    Object::DestroyImmediate(o);
    EXPECT_FALSE(weak);
    EXPECT_EQ(j, (Journal{"o.Awake", "o.OnEnable", "o.Start", "o.OnDisable", "o.OnDestroy"}));
    // A further frame must cope with the component that vanished between frames and find none
    // left.
    RunFrame();
    EXPECT_EQ(runtime().liveComponentCount(), 0u);
}

TEST_F(RuntimeFixture, DelayedDestroyWaitsForItsTime) {
    GameObject* coin = GameObject::Create("coin");
    Weak<GameObject> weak(coin);
    // Half a second is 30 frames of 1/60 s. After 29 frames, about 0.483 s, the coin still exists,
    // and the next frame removes it.
    Object::Destroy(coin, 0.5);
    RunFrames(29);  // 29/60 s
    EXPECT_TRUE(weak);
    RunFrame();
    EXPECT_FALSE(weak);
}

TEST_F(RuntimeFixture, FindByPathAndComponentLookups) {
    struct Label : Component {};
    struct Button : Component {};
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", canvas);
    GameObject* title = GameObject::Create("Title", panel);
    GameObject* hidden = GameObject::Create("Hidden", panel, false);
    auto* label = title->AddComponent<Label>();
    auto* hiddenButton = hidden->AddComponent<Button>();
    struct Case {
        const char* path;
        GameObject* expected;
    };
    // A leading slash ties the path to a root object, so "/Panel" fails although "Panel/Title" is
    // found below Canvas. Inactive objects are not found, whichever way the path is written.
    const Case cases[] = {
        {"/Canvas/Panel/Title", title}, {"Panel/Title", title}, {"Title", title},
        {"/Panel", nullptr},            {"Hidden", nullptr},   {"/Canvas/Panel/Hidden", nullptr},
        {"Nope", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GameObject::Find(c.path), c.expected);
    }
    EXPECT_EQ(canvas->FindChild("Panel/Hidden"), hidden) << "relative lookup sees inactive children";
    EXPECT_EQ(canvas->rectTransform().Find("Panel/Title"), &title->rectTransform());
    EXPECT_EQ(canvas->GetComponentInChildren<Label>(), label);
    // The button sits on an inactive object, so it is found only when the call asks for inactive
    // ones as well.
    EXPECT_EQ(canvas->GetComponentInChildren<Button>(), nullptr);
    EXPECT_EQ(canvas->GetComponentInChildren<Button>(true), hiddenButton);
    // Asking for the base type counts both components in the tree, the label and the button on the
    // hidden object.
    EXPECT_EQ(canvas->GetComponentsInChildren<Component>(true).size(), 2u);
    // The search begins at the component's own object, not at its parent.
    EXPECT_EQ(label->GetComponentInParent<Label>(), label);
    EXPECT_EQ(title->path(), "Canvas/Panel/Title");
}

TEST_F(RuntimeFixture, SiblingOrderAndReparenting) {
    GameObject* list = GameObject::Create("list");
    GameObject* a = GameObject::Create("a", list);
    GameObject* b = GameObject::Create("b", list);
    GameObject* c = GameObject::Create("c", list);
    // The order goes from a, b, c to c, a, b, which puts a at index 1. The index 99 below is
    // beyond the end and moves a to the last place, giving c, b, a.
    c->rectTransform().SetAsFirstSibling();
    EXPECT_EQ(list->GetChild(0), c);
    EXPECT_EQ(a->rectTransform().GetSiblingIndex(), 1u);
    a->rectTransform().SetSiblingIndex(99);
    EXPECT_EQ(list->GetChild(2), a);
    EXPECT_EQ(b->rectTransform().parent(), &list->rectTransform());
    list->SetParent(a);  // a cycle is refused
    EXPECT_EQ(list->parent(), nullptr);
    EXPECT_EQ(Logs(LogType::Error).size(), 1u);
    // Without a parent, b becomes a root beside list, which explains the count of 2.
    b->SetParent(nullptr);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(runtime().rootCount(), 2u);
}

TEST_F(RuntimeFixture, ComponentsMadeDuringStartStartInTheSameFrameAndDuringUpdateInTheNext) {
    Journal j;
    struct Spawner : Component {
        Journal* j;
        // Chooses the hook that adds the recorder, so one type covers both cases.
        bool inStart;
        explicit Spawner(Journal* journal, bool s) : j(journal), inStart(s) {}
        void Start() override {
            if (inStart) gameObject()->AddComponent<Recorder>(*j, "fromStart");
        }
        void Update() override {
            // The done flag limits this to one recorder; otherwise each later frame would add
            // another.
            if (!inStart && !done) {
                done = true;
                gameObject()->AddComponent<Recorder>(*j, "fromUpdate");
            }
        }
        bool done = false;
    };
    GameObject::Create("s1")->AddComponent<Spawner>(&j, true);
    GameObject::Create("s2")->AddComponent<Spawner>(&j, false);
    RunFrame();
    // The recorder added in Start is itself started before any Update of the frame. The one added
    // in Update gets Awake and OnEnable at once but has to wait for the next frame's Start.
    EXPECT_EQ(j, (Journal{"fromStart.Awake", "fromStart.OnEnable", "fromStart.Start", "fromUpdate.Awake",
                          "fromUpdate.OnEnable"}));
    RunFrame();
    EXPECT_EQ(j.back(), "fromUpdate.Start");
}

TEST_F(RuntimeFixture, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    AllowExceptionLogs();
    struct Faulty : Component {
        void Update() override { throw std::runtime_error("bad update"); }
    };
    Journal j;
    // Created before the recorder, so the recorder's Update comes after the throwing one and shows
    // that the frame went on.
    GameObject::Create("f")->AddComponent<Faulty>();
    auto* r = GameObject::Create("r")->AddComponent<Recorder>(j, "r");
    RunFrames(2);
    EXPECT_EQ(r->updates, 2);
    // One entry for each of the two frames: a component that threw is still updated in the next
    // frame.
    EXPECT_EQ(Logs(LogType::Exception), (std::vector<std::string>{"bad update", "bad update"}));
}

}  // namespace
}  // namespace Palquin::Platform::Engine

namespace Palquin::Platform::Engine {
namespace {

TEST_F(RuntimeFixture, FindObjectOfTypeGivesTheFirstInTheSceneAndSkipsHiddenOnesUnlessAsked) {
    struct Manager : Component {};
    Journal j;
    EXPECT_EQ(GameObject::FindObjectOfType<Manager>(), nullptr);
    GameObject* hidden = GameObject::Create("Hidden", nullptr, /*active=*/false);
    // The object holding this manager is active itself and hidden only through its parent, so the
    // search has to look at the whole hierarchy.
    auto* sleeping = GameObject::Create("Inner", hidden)->AddComponent<Manager>();
    EXPECT_EQ(GameObject::FindObjectOfType<Manager>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Manager>(/*includeInactive=*/true), sleeping);
    auto* shown = GameObject::Create("Child", GameObject::Create("Shown"))->AddComponent<Manager>();
    // The hidden manager was created earlier but does not stand in the way of the visible one.
    EXPECT_EQ(GameObject::FindObjectOfType<Manager>(), shown);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
}

// Overrides only some of the per-frame hooks, in every access a class may give them.
class OnlyUpdate : public Component {
public:
    explicit OnlyUpdate(Journal& j) : j_(j) {}

private:
    // Private here, yet it must still be called: access is checked against the type used in the
    // call, and the override is found by virtual dispatch.
    void Update() override { j_.push_back("update.Update"); }
    Journal& j_;
};
class OnlyLate : public Component {
public:
    explicit OnlyLate(Journal& j) : j_(j) {}

protected:
    void LateUpdate() override { j_.push_back("late.LateUpdate"); }
    Journal& j_;
};
// Has no LateUpdate of its own but must still receive the inherited one, which writes the same
// text as its base class. In the lists below, the second "late.LateUpdate" is therefore from this
// class.
class InheritsLate : public OnlyLate {
public:
    using OnlyLate::OnlyLate;

protected:
    void OnGUI() override { j_.push_back("inherits.OnGUI"); }
};
// Overrides none of the per-frame hooks, so after its Start it must leave no further trace in the
// journal.
class NoFrameHooks : public Component {
public:
    explicit NoFrameHooks(Journal& j) : j_(j) {}
    void Start() override { j_.push_back("none.Start"); }
    Journal& j_;
};

TEST_F(RuntimeFixture, EachPerFrameHookReachesTheComponentsThatOverrideItInCreationOrder) {
    Journal j;
    GameObject::Create("late")->AddComponent<OnlyLate>(j);
    auto* update = GameObject::Create("update")->AddComponent<OnlyUpdate>(j);
    GameObject::Create("none")->AddComponent<NoFrameHooks>(j);
    GameObject::Create("inherits")->AddComponent<InheritsLate>(j);
    RunFrame();
    // Entries are grouped by hook first and by creation order within a hook. The late component
    // was created first, yet its entry follows update.Update.
    EXPECT_EQ(j, (Journal{"none.Start", "update.Update", "late.LateUpdate", "late.LateUpdate", "inherits.OnGUI"}));
    j.clear();
    // The old component is still updated in the coming frame, and the new one joins it, so Update
    // appears twice. One frame later just the new one is left.
    Object::Destroy(update->gameObject());
    GameObject::Create("update2")->AddComponent<OnlyUpdate>(j);
    RunFrame();
    EXPECT_EQ(j, (Journal{"update.Update", "update.Update", "late.LateUpdate", "late.LateUpdate", "inherits.OnGUI"}))
        << "destruction waits for the end of the frame; a component made between frames updates in the next";
    j.clear();
    RunFrame();
    EXPECT_EQ(j, (Journal{"update.Update", "late.LateUpdate", "late.LateUpdate", "inherits.OnGUI"}))
        << "the destroyed component left every list";
}

TEST_F(RuntimeFixture, TheInterfacePassFollowsLateUpdateOnceAFrameForLiveComponents) {
    struct Overlay : Component {
        std::vector<std::string>* journal = nullptr;
        std::string tag;
        void LateUpdate() override { journal->push_back(tag + ".LateUpdate"); }
        void OnGUI() override { journal->push_back(tag + ".OnGUI"); }
    };
    Journal j;
    // The fields are filled after AddComponent, which is early enough because the hooks that read
    // them first run in a frame.
    auto make = [&](const char* tag) {
        auto* o = GameObject::Create(tag)->AddComponent<Overlay>();
        o->journal = &j;
        o->tag = tag;
        return o;
    };
    make("a");
    auto* b = make("b");
    RunFrame();
    // The interface pass starts after the last LateUpdate, so the entries of a and b are not
    // interleaved by component.
    EXPECT_EQ(j, (Journal{"a.LateUpdate", "b.LateUpdate", "a.OnGUI", "b.OnGUI"}));
    j.clear();
    // Disabling takes b out of both passes while a goes on as before.
    b->SetEnabled(false);
    RunFrame();
    EXPECT_EQ(j, (Journal{"a.LateUpdate", "a.OnGUI"}));
}

}  // namespace
}  // namespace Palquin::Platform::Engine
