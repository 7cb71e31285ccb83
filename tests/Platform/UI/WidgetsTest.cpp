/*
 * Builds widgets on the fixture's canvas, acts on them through their methods or simulated input,
 * and checks both the resulting state and the events raised. Listeners append to local vectors, so
 * comparing a whole vector proves order and count and exposes an event that should have stayed
 * silent. Setters that clamp or filter compare the result with the current value, and an unchanged
 * value raises nothing. Taps, drags and wheel turns are followed by a frame before their effect is
 * read, while typing and pressing through ui are checked at once.
 */
#include "Platform/UI/Clipboard.h"
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/Gui.h"
#include "Platform/UI/Input.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/ShineEffect.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/TouchScreenKeyboard.h"
#include "Platform/UI/UILineRenderer.h"

#include "support/UiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Palquin::Platform::UI;
using Palquin::Platform::Engine::GameObject;
using Palquin::Testing::UiFixture;
namespace Build = Palquin::Testing::UiBuild;

class WidgetsTest : public UiFixture {};

TEST_F(WidgetsTest, ToggleGroupKeepsExactlyOneOn) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        auto* t = Build::AddToggle(canvas, "T" + std::to_string(i), {i * 100.0f, 0});
        t->SetGroup(group);
        // The index is captured by value, so a listener keeps its own number while all of them
        // share one list. An entry such as 2+ means that toggle 2 was switched on.
        listening.push_back(t->onValueChanged.AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); }));
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    toggles[2]->SetIsOn(true);
    // Switching on toggle 2 makes the group switch off toggle 0 first, so the old toggle's event
    // comes before the new one's.
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "2+"}));
    EXPECT_FALSE(toggles[0]->graphic.Get()->enabled());
    EXPECT_TRUE(toggles[2]->graphic.Get()->enabled());

    toggles[2]->SetIsOn(false);  // the only one on: a radio group refuses
    EXPECT_TRUE(toggles[2]->isOn());
    // From here a press on the toggle that is on may leave the group with none.
    group->allowSwitchOff = true;
    EXPECT_EQ(ui.Press(toggles[2]), UiDriver::PressResult::Pressed);
    EXPECT_FALSE(group->AnyTogglesOn());

    // The state changes and the group sees it, but no event is added, so the last entry is still
    // the one from the press.
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes.back(), "2-");
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[1]);
}

TEST_F(WidgetsTest, InputFieldValidatesByContentType) {
    struct Case {
        InputField::ContentType type;
        std::string typed;
        std::string kept;
    };
    using CT = InputField::ContentType;
    // Characters that break a rule are dropped one by one and the rest is kept. A minus counts
    // only at the front and a decimal number keeps its first point, so -3.1.4,1 loses the second
    // point and the comma and becomes -3.141.
    const Case cases[] = {
        {CT::Standard, "Ab 1-.", "Ab 1-."},
        {CT::IntegerNumber, "-12-3a4", "-1234"},
        {CT::IntegerNumber, "1-2", "12"},
        {CT::IntegerNumber, "۱۲۳", "۱۲۳"},  // Persian digits are digits
        {CT::DecimalNumber, "-3.1.4,1", "-3.141"},
        {CT::Alphanumeric, "ab_C 9!", "abC9"},
        {CT::Pin, "12ab34", "1234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh field per case keeps the text and content type of one case out of the next.
        auto* field = Build::AddInputField(canvas, "Field");
        field->contentType = c.type;
        EXPECT_TRUE(ui.Type(field, c.typed));
        EXPECT_EQ(field->text(), c.kept);
        // Assigned text passes the same rules.
        field->SetText(c.typed);
        EXPECT_EQ(field->text(), c.kept);
        GameObject::Destroy(field->gameObject());
    }
}

TEST_F(WidgetsTest, InputFieldLimitCountsUtf16UnitsAndSameTextRaisesNothing) {
    auto* field = Build::AddInputField(canvas, "Name", "نام");
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    listening.push_back(field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); }));
    listening.push_back(field->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); }));
    field->SetCharacterLimit(3);
    EXPECT_TRUE(ui.Type(field, "سلام"));
    EXPECT_EQ(field->text(), "سلا");
    // One event comes per accepted letter, with the text so far. The fourth letter is over the
    // limit of 3 and raises nothing, and onEndEdit comes once with the final text.
    EXPECT_EQ(changes, (std::vector<std::string>{"س", "سل", "سلا"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"سلا"}));
    EXPECT_EQ(field->textComponent.Get()->text(), "سلا");
    EXPECT_FALSE(field->placeholder.Get()->enabled());

    field->SetText("سلا");
    field->SetText("سلام");  // cut to the same three letters
    EXPECT_EQ(changes.size(), 3u);
    field->SetTextWithoutNotify("");
    EXPECT_EQ(changes.size(), 3u);
    // The placeholder follows the text itself, not the event, so it returns even after a silent
    // change.
    EXPECT_TRUE(field->placeholder.Get()->enabled());

    // An emoji takes two units of the limit and is never cut in half.
    struct Case {
        const char* typed;
        const char* kept;
    };
    // The limit of 3 still applies. The letter a and an emoji use 1 + 2 = 3 units, so the b after
    // them is dropped. After one emoji a single unit is left, too little for a second.
    const Case cases[] = {
        {"ab\U0001F600", "ab"},        // one unit left: the emoji does not fit
        {"a\U0001F600b", "a\U0001F600"},
        {"\U0001F600\U0001F600", "\U0001F600"},
        {"\u0633\u0644\u0627\u0645", "\u0633\u0644\u0627"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        field->SetTextWithoutNotify("");
        EXPECT_TRUE(ui.Type(field, c.typed));
        EXPECT_EQ(field->text(), c.kept) << "typed";
        field->SetText(c.typed);
        EXPECT_EQ(field->text(), c.kept) << "set";
    }
}

