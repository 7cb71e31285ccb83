// The shared widgets: a button's see-through corners let touches pass, the
// submit field's validation and emoji stripping, the location search's
// filtering and picking through its recycled list, the direct link, the
// category table's exact lookup, the advert records' texts, and the sound
// names shared with the app's sound table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Domain/Ads/AdModel.h"
#include "Platform/Engine/Application.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioDatabase.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Widgets/CategoryDescriptor.h"
#include "Presentation/Widgets/SearchableDropdown.h"
#include "Presentation/Widgets/SharedWidgets.h"
#include "support/UiFixture.h"

namespace {

using namespace Palquin;
using namespace Palquin::Presentation::Widgets;
using Platform::Engine::GameObject;
using Platform::UI::UiDriver;
namespace UiBuild = Testing::UiBuild;

using SharedWidgetsTest = Testing::UiFixture;

// Builds small widget trees on the fixture's canvas, types and presses through the UI driver, and
// reads the outcome from events, fields and the raycast. Where a component needs its parts on
// waking, the tree is built inactive and activated once the fields are set. The tests at the end
// use no canvas and check lookup tables and text forms directly. Hits, used for the see-through
// button, searches everything under the point, so it tells whether an object takes touches there,
// not whether it lies on top.
bool Hits(GameObject* object, Platform::UI::Vector2 point) {
    for (auto* hit : Platform::UI::EventSystem::RaycastAll(point))
        if (hit == object) return true;
    return false;
}

TEST_F(SharedWidgetsTest, AlphaHitTestLetsTouchesThroughTheTransparentCorners) {
    auto* button = UiBuild::AddButton(canvas, "Round", "دکمه", {0, 0}, {200, 200});
    auto* image = button->GetComponent<Platform::UI::Image>();
    // Half the side of the 200 by 200 button, so the rounded corners meet in a circle.
    image->cornerRadius = 100;  // a circle
    const auto bounds = Platform::UI::RectGeometry::GetWorldBounds(button->gameObject()->rectTransform());
    // This point is 95 units from the centre on both axes, about 134 in a straight line: inside
    // the rectangle but outside the circle of radius 100.
    const Platform::UI::Vector2 corner{bounds.xMin() + 5, bounds.yMin() + 5};
    // The control: unless the bare button takes the touch here, the miss checked below would prove
    // nothing about the widget.
    ASSERT_TRUE(Hits(button->gameObject(), corner)) << "without the widget the whole rectangle takes touches";

    button->gameObject()->AddComponent<AlphaHitTestButton>();
    // The widget sets the threshold on its image as soon as it is added, with no frame in between.
    EXPECT_FLOAT_EQ(image->alphaHitTestMinimumThreshold, 0.1f);
    EXPECT_FALSE(Hits(button->gameObject(), corner));
    EXPECT_TRUE(Hits(button->gameObject(), bounds.center()));
    // The image's own colour counts in the hit test: at 0.05, under the threshold of 0.1, even the
    // centre lets touches through.
    image->color.a = 0.05f;  // below the threshold everywhere
    EXPECT_FALSE(Hits(button->gameObject(), bounds.center()));
}

TEST_F(SharedWidgetsTest, SubmitFieldValidatesTheStrippedText) {
    struct Case {
        const char* what;
        bool validation;
        std::string typed;
        std::vector<std::string> submitted;
    };
    // Validation judges the text after the emoji are taken out, so two emoji count as empty. Only
    // emoji are removed and nothing is trimmed: "سلام 😀" is submitted with its trailing space.
    const Case cases[] = {
        {"only emoji with validation: nothing", true, "😀😀", {}},
        {"empty with validation: nothing", true, "", {}},
        {"emoji removed from the text", true, "سلام 😀", {"سلام "}},
        {"validation off: an empty text goes", false, "", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* object = UiBuild::Object(canvas, "Report", {0, 0}, {600, 300});
        // Kept inactive until the input, the button and the flag are set, so the field finds them
        // all when it wakes.
        object->SetActive(false);
        auto* field = object->AddComponent<SubmitInputField>();
        field->inputField = UiBuild::AddInputField(object, "Input");
        field->submitButton = UiBuild::AddButton(object, "Send", "ارسال", {0, -120});
        field->validation = c.validation;
        object->SetActive(true);
        // Fresh for each case, so a submit from an earlier case cannot be counted here.
        std::vector<std::string> got;
        auto s = field->onSubmit.Subscribe([&](const std::string& t) { got.push_back(t); });
        field->inputField->SetText(c.typed);
        // The press itself is asserted, because a button that could not be pressed would also
        // submit nothing and the first two cases would pass for the wrong reason.
        ASSERT_EQ(ui.Press(field->submitButton), UiDriver::PressResult::Pressed);
        EXPECT_EQ(got, c.submitted);
        GameObject::Destroy(object);
        // Destruction is completed by a frame; without it the old field would still be on the
        // canvas when the next case builds its own.
        RunFrame();
    }
}

// Writing through the field strips emoji just as submitting does, and locking the field locks its
// input and its button together. The object is active from the start, unlike in the table above,
// as no submit is awaited here.
TEST_F(SharedWidgetsTest, SubmitFieldWritesStrippedAndLocksBothParts) {
    auto* object = UiBuild::Object(canvas, "Report", {0, 0}, {600, 300});
    auto* field = object->AddComponent<SubmitInputField>();
    field->inputField = UiBuild::AddInputField(object, "Input");
    field->submitButton = UiBuild::AddButton(object, "Send", "ارسال", {0, -120});
    field->text("متن 👍");
    EXPECT_EQ(field->inputField->text(), "متن ");
    // What is left after stripping is not empty, so it validates.
    EXPECT_TRUE(field->Validate());
    field->interactable(false);
    EXPECT_FALSE(field->interactable());
    EXPECT_FALSE(field->inputField->interactable());
    // The driver refuses to press a locked button, which shows the lock reached it.
    EXPECT_EQ(ui.Press(field->submitButton), UiDriver::PressResult::NotInteractable);
}

TEST_F(SharedWidgetsTest, OpenDirectLinkOpensItsAddressOutsideTheApp) {
    auto* button = UiBuild::AddButton(canvas, "Telegram", "تلگرام");
    auto* link = button->gameObject()->AddComponent<OpenDirectLink>();
    link->_link = "https://t.me/palquin";
    // Gives the added component a frame to get ready before the button is pressed.
    RunFrame();
    // The list of opened addresses belongs to the application and may already hold entries, so the
    // test checks that it grew by one instead of its total.
    const auto before = Platform::Engine::Application::openedUrls().size();
    ASSERT_EQ(ui.Press(button), UiDriver::PressResult::Pressed);
    ASSERT_EQ(Platform::Engine::Application::openedUrls().size(), before + 1);
    EXPECT_EQ(Platform::Engine::Application::openedUrls().back(), "https://t.me/palquin");
}

// Builds the dropdown from a search input, a recycled list with its controller, and four options.
// The tests type into the input and look at the controller's data and at whether its object is
// active.
class SearchableDropdownTest : public Testing::UiFixture {
protected:
    SearchableDropdownTest() {
        auto* root = UiBuild::Object(canvas, "City", {0, 0}, {600, 800});
        // Inactive while the parts are joined, so the dropdown wakes with its input, list and
        // options in place.
        root->SetActive(false);
        dropdown = root->AddComponent<SearchableDropdown>();
        dropdown->searchInput = UiBuild::AddInputField(root, "Search", "", {0, 350});
        auto* listObject = UiBuild::Object(root, "Options", {0, -50}, {600, 600});
        auto* list = listObject->AddComponent<Platform::UI::Scroller>();
        controller = listObject->AddComponent<SearchableDropdownScrollController>();
        controller->scroller = list;
        // The list calls this when it needs a new cell. The button is the root of the cell, and
        // its own label, found among its children, becomes the cell's text.
        controller->cellTemplate = Platform::UI::Template("Option", [](GameObject* parent) {
            auto* b = UiBuild::AddButton(parent, "Option", "", {0, 0}, {600, 67});
            auto* cell = b->gameObject()->AddComponent<SearchableDropdownItemView>();
            cell->button = b;
            cell->text = b->gameObject()->GetComponentInChildren<Platform::UI::Text>();
            return b->gameObject();
        });
        dropdown->dropdown = controller;
        // The last option has no title: the filter has to pass over it instead of reading a
        // missing text.
        dropdown->allOptions = {{"Tehran", 1}, {"Tabriz", 2}, {"تهران‌پارس", 3}, {std::nullopt, 4}};
        root->SetActive(true);
        RunFrames(2);
    }
    bool ListShown() const { return controller->gameObject()->activeSelf(); }
    // Reads the controller's data and not the cells, so the result does not depend on which cells
    // the list has created.
    std::vector<std::string> Shown() {
        std::vector<std::string> titles;
        for (std::size_t i = 0; i < controller->count(); ++i) titles.push_back((*controller->data)[i].title.value_or(""));
        return titles;
    }

    SearchableDropdown* dropdown = nullptr;
    SearchableDropdownScrollController* controller = nullptr;
};

TEST_F(SearchableDropdownTest, FiltersFromTwoCharactersIgnoringCase) {
    struct Case {
        const char* typed;
        std::vector<std::string> shown;
    };
    // The minimum is two characters, not bytes: "t" hides the list, while "ته", two letters in
    // four bytes, filters it.
    const Case cases[] = {
        {"t", {}},              // one character: hidden
        {"te", {"Tehran"}},     // case ignored
        {"TA", {"Tabriz"}},
        {"zz", {}},             // two characters matching nothing: hidden
        {"ته", {"تهران‌پارس"}},
        {"", {}},
    };
    EXPECT_FALSE(ListShown()) << "hidden at first";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dropdown->searchInput->SetText(c.typed);
        // The list is visible exactly when something matches, so an empty list is never left open.
        EXPECT_EQ(ListShown(), !c.shown.empty());
        // Checked for the hidden cases too: after "TA" has found Tabriz, "zz" must leave no old
        // options behind.
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(SearchableDropdownTest, PickingAnOptionTakesItAndHidesTheList) {
    dropdown->searchInput->SetText("ta");
    // Lets the list create its cells; until then there may be none to fetch at index 0.
    RunFrames(2);
    EXPECT_EQ(controller->GetCellViewSize(*controller->scroller, 0), SearchableDropdownScrollController::cellHeight);
    // "ta" matches only Tabriz, so that option is at index 0. The cast gives null if the cell is
    // missing or of another type, which the next line catches.
    auto* cell = dynamic_cast<SearchableDropdownItemView*>(controller->scroller->GetCellViewAtDataIndex(0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(UiDriver::ReadText(*cell->gameObject()), "Tabriz");
    ASSERT_EQ(ui.Press(cell->button), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(dropdown->value().has_value());
    EXPECT_EQ(dropdown->value()->id, 2);
    // The pick writes the title into the search input. "Tabriz" typed by hand would match and open
    // the list, so the check after this one also shows that the written text does not reopen it.
    EXPECT_EQ(dropdown->searchInput->text(), "Tabriz");
    EXPECT_FALSE(ListShown());

    // A pick while the list holds nothing changes nothing.
    controller->ClearOptions();
    // Called directly, as the cleared list has no cell to press. The id differs from the one
    // picked before, so a pick wrongly taken would show.
    controller->onClick(LocationServiceOutput{"Tehran", 1});
    EXPECT_EQ(dropdown->value()->id, 2);
}

// A lookup that finds nothing returns a descriptor without title or name instead of failing, so
// callers have to check the optional fields. A category with no unique name finds nothing either.
TEST(CategoryDescriptor, FindsByTheExactUniqueName) {
    const auto table = CategoryDescriptor::Packaged();
    Domain::Enums::Category sport;
    sport.uniqueName = "sport";
    EXPECT_EQ(table.Get(sport).title.value_or(""), "ورزش");
    sport.uniqueName = "Sport";
    EXPECT_FALSE(table.Get(sport).title.has_value()) << "letter case counts";
    EXPECT_FALSE(table.Get(sport).uniqueName.has_value());
    EXPECT_FALSE(table.Get(Domain::Enums::Category{}).title.has_value());
}

TEST(AdRecords, TextForms) {
    using namespace Domain::Ads;
    // The whole text is compared, so the order of the fields, the dotted type name and the capital
    // in "True" are all part of the expected form.
    const AdModel ad{"r-1", true, AdStatus::Showing, AdType::NativeBanner, "zone-9"};
    EXPECT_EQ(ad.ToString(),
              "Palquin.Domain.Ads.AdModel responseId: r-1, rewareded:True, status:Showing, type:NativeBanner, "
              "zoneId:zone-9");
    EXPECT_EQ((InitializeError{"tapsell", "ads", "no fill"}).ToString(),
              "onInitializeFailed ad network: tapsell, domain: ads, message: no fill");
}

// Ties the two lists together: a name constant changed without its table entry would get null from
// the lookup. Each name is expected, not asserted, so one run reports all that are absent.
TEST(Strings, EverySoundNameIsInTheAppsSoundTable) {
    using namespace Presentation::Texts;
    const auto sounds = Presentation::Audio::AudioDatabase::AppSounds();
    for (const char* name :
         {Strings::AudioBackgroundMusic0, Strings::AudioBackgroundMusic1, Strings::AudioBackgroundMusic2,
          Strings::AudioGameBackgroundMusic, Strings::AudioBack, Strings::AudioCard, Strings::AudioClick,
          Strings::AudioClock, Strings::AudioEndOfTime, Strings::AudioFalse, Strings::AudioLose, Strings::AudioNews,
          Strings::AudioTrue, Strings::AudioWin, Strings::AudioSliderActivate, Strings::AudioSliderDeactivate,
          Strings::AudioMemoryWheelMoveItem, Strings::AudioStartSearch, Strings::AudioAddCoin, Strings::AudioGetCoin})
        EXPECT_NE(sounds.Get(name), nullptr) << name;
}

}  // namespace
