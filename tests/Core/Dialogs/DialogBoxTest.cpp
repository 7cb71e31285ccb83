#include "Core/Dialogs/DialogBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Core/Dialogs/BalloonBox.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/ProgressBar/ProgressBox.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "DialogFixture.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Engine/Time.h"
#include "support/DialogAnimator.h"

namespace {

using namespace Palquin::Core::Dialogs;
using Palquin::Core::Dialogs::ProgressBar::ProgressBox;
using Palquin::Platform::Animation::Animator;
using Palquin::Testing::DialogAnimatorController;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::Time;
using Palquin::Platform::Engine::Weak;

class DialogBoxTest : public Palquin::Testing::DialogFixture {
protected:
    // "event@frame" lines of a dialog's three events.
    void Watch(DialogBox* d) {
        d->AddOpeningHandler([this](DialogBox*) { Note("opening"); });
        d->AddOpenHandler([this](DialogBox*) { Note("open"); });
        d->AddCloseHandler([this](DialogBox* box) {
            Note(std::string("close") + (box->gameObject()->activeSelf() ? "(shown)" : "(hidden)"));
        });
    }
    void Note(const std::string& what) { events.push_back(what + "@" + std::to_string(Time::frameCount())); }
    std::vector<std::string> events;
};

// Without an animator each phase completes at the end of the frame that asked for it.
TEST_F(DialogBoxTest, WithoutAnimatorPhasesCompleteAtTheEndOfTheFrame) {
    DialogBox* box = DialogBoxManager::Get<DialogBox>();
    Watch(box);
    bool openedInFrame = true, closedFlagAtOnce = false, shownInLateUpdate = false;
    probe->onUpdate = [&] {
        box->Open();
        EXPECT_EQ(events, (std::vector<std::string>{"opening@1"})) << "onOpening inside Open";
        EXPECT_TRUE(box->gameObject()->activeSelf());
    };
    probe->onLateUpdate = [&] { openedInFrame = box->opened(); };
    RunFrame();
    EXPECT_FALSE(openedInFrame) << "not yet open in the frame's late update";
    EXPECT_TRUE(box->opened());
    EXPECT_EQ(events, (std::vector<std::string>{"opening@1", "open@1"}));

    RunFrame();
    probe->onUpdate = [&] {
        box->Close();
        closedFlagAtOnce = !box->opened();
    };
    probe->onLateUpdate = [&] { shownInLateUpdate = box->gameObject()->activeSelf(); };
    RunFrame();
    EXPECT_TRUE(closedFlagAtOnce);
    EXPECT_TRUE(shownInLateUpdate);
    EXPECT_EQ(events.back(), "close(hidden)@3") << "hidden before onClose, at the end of frame 3";
}

// A box opened and closed in the same frame (a quick server call) ends closed:
// both phases report, and `opened` does not come back on after the Close.
TEST_F(DialogBoxTest, CloseBeforeTheOpeningCompletedLeavesItClosed) {
    auto* object = DefaultDialogs::BuildBalloonBox(canvas);
    auto* balloon = DialogBoxManager::HandleBackStackOnOpening(object->GetComponent<BalloonBox>());
    Watch(balloon);
    balloon->Open("m", "");
    balloon->Close();
    RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"opening@0", "open@1", "close(hidden)@1"}));
    EXPECT_FALSE(balloon->opened());
    EXPECT_EQ(manager->depth(), 0u);
}

TEST_F(DialogBoxTest, WithAnimatorPhasesCompleteAfterTheirClips) {
    SetFrameDelta(0.125);
    manager->dialogs.push_back({Palquin::Platform::UI::Template("Animated", [](GameObject* parent) {
                                    auto* root = DefaultDialogs::BuildWarningMessageBox(parent);
                                    root->AddComponent<Animator>()->SetController(DialogAnimatorController());
                                    return root;
                                }),
                                "Animated"});
    auto* box = DialogBoxManager::Get<WarningMessageBox>("Animated");
    ASSERT_NE(box->animator(), nullptr);
    Watch(box);
    box->Open("t", "m", WarningMessageBox::BTN_OK);
    RunFrames(3);
    EXPECT_FALSE(box->opened());
    RunFrame();  // frame 4: 0.5 s into the open clip
    EXPECT_TRUE(box->opened());
    EXPECT_EQ(events, (std::vector<std::string>{"opening@0", "open@4"}));

    int selected = -1;
    box->AddCloseHandler([&](DialogBox*) { selected = box->selectedButton(); });
    ui.Press(box->okButton.Get());
    EXPECT_FALSE(box->opened()) << "false from Close on, before the clip plays";
    RunFrame();
    EXPECT_TRUE(box->gameObject()->activeSelf()) << "the close clip is playing";
    RunFrames(2);
    EXPECT_EQ(events.back(), "close(hidden)@6");
    EXPECT_EQ(selected, WarningMessageBox::BTN_OK);
}