TEST_F(WidgetsTest, AListenerRewritingTheTextRunsOncePerKeystroke) {
    // As a Persian-digit converter does: every ASCII digit becomes U+06F0 + d.
    auto* field = Build::AddInputField(canvas, "Amount");
    int calls = 0;
    listening.push_back(field->onValueChanged.AddListener([&](const std::string& t) {
        ++calls;
        auto cps = TextLayout::DecodeUtf8(t);
        // Digits already converted lie outside the ASCII range and pass through unchanged, so
        // running over converted text gives the same text.
        for (auto& c : cps) {
            if (c >= U'0' && c <= U'9') c = c - U'0' + 0x06F0;
        }
        // This sets the text from inside its own change event. The converted text raises the event
        // once more, but in that nested call the text stays the same, so the recursion ends there.
        field->SetText(TextLayout::EncodeUtf8(cps));
    }));
    EXPECT_TRUE(ui.Type(field, "123"));
    EXPECT_EQ(field->text(), "۱۲۳");
    // Three keystrokes with two calls each make 6. An endless rewrite or a missed nested event
    // would change the count.
    EXPECT_EQ(calls, 6) << "each keystroke and its one rewrite";
}

TEST_F(WidgetsTest, TypingIsRefusedByAFieldThatTakesNoInput) {
    auto* field = Build::AddInputField(canvas, "Locked");
    field->SetInteractable(false);
    EXPECT_FALSE(ui.Type(field, "x"));
    // Switched back on so that the next refusal can come from readOnly alone.
    field->SetInteractable(true);
    field->readOnly = true;
    EXPECT_FALSE(ui.Type(field, "x"));
    EXPECT_EQ(field->text(), "");
}

TEST_F(WidgetsTest, TappingAFieldOpensTheKeyboardWhoseTextItFollows) {
    auto* field = Build::AddInputField(canvas, "Message");
    field->SetCharacterLimit(5);
    std::vector<std::string> ends;
    listening.push_back(field->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); }));
    ASSERT_TRUE(ui.Tap(*field->gameObject()));
    RunFrame();
    auto kb = TouchScreenKeyboard::current();
    ASSERT_NE(kb, nullptr);
    // The field hands its own limit to the keyboard, which therefore cuts the typed text before
    // the field reads it.
    EXPECT_EQ(kb->characterLimit(), 5);
    kb->SimulateType("hello world");
    EXPECT_EQ(kb->text(), "hello");
    // The field takes over the keyboard's text during a frame, so one must run before the two are
    // compared. The same holds for Done below, which ends the edit and drops the focus.
    RunFrame();
    EXPECT_EQ(field->text(), "hello");
    kb->SimulateDone();
    RunFrame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"hello"}));
}

