#include "Core/Dialogs/WarningMessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Dialogs/BalloonBox.h"
#include "Core/Dialogs/DefaultDialogs.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/YesNoDialog.h"
#include "DialogFixture.h"
#include "Platform/UI/Clipboard.h"

namespace {

using namespace Palquin::Core::Dialogs;
using Palquin::Platform::UI::Clipboard;
using Palquin::Platform::UI::UiDriver;
using Palquin::Platform::Engine::Weak;

class MessageBoxTest : public Palquin::Testing::DialogFixture {
protected:
    static bool Shown(const Weak<Palquin::Platform::UI::Button>& b) { return b->gameObject()->activeSelf(); }
};

TEST_F(MessageBoxTest, FlagsShowExactlyTheirButtons) {
    struct Case {
        int flags;
        bool ok, yes, no, cancel;
    };
    const Case cases[] = {
        {0, false, false, false, false},  {1, true, false, false, false},  {6, false, true, true, false},
        {9, true, false, false, true},    {14, false, true, true, true},   {15, true, true, true, true},
        {8, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        auto* box = DialogBoxManager::Get<WarningMessageBox>()->Open("t", "m", c.flags);
        EXPECT_EQ(box->buttonFlags(), c.flags);
        EXPECT_EQ(Shown(box->okButton), c.ok);
        EXPECT_EQ(Shown(box->yesButton), c.yes);
        EXPECT_EQ(Shown(box->noButton), c.no);
        EXPECT_EQ(Shown(box->cancelButton), c.cancel);
        box->SetButtons(WarningMessageBox::BTN_OK);
        EXPECT_TRUE(Shown(box->okButton));
        EXPECT_FALSE(Shown(box->cancelButton));
    }
}

// The shown buttons stand in one row centred on the form, apart from each
// other, inside it, in reading order from the right: OK, Yes, No, Cancel.
TEST_F(MessageBoxTest, ShownButtonsStandCentredApartInReadingOrder) {
    const int flags[] = {1, 6, 14, 15, 9};
    for (int f : flags) {
        SCOPED_TRACE(f);
        auto* box = DialogBoxManager::Get<WarningMessageBox>()->Open("t", "m", f);
        const float formWidth = box->form->rectTransform().sizeDelta.x;
        std::vector<const Palquin::Platform::Engine::RectTransform*> row;
        for (auto* b : {&box->okButton, &box->yesButton, &box->noButton, &box->cancelButton}) {
            if (Shown(*b)) row.push_back(&(*b)->rectTransform());
        }
        ASSERT_FALSE(row.empty());
        float sum = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const float x = row[i]->anchoredPosition.x, half = row[i]->sizeDelta.x / 2;
            sum += x;
            EXPECT_LE(x + half, formWidth / 2) << "inside the form";
            EXPECT_GE(x - half, -formWidth / 2);
            if (i == 0) continue;
            const float gap = (row[i - 1]->anchoredPosition.x - row[i - 1]->sizeDelta.x / 2) - (x + half);
            EXPECT_GE(gap, 20) << "button " << i << " stands apart from the one on its right";
        }
        EXPECT_NEAR(sum / static_cast<float>(row.size()), 0, 0.01f) << "centred";
        box->Close();
        RunFrame();
    }
}

TEST_F(MessageBoxTest, EachButtonClosesWithItsFlag) {
    struct Case {
        const char* button;
        int selected;
    };
    const Case cases[] = {{"Ok", 1}, {"Yes", 2}, {"No", 4}, {"Cancel", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto* box = DialogBoxManager::Get<WarningMessageBox>();
        int selected = -1;
        box->AddCloseHandler([&](DialogBox* d) { selected = static_cast<WarningMessageBox*>(d)->selectedButton(); });
        box->Open("t", "m", 15);
        RunFrame();
        EXPECT_EQ(box->selectedButton(), 0) << "0 until a button closes it";
        ASSERT_EQ(ui.Press(box->gameObject()->FindChild(std::string("Form/") + c.button)->GetComponent<Palquin::Platform::UI::Button>()),
                  UiDriver::PressResult::Pressed);
        RunFrame();
        EXPECT_EQ(selected, c.selected);
    }
}

TEST_F(MessageBoxTest, ClickFromAnotherSenderSelectsNothingButCloses) {
    auto* box = DialogBoxManager::Get<WarningMessageBox>()->Open("t", "m", 1);
    RunFrame();
    Weak<WarningMessageBox> weak(box);
    box->OnButtonClick(nullptr);
    EXPECT_EQ(box->selectedButton(), 0);
    RunFrame();
    EXPECT_TRUE(weak.IsGone());
}

TEST_F(MessageBoxTest, MessageTypePicksTheIconAndHidesAMissingPicture) {
    struct Case {
        MessageType type;
        const char* sprite;  // null: hidden
    };
    const Case cases[] = {{MessageType::Info, "IconInfo"},
                          {MessageType::Warning, "IconWarning"},
                          {MessageType::Error, "IconError"},
                          {MessageType::Custom, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto* box = DialogBoxManager::Get<WarningMessageBox>();
        EXPECT_FALSE(box->iconPlaceholder->gameObject()->activeSelf()) << "a fresh box shows no icon";
        box->Open("t", "m", 1, c.type);
        EXPECT_EQ(box->messageType(), c.type);
        EXPECT_EQ(box->iconPlaceholder->gameObject()->activeSelf(), c.sprite != nullptr);
        if (c.sprite) {
            EXPECT_EQ(box->iconPlaceholder->spriteName(), c.sprite);
        }
    }
    auto* box = DialogBoxManager::Get<WarningMessageBox>();
    box->warningIcon = nullptr;
    box->Open("t", "m", 1, MessageType::Warning);
    EXPECT_FALSE(box->iconPlaceholder->gameObject()->activeSelf()) << "no picture for the type";

    auto* custom = DialogBoxManager::Get<WarningMessageBox>();
    custom->Open("t", "m", 1, Palquin::Platform::UI::Sprite::Create("Trophy"));
    EXPECT_EQ(custom->messageType(), MessageType::Custom);
    EXPECT_EQ(custom->iconPlaceholder->spriteName(), "Trophy");
}

TEST_F(MessageBoxTest, HiddenMessageEnablesCopyOnlyWhenNotBlank) {
    struct Case {
        const char* text;
        bool copyEnabled;
    };
    const Case cases[] = {{"", false}, {"  \t\n", false}, {"NullReferenceException at Home.Start", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* box = DialogBoxManager::Get<WarningMessageBox>();
        box->Open("خطا", "m", 1, MessageType::Error)->SetHiddenMessage(c.text);
        RunFrame();
        Clipboard::Reset();
        EXPECT_EQ(ui.Press(box->iconPlaceHolderButton.Get()) == UiDriver::PressResult::Pressed, c.copyEnabled);
        EXPECT_EQ(Clipboard::writeCount(), c.copyEnabled ? 1 : 0);
        if (c.copyEnabled) {
            EXPECT_EQ(Clipboard::GetText(), c.text);
        }
        box->Close();
        RunFrame();
    }
}

TEST_F(MessageBoxTest, OpenDisablesTheCopyButtonAgain) {
    auto* box = DialogBoxManager::Get<WarningMessageBox>();
    box->SetHiddenMessage("details");
    EXPECT_TRUE(box->iconPlaceHolderButton->interactable());
    box->Open("t", "m", 1);
    EXPECT_FALSE(box->iconPlaceHolderButton->interactable());
}

TEST_F(MessageBoxTest, BalloonHidesAnEmptyValueAndAnyTapClosesIt) {
    // A tap on the balloon itself, then one on the dim background.
    for (const char* tap : {"Form", ""}) {
        SCOPED_TRACE(tap);
        auto* balloon = DialogBoxManager::Get<BalloonBox>("BalloonBox")->Open("سکه", "");
        EXPECT_FALSE(balloon->valueText->gameObject()->activeSelf());
        balloon->SetValue("120");
        EXPECT_TRUE(balloon->valueText->gameObject()->activeSelf());
        EXPECT_EQ(balloon->value(), "120");
        RunFrame();
        auto* target = *tap ? balloon->gameObject()->FindChild(tap) : balloon->gameObject();
        ASSERT_EQ(ui.Press(target->GetComponent<Palquin::Platform::UI::Button>()), UiDriver::PressResult::Pressed);
        RunFrame();
        EXPECT_EQ(manager->depth(), 0u);
    }
}

// A balloon grows to its message: a long help text fits in the form, above the
// value, and a short one keeps the template's size.
TEST_F(MessageBoxTest, BalloonGrowsToItsMessageAndKeepsTheValueBelowIt) {
    std::string rules;
    for (int i = 1; i <= 12; ++i) rules += std::to_string(i) + ". نفر اول لیگ روزانه صد سکه می‌گیرد\n";
    struct Case {
        std::string message;
        bool grows;
    };
    const Case cases[] = {{"سکه", false}, {rules, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grows);
        auto* balloon = DialogBoxManager::Get<BalloonBox>("BalloonBox");  // made anew: a closed one is destroyed
        const float templateHeight = balloon->form->rectTransform().sizeDelta.y;
        balloon->Open(c.message, "لیگ");
        const auto& form = balloon->form->rectTransform();
        const auto& message = balloon->messageText->rectTransform();
        const auto& value = balloon->valueText->rectTransform();
        EXPECT_EQ(form.sizeDelta.y > templateHeight, c.grows);
        EXPECT_GE(form.sizeDelta.y, templateHeight);
        EXPECT_GE(message.sizeDelta.y + 0.5f, balloon->messageText->GetPreferredHeight(message.sizeDelta.x))
            << "the whole message has room";
        EXPECT_LE(message.anchoredPosition.y + message.sizeDelta.y / 2, form.sizeDelta.y / 2) << "inside the form";
        EXPECT_LE(value.anchoredPosition.y + value.sizeDelta.y / 2, message.anchoredPosition.y - message.sizeDelta.y / 2)
            << "the value below the message";
        EXPECT_GE(value.anchoredPosition.y - value.sizeDelta.y / 2, -form.sizeDelta.y / 2);
        balloon->Close();
        RunFrame();
    }
}

TEST_F(MessageBoxTest, BalloonOpenWithValueOnlyKeepsTheMessage) {
    auto* balloon = DialogBoxManager::Get<BalloonBox>("BalloonBox");
    balloon->SetMessage("کد تایید");
    balloon->Open("1234");
    EXPECT_EQ(balloon->message(), "کد تایید");
    EXPECT_EQ(balloon->value(), "1234");
    RunFrame();
    EXPECT_TRUE(Back());
    RunFrame();
    EXPECT_EQ(manager->depth(), 0u) << "the back key closes a balloon";
}

TEST_F(MessageBoxTest, YesNoDialogClosesOnlyWhenTheCallerSays) {
    auto* q = DialogBoxManager::Get<YesNoDialog>("YesNoDialog");
    bool yes = false;
    listening.push_back(q->yesBtn->onClick.AddListener([&, q] {
        yes = true;
        q->OnClose();
    }));
    q->Open();
    RunFrame();
    EXPECT_TRUE(Back());
    RunFrame();
    EXPECT_TRUE(q->opened()) << "the back key does not close it";
    ui.Press(q->yesBtn.Get());
    RunFrame();
    EXPECT_TRUE(yes);
    EXPECT_EQ(manager->depth(), 0u);
}

// A box placed in a scene runs its creation hook at the first open: the icon its
// message type chose must survive it.
TEST_F(MessageBoxTest, SceneBoxOpenedWithATypeKeepsItsIcon) {
    auto* object = DefaultDialogs::BuildWarningMessageBox(canvas);
    auto* box = object->GetComponent<WarningMessageBox>();
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->created());
    box->Open("t", "m", WarningMessageBox::BTN_OK, MessageType::Error);
    EXPECT_TRUE(box->iconPlaceholder->gameObject()->activeSelf());
    EXPECT_EQ(box->iconPlaceholder->spriteName(), "IconError");
    RunFrame();
    EXPECT_TRUE(box->iconPlaceholder->gameObject()->activeSelf()) << "still shown once open";

    auto* plain = DefaultDialogs::BuildWarningMessageBox(canvas)->GetComponent<WarningMessageBox>();
    plain->Open("t", "m", WarningMessageBox::BTN_OK);
    EXPECT_FALSE(plain->iconPlaceholder->gameObject()->activeSelf()) << "no type: no icon";
}

}  // namespace