// The manager's own handlers come before the caller's, and the dialog is
// destroyed only after the caller's close handlers have read it.
TEST_F(DialogBoxTest, ManagerHandlersRunBeforeTheCallersAndDestructionAfter) {
    auto* box = DialogBoxManager::Get<WarningMessageBox>();
    bool onStackWhenOpening = false, offStackWhenClosed = false;
    int selectedSeen = -1;
    box->AddOpeningHandler([&](DialogBox* d) { onStackWhenOpening = manager->top() == d; });
    box->AddCloseHandler([&](DialogBox* d) {
        offStackWhenClosed = manager->depth() == 0;
        selectedSeen = static_cast<WarningMessageBox*>(d)->selectedButton();
    });
    box->Open("عنوان", "پیام", WarningMessageBox::BTN_YES_NO);
    EXPECT_TRUE(onStackWhenOpening);
    RunFrame();
    Weak<WarningMessageBox> weak(box);
    ASSERT_EQ(ui.Press(box->yesButton.Get()), Palquin::Platform::UI::UiDriver::PressResult::Pressed);
    RunFrame();
    EXPECT_TRUE(offStackWhenClosed);
    EXPECT_EQ(selectedSeen, WarningMessageBox::BTN_YES);
    EXPECT_TRUE(weak.IsGone()) << "a dialog made by Get is gone after its close";
}

TEST_F(DialogBoxTest, GetFindsTemplatesWhateverTheLetterCase) {
    for (const char* name : {"Progressbox", "progressbox", "PROGRESSBOX", "pRoGrEsSbOx"}) {
        SCOPED_TRACE(name);
        auto* box = DialogBoxManager::Get<ProgressBox>(name);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->gameObject()->activeSelf()) << "made hidden, not yet open";
        EXPECT_EQ(box->gameObject()->parent(), canvas);
    }
}

// Names that differ only in letter case: the first registered wins, whatever case the caller writes.
TEST_F(DialogBoxTest, GetTakesTheFirstTemplateWhoseNameMatchesIgnoringCase) {
    auto made = [](const char* objectName) {
        return [objectName](GameObject* parent) {
            auto* root = GameObject::Create(objectName, parent);
            root->AddComponent<DialogBox>();
            return root;
        };
    };
    manager->dialogs.push_back({Palquin::Platform::UI::Template("Twin", made("First")), "Twin"});
    manager->dialogs.push_back({Palquin::Platform::UI::Template("TWIN", made("Second")), "TWIN"});
    for (const char* name : {"Twin", "TWIN", "twin"}) {
        SCOPED_TRACE(name);
        auto* box = DialogBoxManager::Get<DialogBox>(name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->gameObject()->name(), "First");
    }
}

TEST_F(DialogBoxTest, GetFailuresMakeNoDialog) {
    const auto before = canvas->childCount();
    EXPECT_THROW(DialogBoxManager::Get<DialogBox>("NoSuchDialog"), std::invalid_argument);
    EXPECT_EQ(canvas->childCount(), before);

    EXPECT_THROW(DialogBoxManager::Get<BalloonBox>("Progressbox"), std::bad_cast);
    RunFrame();
    EXPECT_EQ(canvas->childCount(), before) << "the copy of the wrong type is thrown away";

    GameObject::Destroy(manager->gameObject());
    RunFrame();
    EXPECT_EQ(DialogBoxManager::current(), nullptr);
    EXPECT_THROW(DialogBoxManager::Get<DialogBox>(), std::logic_error);
}

TEST_F(DialogBoxTest, DefaultTemplateIsTheMessageBox) {
    EXPECT_NE(DialogBoxManager::Get<WarningMessageBox>(), nullptr);
    EXPECT_NE(DialogBoxManager::Get<WarningMessageBox>(nullptr), nullptr);
}