TEST_F(WidgetsTest, KeyboardStatusAndFocus) {
    auto first = TouchScreenKeyboard::Open("", TouchScreenKeyboardType::Default, true, true, false, false, "", 512);
    EXPECT_EQ(first->status(), TouchScreenKeyboard::Status::Visible);
    EXPECT_TRUE(first->options().multiline);
    first->SimulateType("a\nb");  // multi-line keeps the line feed
    EXPECT_EQ(first->text(), "a\nb");
    // One keyboard is active at a time. Opening another takes over from the first, whose status
    // then differs from both Done and a cancel.
    auto second = TouchScreenKeyboard::Open("x");
    EXPECT_EQ(first->status(), TouchScreenKeyboard::Status::LostFocus);
    // The y is added to the initial x, and the line feed closes the keyboard without entering the
    // text.
    second->SimulateType("y\n");  // single line: return submits
    EXPECT_EQ(second->status(), TouchScreenKeyboard::Status::Done);
    EXPECT_EQ(second->text(), "xy");
    second->SimulateCancel();  // closed already: ignored
    EXPECT_EQ(second->status(), TouchScreenKeyboard::Status::Done);
    EXPECT_FALSE(TouchScreenKeyboard::visible());
}

TEST_F(WidgetsTest, DropdownValueStaysInsideItsOptions) {
    auto* o = Build::Object(canvas, "Province", {0, 0}, {300, 60});
    o->AddComponent<Image>();
    auto* d = o->AddComponent<Dropdown>();
    d->captionText = Build::AddText(o, "Label", "");
    std::vector<int> changes;
    listening.push_back(d->onValueChanged.AddListener([&](int v) { changes.push_back(v); }));
    // The first option is shown at once but raises no event, as the recorded changes start with 2.
    d->AddOptions({"تهران", "اصفهان", "شیراز"});
    EXPECT_EQ(d->captionText.Get()->text(), "تهران");
    // Index 7 is clamped to the last of three options, 2. Setting 2 again is no change, and the
    // silent set to 1 updates value and caption without an event.
    d->SetValue(7);
    EXPECT_EQ(d->value(), 2);
    d->SetValue(2);
    d->SetValueWithoutNotify(1);
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_EQ(d->captionText.Get()->text(), "اصفهان");
    EXPECT_FALSE(d->Select(0)) << "the list is closed";
    // Select works only on an open list, so the tap and a frame have to come first.
    ASSERT_TRUE(ui.Tap(*o));
    RunFrame();
    EXPECT_TRUE(d->isExpanded());
    EXPECT_TRUE(d->Select(0));
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
    d->ClearOptions();
    EXPECT_EQ(d->value(), 0);
    EXPECT_EQ(d->captionText.Get()->text(), "");
}

TEST_F(WidgetsTest, SliderClampsAndFollowsThePointer) {
    auto* o = Build::Object(canvas, "Volume", {0, 0}, {400, 40});
    o->AddComponent<Image>();
    auto* s = o->AddComponent<Slider>();
    std::vector<float> values;
    int downs = 0, ups = 0;
    listening.push_back(s->onValueChanged.AddListener([&](float v) { values.push_back(v); }));
    listening.push_back(s->onPointerDown.AddListener([&] { ++downs; }));
    listening.push_back(s->onPointerUp.AddListener([&] { ++ups; }));
    // The listener receives the clamped 1, not 1.5. The next call asks for the value already held
    // and adds no event.
    s->SetValue(1.5f);
    s->SetValue(1);
    EXPECT_EQ(values, (std::vector<float>{1}));
    // A tap three quarters along the slider.
    ui.Tap(RectGeometry::LocalToWorldPoint(s->rectTransform(), {100, 0}));
    RunFrame();
    // The slider is 400 wide around its centre, so local x 100 lies 300 from the left edge, and
    // 300 / 400 = 0.75.
    EXPECT_FLOAT_EQ(s->value(), 0.75f);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    // Whole numbers apply to the current value at once, rounding 0.75 to 1 without another
    // SetValue.
    s->SetWholeNumbers(true);
    EXPECT_FLOAT_EQ(s->value(), 1);
}

