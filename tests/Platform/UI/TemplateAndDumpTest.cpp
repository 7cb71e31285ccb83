#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Template.h"

#include "support/UiFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace Palquin::Platform::UI;
using Palquin::Platform::Engine::GameObject;
using Palquin::Testing::UiFixture;
namespace Build = Palquin::Testing::UiBuild;

namespace {

class Counts : public Palquin::Platform::Engine::Component {
public:
    bool awoke = false;
    int value = 0;

protected:
    void Awake() override { awoke = true; }
};

GameObject* BuildDialog(GameObject* parent) {
    auto* root = Build::Object(parent, "MessageBox", {0, 0}, {600, 400});
    root->SetActive(false);  // dialogs are made hidden and opened later
    root->AddComponent<Counts>();
    Build::AddText(root, "Title", "هشدار");
    Build::AddButton(root, "Ok", "باشه", {0, -120});
    return root;
}

std::string ReadFixture(const char* name) {
    auto path = std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

class TemplateTest : public UiFixture {};

TEST_F(TemplateTest, CopiesAreIndependentAndWakeWhenOpened) {
    TemplateLibrary library;
    library.Register("WarningMessageBox", BuildDialog);
    auto* a = library.Instantiate("WarningMessageBox", canvas);
    auto* b = library.Instantiate("WarningMessageBox", canvas);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a, b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(a->GetComponent<Counts>()->awoke) << "a hidden copy sleeps until it is opened";
    a->SetActive(true);
    EXPECT_TRUE(a->GetComponent<Counts>()->awoke);
    EXPECT_FALSE(b->GetComponent<Counts>()->awoke);

    a->GetComponent<Counts>()->value = 7;
    a->FindChild("Title")->GetComponent<Text>()->SetText("changed");
    a->FindChild("Ok")->GetComponent<Button>()->SetInteractable(false);
    EXPECT_EQ(b->GetComponent<Counts>()->value, 0);
    EXPECT_EQ(ui.ReadText(*b->FindChild("Title")), "هشدار");
    EXPECT_TRUE(b->FindChild("Ok")->GetComponent<Button>()->interactable());

    GameObject::Destroy(a);
    RunFrame();
    EXPECT_EQ(ui.ReadText(*b->FindChild("Title")), "هشدار");
}

TEST_F(TemplateTest, LookupIgnoresLetterCaseOnlyWhenAsked) {
    TemplateLibrary library;
    library.Register("Progressbox", BuildDialog);
    library.Register("progressbox", [](GameObject* p) { return GameObject::Create("Second", p); });
    EXPECT_EQ(library.Find("PROGRESSBOX"), nullptr);
    ASSERT_NE(library.Find("PROGRESSBOX", true), nullptr);
    EXPECT_EQ(library.Find("PrOgReSsBoX", true)->name(), "Progressbox") << "the first registered wins";
    EXPECT_EQ(library.Find("progressbox")->name(), "progressbox");
    EXPECT_THROW(library.Get("Missing"), std::out_of_range);
    auto* counts = library.Instantiate<Counts>("progressBOX", canvas, true);
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(counts->gameObject()->parent(), canvas);
}

class DumpTest : public UiFixture {};

TEST_F(DumpTest, SmallScreenMatchesTheFixture) {
    auto* dialog = Build::Object(canvas, "Dialog", {0, 0}, {800, 1000});
    dialog->AddComponent<Image>()->sprite = Sprite::Create("panel");
    Build::AddText(dialog, "Title", "پیام\nجدید", {0, 400});
    auto* name = Build::AddInputField(dialog, "Name", "نام", {0, 200});
    name->SetCharacterLimit(10);
    auto* sound = Build::AddToggle(dialog, "Sound", {0, 100});
    sound->SetIsOn(true);
    auto* volume = Build::Object(dialog, "Volume", {0, 0}, {400, 40});
    volume->AddComponent<Slider>()->SetValue(0.25f);
    auto* city = Build::Object(dialog, "City", {0, -100}, {300, 60});
    auto* dropdown = city->AddComponent<Dropdown>();
    dropdown->AddOptions({"تهران", "قم"});
    dropdown->SetValue(1);
    auto* buttons = Build::Object(dialog, "Buttons", {0, -300}, {800, 100});
    Build::AddButton(buttons, "Ok", "تایید", {-200, 0});
    Build::AddButton(buttons, "Cancel", "انصراف", {200, 0})->SetInteractable(false);
    auto* hidden = Build::AddButton(buttons, "Hidden", "x");
    hidden->gameObject()->SetActive(false);
    auto* faded = Build::Object(dialog, "Faded", {0, 0}, {10, 10});
    faded->AddComponent<CanvasGroup>()->alpha = 0;
    Build::AddText(faded, "Invisible", "nobody sees this");
    auto* clip = Build::Object(dialog, "Clip", {0, -450}, {100, 50});
    clip->AddComponent<Mask>();
    Build::AddText(clip, "Inside", "in", {0, 0}, {100, 50});
    Build::AddText(clip, "Outside", "out", {0, 500}, {100, 50});
    auto* rich = Build::AddText(dialog, "Rich", "<b>سکه</b> 100", {0, -480});
    rich->SetRichText(true);
    auto* waiting = Build::Object(dialog, "Waiting", {0, -490}, {10, 10});
    waiting->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Build::AddButton(waiting, "Behind", "b");

    std::string dump = ui.Dump(canvas);
    std::string expected = ReadFixture("small_screen.txt");
    EXPECT_EQ(dump, expected) << "actual dump:\n" << dump;
}