TEST_F(DialogBoxTest, BackKeyGoesToTheDialogInFront) {
    struct Case {
        const char* what;
        int flags;            // the message box's buttons; -1 for a progress box
        bool staysOpen;
        int selectedButton;
    };
    const Case cases[] = {
        {"progress box keeps the key", -1, true, 0},
        {"yes, no and cancel: cancel", WarningMessageBox::BTN_YES_NO_CANCEL, false, 8},
        {"ok and cancel: cancel", WarningMessageBox::BTN_OK_CANCEL, false, 8},
        {"yes and no: no", WarningMessageBox::BTN_YES_NO, false, 4},
        {"ok only: ignored", WarningMessageBox::BTN_OK, true, 0},
        {"no buttons: ignored", WarningMessageBox::BTN_NONE, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogBox* box = nullptr;
        WarningMessageBox* message = nullptr;
        if (c.flags < 0) {
            box = DialogBoxManager::Get<ProgressBox>("Progressbox")->Open();
        } else {
            message = DialogBoxManager::Get<WarningMessageBox>();
            box = message->Open("t", "m", c.flags);
        }
        RunFrame();
        Weak<DialogBox> weak(box);
        EXPECT_TRUE(Back()) << "a dialog in front always takes the key";
        RunFrame();
        if (c.staysOpen) {
            ASSERT_FALSE(weak.IsGone());
            EXPECT_TRUE(box->opened());
            EXPECT_EQ(manager->top(), box);
            if (message) {
                EXPECT_EQ(message->selectedButton(), 0);
                EXPECT_FALSE(message->escaping()) << "an ignored key leaves escaping as it was";
            } else {
                EXPECT_TRUE(box->escaping()) << "the base Escape marks it";
            }
            box->Close();
            RunFrame();
        } else {
            EXPECT_TRUE(weak.IsGone());
        }
        EXPECT_EQ(manager->depth(), 0u);
        EXPECT_FALSE(Back()) << "no dialog: the key goes on to the pages";
    }
}

TEST_F(DialogBoxTest, BackKeySelectedButtonIsWhatTheCallerReads) {
    for (int flags : {WarningMessageBox::BTN_YES_NO_CANCEL, WarningMessageBox::BTN_YES_NO}) {
        SCOPED_TRACE(flags);
        int selected = -1;
        bool escaping = false;
        auto* box = DialogBoxManager::Get<WarningMessageBox>();
        box->AddCloseHandler([&](DialogBox* d) {
            selected = static_cast<WarningMessageBox*>(d)->selectedButton();
            escaping = d->escaping();
        });
        box->Open("t", "m", flags);
        RunFrame();
        Back();
        RunFrame();
        EXPECT_EQ(selected, flags == WarningMessageBox::BTN_YES_NO ? 4 : 8);
        EXPECT_TRUE(escaping);
    }
}

TEST_F(DialogBoxTest, TwoStackedDialogsEscapeFromTheTop) {
    auto* lower = DialogBoxManager::Get<WarningMessageBox>()->Open("lower", "m", WarningMessageBox::BTN_OK_CANCEL);
    RunFrame();
    auto* upper = DialogBoxManager::Get<WarningMessageBox>()->Open("upper", "m", WarningMessageBox::BTN_YES_NO);
    RunFrame();
    ASSERT_EQ(manager->depth(), 2u);
    EXPECT_TRUE(Back());
    RunFrame();
    EXPECT_EQ(manager->depth(), 1u);
    EXPECT_EQ(manager->top(), lower);
    EXPECT_TRUE(lower->opened());
    (void)upper;
    EXPECT_TRUE(Back());
    RunFrame();
    EXPECT_EQ(manager->depth(), 0u);
}

// A prompt opened in the frame a progress box is closing must stay in front:
// the closing box leaves the stack from where it stands, not by popping the top.
TEST_F(DialogBoxTest, ClosingDialogLeavesTheStackWithoutPoppingTheOneAboveIt) {
    auto* progress = DialogBoxManager::Get<ProgressBox>("Progressbox")->Open();
    RunFrame();
    WarningMessageBox* prompt = nullptr;
    probe->onUpdate = [&] {
        progress->Close();  // the call ended
        prompt = DialogBoxManager::Get<WarningMessageBox>();
        prompt->Open("خطا", "دوباره تلاش کنید؟", WarningMessageBox::BTN_YES_NO);
    };
    RunFrame();  // the progress box's close completes at the end of this frame
    ASSERT_EQ(manager->depth(), 1u);
    EXPECT_EQ(manager->top(), prompt);

    int selected = -1;
    prompt->AddCloseHandler([&](DialogBox* d) { selected = static_cast<WarningMessageBox*>(d)->selectedButton(); });
    EXPECT_TRUE(Back()) << "the back key reaches the prompt";
    RunFrame();
    EXPECT_EQ(selected, WarningMessageBox::BTN_NO);
    EXPECT_EQ(manager->depth(), 0u);
}

TEST_F(DialogBoxTest, SceneDialogTakesPartInTheStackAndIsNeverDestroyed) {
    auto* object = DefaultDialogs::BuildBalloonBox(canvas);
    auto* balloon = DialogBoxManager::HandleBackStackOnOpening(object->GetComponent<BalloonBox>());
    balloon->Open("m", "1");
    balloon->Open("m", "2");
    EXPECT_EQ(manager->depth(), 2u) << "opened twice without closing: pushed twice";
    RunFrame();
    balloon->Close();
    RunFrame();
    EXPECT_EQ(manager->depth(), 1u);
    balloon->Close();
    RunFrame();
    EXPECT_EQ(manager->depth(), 0u);
    RunFrame();
    EXPECT_NE(canvas->FindChild("BalloonBox"), nullptr) << "a scene dialog stays";
    EXPECT_FALSE(balloon->gameObject()->activeSelf());
}

TEST_F(DialogBoxTest, DestroyedDialogOnTopAnswersFalse) {
    auto* object = DefaultDialogs::BuildBalloonBox(canvas);
    auto* balloon = DialogBoxManager::HandleBackStackOnOpening(object->GetComponent<BalloonBox>());
    balloon->Open("m", "");
    RunFrame();
    GameObject::Destroy(object);
    RunFrame();
    EXPECT_FALSE(manager->EscapeCurrentDialogBox());
}

TEST_F(DialogBoxTest, OpenClearsEscapingAndSizeFollowsTheForm) {
    auto* box = DialogBoxManager::Get<DialogBox>("YesNoDialog");
    box->Escape();
    EXPECT_TRUE(box->escaping());
    box->SetWidth(500)->SetHeight(300);
    EXPECT_EQ(box->size(), (Palquin::Platform::Engine::Vector2{500, 300}));
    box->Open();
    EXPECT_FALSE(box->escaping());
    RunFrame();
    EXPECT_TRUE(box->opened()) << "the yes/no dialog keeps the base escape";
}

TEST_F(DialogBoxTest, TextsFromOutsideAreShownWithoutMarkup) {
    auto* box = DialogBoxManager::Get<WarningMessageBox>();
    const std::string server = "<color=red>بازیکن</color>";
    box->Open(server, server, WarningMessageBox::BTN_OK);
    EXPECT_EQ(box->messageText->displayText(), server);
    EXPECT_EQ(box->titleText->displayText(), server);
    box->SetMarkupText("<b>قوانین</b>");
    EXPECT_EQ(box->messageText->displayText(), "قوانین");
}

TEST_F(DialogBoxTest, DialogWithoutTextsReadsNull) {
    auto* object = GameObject::Create("Bare", canvas, false);
    auto* bare = object->AddComponent<DialogBox>();
    bare->SetMessage("x");
    EXPECT_FALSE(bare->message().has_value());
    EXPECT_FALSE(bare->title().has_value());
    EXPECT_EQ(bare->size(), (Palquin::Platform::Engine::Vector2{0, 0}));
}

TEST_F(DialogBoxTest, DialogBoxButtonOpensItsDialogWhileShown) {
    auto* button = Palquin::Testing::UiBuild::AddButton(canvas, "Help", "?");
    auto* opener = button->gameObject()->AddComponent<DialogBoxButton>();
    opener->_dialogName = "balloonbox";
    RunFrame();
    ui.Press(button);
    ASSERT_EQ(manager->depth(), 1u);
    EXPECT_NE(dynamic_cast<BalloonBox*>(manager->top()), nullptr);
}

}  // namespace

namespace {

// A runtime torn down without hooks (the end of a test, of the app) must not
// leave a dangling manager behind for the next one.
TEST(DialogBoxManagerLife, ManagerOfATornDownRuntimeIsNotCurrent) {
    using Palquin::Core::Dialogs::DialogBoxManager;
    {
        Palquin::Testing::VirtualRuntime runtime;
        Palquin::Platform::Engine::GameObject::Create("Dialogs")->AddComponent<DialogBoxManager>();
        EXPECT_NE(DialogBoxManager::current(), nullptr);
    }
    EXPECT_EQ(DialogBoxManager::current(), nullptr);
    EXPECT_THROW(DialogBoxManager::Get(), std::logic_error);
}

}  // namespace