TEST_F(WidgetsTest, TextPreferredHeightGrowsWithWrappedLinesAndChangesAreAnnounced) {
    auto* t = Build::AddText(canvas, "Message", "", {0, 0}, {100, 20});
    t->SetFontSize(20);  // 10 per glyph, 24 per line
    std::vector<Text*> changed;
    auto s = Text::textChanged().Subscribe([&](Text* which) { changed.push_back(which); });
    t->SetText("one two three four five six");
    t->SetText("one two three four five six");
    EXPECT_EQ(changed.size(), 1u);
    // A width of 100 holds ten glyphs, which gives "one two", "three four" and "five six", so 3 x
    // 24 = 72. The middle line fits exactly.
    EXPECT_FLOAT_EQ(t->preferredHeight(), 72);
    EXPECT_EQ(t->lineCount(), 3);
    // At width 50 five glyphs fit and no two neighbouring words share a line. At 1000 all 27
    // glyphs fit on one.
    EXPECT_GT(t->GetPreferredHeight(50), t->preferredHeight());
    EXPECT_FLOAT_EQ(t->GetPreferredHeight(1000), 24);

    t->SetText("<b>bold</b>");
    EXPECT_EQ(t->displayText(), "<b>bold</b>") << "markup is text until the rich-text flag is set";
    t->SetRichText(true);
    EXPECT_EQ(t->displayText(), "bold");
    // Four visible glyphs of 10 each; the tags take no width.
    EXPECT_FLOAT_EQ(t->preferredWidth(), 40);
}

TEST_F(WidgetsTest, ScrollRectNormalisedPositionsAndInertia) {
    auto* view = Build::Object(canvas, "View", {0, 0}, {400, 500});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    auto* content = Build::Object(view, "Content", {0, 0}, {400, 1500});
    scroll->content = content;
    scroll->horizontal = false;
    std::vector<float> seen;
    listening.push_back(scroll->onValueChanged.AddListener([&](Vector2 p) { seen.push_back(p.y); }));
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->SetVerticalNormalizedPosition(0.5f);
    // The content is 1000 taller than the view, and position 1 is its top, 0 its bottom. Halfway
    // leaves the content centred, at anchored y 0.
    EXPECT_NEAR(content->rectTransform().anchoredPosition.y, 0, 1e-3f);
    scroll->SetVerticalNormalizedPosition(-3);  // clamped
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    EXPECT_EQ(seen, (std::vector<float>{1, 0.5f, 0}));

    scroll->SetVerticalNormalizedPosition(1);
    // A positive y velocity moves the content up, which lowers the normalised position from 1
    // towards 0, while inertia slows it down.
    scroll->velocity = {0, 600};  // a flick towards the bottom of the content
    RunFrames(10);
    float after = scroll->verticalNormalizedPosition();
    EXPECT_LT(after, 1);
    EXPECT_LT(scroll->velocity.y, 600);
    // Without this the remaining velocity would carry the view past the recorded position in the
    // next five frames.
    scroll->StopMovement();
    RunFrames(5);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), after);
}

TEST_F(WidgetsTest, LineAndShineEffect) {
    auto* o = Build::Object(canvas, "Path", {0, 0}, {200, 200});
    auto* line = o->AddComponent<UILineRenderer>();
    line->SetPoints({{-100, 0}, {100, 0}});
    line->lineThickness = 10;
    EXPECT_FLOAT_EQ(line->length(), 200);
    // The hit test follows the stroke, not the rectangle. Half the thickness is 5, so a point 4
    // above the line hits, while one 40 above misses although it lies inside the 200 by 200
    // rectangle.
    EXPECT_TRUE(line->Raycast(RectGeometry::LocalToWorldPoint(o->rectTransform(), {30, 4})));
    EXPECT_FALSE(line->Raycast(RectGeometry::LocalToWorldPoint(o->rectTransform(), {30, 40})));

    auto* shine = o->AddComponent<ShineEffect>();
    shine->duration = 0.5f;
    shine->Play();
    RunFor(0.25);
    // Half of the 0.5 seconds has passed, so the location is 0.5, with some tolerance for whole
    // frames.
    EXPECT_NEAR(shine->location(), 0.5f, 0.05f);
    RunFor(0.5);
    EXPECT_FALSE(shine->isPlaying());
    shine->SetEnabled(false);
    shine->Play();
    EXPECT_FALSE(shine->isPlaying()) << "switched off";
}

TEST_F(WidgetsTest, ClipboardKeepsText) {
    Clipboard::SetText("خطا: 42");
    EXPECT_EQ(Clipboard::GetText(), "خطا: 42");
    // Reading the text back does not raise the counter.
    EXPECT_EQ(Clipboard::writeCount(), 1);
}

TEST_F(WidgetsTest, WheelScrollsTheViewUnderThePointer) {
    auto* view = Build::Object(canvas, "View", {0, 0}, {400, 500});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    auto* content = Build::Object(view, "Content", {0, 0}, {400, 1500});
    scroll->content = content;
    scroll->SetVerticalNormalizedPosition(1);
    // The hidden height is 1000, so 100 units are a tenth of the range and take the position from
    // 1 to 0.9.
    ASSERT_TRUE(ui.Scroll(*view, {0, -100}));  // the wheel turned towards the user
    RunFrame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.9f, 1e-4f);
    ASSERT_TRUE(ui.Scroll(*view, {0, 500}));
    RunFrame();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "clamped at the top";
}

TEST_F(WidgetsTest, OverlayWindowIsRedrawnEachFrameAndFollowsADrag) {
    Rect window{10, 10, 75, 30};
    // The returned rectangle carries any drag, so it must be stored and passed to the next call
    // for the window to move.
    auto draw = [&] {
        window = Gui::Window(0, window, [](int) {
            Gui::Label({0, 0, 75, 30}, "60.0 FPS");
            Gui::DragWindow();
        }, "");
    };
    RunFrame();
    draw();
    // The window comes first and its label second, tagged with the window's id.
    ASSERT_EQ(Gui::commands().size(), 2u);
    EXPECT_EQ(Gui::commands()[1].text, "60.0 FPS");
    EXPECT_EQ(Gui::commands()[1].windowId, 0);
    RunFrame();
    // A new frame drops the commands of the last one, so an overlay that is not drawn again
    // disappears.
    EXPECT_TRUE(Gui::commands().empty());

    // Pointer positions are from the bottom; the overlay's from the top.
    Input::QueuePointerDown({20, 1920 - 20});
    RunFrame();
    // The press has arrived with the frame, and the window must be drawn now for DragWindow to
    // take hold of it.
    draw();
    // In overlay coordinates the pointer goes from (20, 20) to (120, 70). That shift of (100, 50)
    // takes the window from (10, 10) to (110, 60).
    Input::QueuePointerMove({120, 1920 - 70});
    RunFrame();
    draw();
    EXPECT_EQ(window.x, 110);
    EXPECT_EQ(window.y, 60);
    Input::QueuePointerUp({120, 1920 - 70});
    RunFrame();
    draw();
    Input::QueuePointerMove({500, 500});
    RunFrame();
    draw();
    EXPECT_EQ(window.x, 110) << "released: the window stays";
}

TEST_F(WidgetsTest, ShortContentCannotBeDraggedAway) {
    auto* view = Build::Object(canvas, "View", {0, 0}, {400, 500});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->inertia = false;
    auto* content = Build::Object(view, "Content", {0, 50}, {400, 400});  // top edge on the view's
    scroll->content = content;
    // Content 400 high in a view of 500 has no room to scroll. Its top is at 50 + 200 = 250, the
    // view's top edge, and the drag by 200 must leave it there.
    ASSERT_TRUE(ui.Drag(*view, {0, 200}));
    RunFrame();
    EXPECT_FLOAT_EQ(content->rectTransform().anchoredPosition.y, 50);
}

TEST_F(WidgetsTest, PicturesLoadByPathAsOneInstance) {
    // The string given to Create is the key that Load looks up. A registered sprite comes back as
    // the same pointer, and an unknown path gives null.
    SpriteLibrary::Register(Sprite::Create("Avatars/Hair/3", {128, 128}));
    auto a = SpriteLibrary::Load("Avatars/Hair/3");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, SpriteLibrary::Load("Avatars/Hair/3"));
    EXPECT_EQ(SpriteLibrary::Load("Avatars/Hair/4"), nullptr);
    auto* image = Build::Object(canvas, "Hair", {0, 0}, {10, 10})->AddComponent<Image>();
    image->sprite = a;
    // The sprite has to be assigned first, as its 128 by 128 size replaces the 10 by 10 rectangle.
    image->SetNativeSize();
    EXPECT_EQ(RectGeometry::GetSize(image->rectTransform()), (Vector2{128, 128}));
    image->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
}
