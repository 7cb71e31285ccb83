/*
 * Checks how a list keeps one view per item, in the same order, through refreshes, adds, removals
 * and clears. A test builds a Screen and hands its callbacks to the list; the list then asks
 * Screen to bind or unbind views, and Screen logs each request, so a test can compare what was
 * asked with what the list now holds. Screen also owns the views, so it is declared before the
 * list and outlives it. One further test covers the text of the motion trace line.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/Views/ListViews/ListView.h"
#include "Core/Views/ViewMotion.h"

using namespace Palquin::Core::Views;
using namespace Palquin::Core::Views::ListViews;

namespace {

// Shows its item as plain text and keeps the click callback it was last given, so a second
// registration replaces the first rather than adding to it.
struct FakeView : IItemView {
    std::string shows;
    std::function<void()> onClick;
    int registrations = 0;
    void RegisterOnClick(std::function<void()> cb) override {
        onClick = std::move(cb);
        ++registrations;
    }
    void Tap() const {
        // A view nobody has registered on holds an empty function, and calling that would throw
        // std::bad_function_call.
        if (onClick) onClick();
    }
};

// Records every binding and unbinding, and owns the views it makes.
class Screen {
public:
    struct Bound {
        std::string item;
        FakeView* given;
    };

    ListView<std::string, FakeView>::Binding Binding() {
        return [this](const std::string& item, FakeView* view) {
            // Logged before a view is made, so given stays null when the list asked for a new view
            // and is the old pointer when it asked for a refill.
            bound.push_back({item, view});
            if (!view) {
                made.push_back(std::make_unique<FakeView>());
                // The heap object keeps its address when the vector grows, so pointers already
                // handed to the list stay valid.
                view = made.back().get();
            }
            view->shows = item;
            return view;
        };
    }
    ListView<std::string, FakeView>::Unbinding Unbinding() {
        return [this](const std::string& item, FakeView* view) { unbound.push_back({item, view}); };
    }
    ListView<std::string, FakeView>::Clicked Clicked() {
        return [this](const std::string& item) { clicked.push_back(item); };
    }

    std::vector<Bound> bound;
    std::vector<Bound> unbound;
    std::vector<std::string> clicked;
    std::vector<std::unique_ptr<FakeView>> made;
};

// Every view shows the item at its own position.
void ExpectAligned(const ListView<std::string, FakeView>& list) {
    // A length mismatch leaves this function here, before the loop could index past the shorter
    // vector; the calling test itself goes on.
    ASSERT_EQ(list.views().size(), list.items().size());
    for (std::size_t i = 0; i < list.items().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.views()[i]->shows, list.items()[i]);
    }
}

TEST(ListView, BuiltFromItemsHasNoViewsUntilRefresh) {
    Screen s;
    ListView<std::string, FakeView> list(std::vector<std::string>{"a", "b", "c"}, s.Binding(), s.Unbinding(),
                                         s.Clicked());
    EXPECT_TRUE(list.views().empty());
    EXPECT_EQ(list.GetView("b"), nullptr);
    list.Refresh();
    ExpectAligned(list);
    ASSERT_EQ(s.bound.size(), 3u);
    for (auto& b : s.bound) EXPECT_EQ(b.given, nullptr);

    s.bound.clear();
    std::vector<FakeView*> before = list.views();
    list.Refresh();
    ASSERT_EQ(s.bound.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(s.bound[i].given, before[i]) << "refilled in place";
    EXPECT_EQ(list.views(), before);
}

TEST(ListView, AddItemBindsAppendsRaisesAndChains) {
    Screen s;
    ListView<std::string, FakeView> list(s.Binding(), s.Unbinding(), s.Clicked());
    list.AddItem("a").AddItem("b");
    std::vector<std::string> added;
    // Subscribed after "a" and "b" went in, so only "x" can reach added.
    auto sub = list.onAdd.Subscribe([&](const std::string& item) {
        EXPECT_NE(list.GetView(item), nullptr) << "raised after the view is bound";
        added.push_back(item);
    });
    s.bound.clear();
    ListView<std::string, FakeView>& self = list.AddItem("x");
    EXPECT_EQ(&self, &list);
    ASSERT_EQ(s.bound.size(), 1u);
    EXPECT_EQ(s.bound[0].item, "x");
    EXPECT_EQ(s.bound[0].given, nullptr);
    EXPECT_EQ(list.views()[2]->shows, "x");
    EXPECT_EQ(added, (std::vector<std::string>{"x"}));
}

TEST(ListView, InsertsAndRemovalsKeepItemsAndViewsAligned) {
    Screen s;
    ListView<std::string, FakeView> list(s.Binding(), s.Unbinding(), s.Clicked());
    for (const char* item : {"a", "b", "c", "d", "e"}) list.AddItem(item);
    FakeView* viewOfC = list.GetView("c");

    list.RemoveItem("c");  // middle
    ExpectAligned(list);
    ASSERT_EQ(s.unbound.size(), 1u);
    EXPECT_EQ(s.unbound[0].item, "c");
    EXPECT_EQ(s.unbound[0].given, viewOfC);

    list.RemoveItemAt(0);  // first
    list.AddItem("f");
    // The items are now b, d, e, f; size 4 minus 2 is index 2, which removes "e".
    list.RemoveItemAt(static_cast<int>(list.size()) - 2);  // next to last
    ExpectAligned(list);
    EXPECT_EQ(list.items(), (std::vector<std::string>{"b", "d", "f"}));
    EXPECT_EQ(list.GetItemIndex("f"), 2);
    EXPECT_EQ(list.GetItemIndex("zzz"), -1);

    list.InvalidateItemViewAt(1);
    ExpectAligned(list);
}

TEST(ListView, ClearUnbindsFromTheLastToTheFirst) {
    Screen s;
    ListView<std::string, FakeView> list(s.Binding(), s.Unbinding(), s.Clicked());
    list.AddItem("a").AddItem("b").AddItem("c");
    list.Clear();
    ASSERT_EQ(s.unbound.size(), 3u);
    EXPECT_EQ(s.unbound[0].item, "c");
    EXPECT_EQ(s.unbound[1].item, "b");
    EXPECT_EQ(s.unbound[2].item, "a");
    EXPECT_TRUE(list.views().empty());
    EXPECT_EQ(list.size(), 0u);
}

TEST(ListView, ATapReportsTheItemTheViewWasLastBoundTo) {
    Screen s;
    ListView<std::string, FakeView> list(s.Binding(), s.Unbinding(), s.Clicked());
    list.AddItem("a").AddItem("b");
    FakeView* view = list.views()[1];
    view->Tap();
    list.Set(1, "b2");  // replaced without rebinding: the tap still says "b"
    view->Tap();
    // Rebinding the same view gives its callback the new item, so the third tap says "b2".
    list.InvalidateItemViewAt(1);
    view->Tap();
    EXPECT_EQ(s.clicked, (std::vector<std::string>{"b", "b", "b2"}));
    EXPECT_EQ(list[1], "b2");
}

TEST(ListView, AViewOutlivingItsListCallsNothing) {
    Screen s;
    FakeView* view = nullptr;
    {
        ListView<std::string, FakeView> list(s.Binding(), s.Unbinding(), s.Clicked());
        list.AddItem("a");
        view = list.views()[0];
    }
    // Screen still owns the view, so the pointer is good after the list is destroyed; whatever
    // callback the view holds must no longer reach clicked.
    view->Tap();
    EXPECT_TRUE(s.clicked.empty());
}

TEST(ListView, TheListFormSharesTheCallersItems) {
    Screen s;
    auto items = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a"});
    ListView<std::string, FakeView> list(items, s.Binding(), s.Unbinding(), s.Clicked());
    // Adding "b" now would give it view 0, the place that belongs to "a"; Refresh below creates
    // that view, and the same add then succeeds.
    EXPECT_THROW(list.AddItem("b"), std::out_of_range) << "\"a\" has no view yet";
    EXPECT_EQ(*items, (std::vector<std::string>{"a"})) << "a refused add changes nothing";
    list.Refresh();
    list.AddItem("b");
    EXPECT_EQ(*items, (std::vector<std::string>{"a", "b"}));
}

TEST(ListView, CallerFaultsThrow) {
    Screen s;
    ListView<std::string, FakeView> list(s.Binding(), nullptr, s.Clicked());
    list.AddItem("a");
    EXPECT_THROW(list.InvalidateItemViewAt(1), std::out_of_range);
    EXPECT_THROW(list.RemoveItemAt(-1), std::out_of_range);
    EXPECT_THROW((void)list[5], std::out_of_range);
    EXPECT_THROW(list.RemoveItem("missing"), std::invalid_argument);
    list.RemoveItem("a");  // no unbinding callback: fine
    EXPECT_EQ(list.size(), 0u);
    // The binding and the click callback are required; the unbinding one may be null, as the list
    // above shows. The extra parentheses keep the commas in the template arguments from splitting
    // the macro's arguments.
    EXPECT_THROW((ListView<std::string, FakeView>(nullptr, nullptr, s.Clicked())), std::invalid_argument);
    EXPECT_THROW((ListView<std::string, FakeView>(s.Binding(), nullptr, nullptr)), std::invalid_argument);
}

TEST(ViewMotionTrace, LineAndColourTag) {
    // The tag is the four channels as two upper-case hex digits each, alpha last: 255, 235, 4, 255
    // gives FFEB04FF. Without a colour the line has no tag at all.
    struct Case {
        std::optional<Color32> color;
        std::string expected;
    } cases[] = {
        {std::nullopt, "Motion\t\tTime: 0.25\t\tframe: 15"},
        {Color32{255, 0, 255, 255}, "<color=#FF00FFFF>Motion\t\tTime: 0.25\t\tframe: 15</color>"},
        {Color32{255, 235, 4, 255}, "<color=#FFEB04FF>Motion\t\tTime: 0.25\t\tframe: 15</color>"},
        {Color32{0, 0, 255, 255}, "<color=#0000FFFF>Motion\t\tTime: 0.25\t\tframe: 15</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ViewMotionBase::FormatDebugLine("Motion", 0.25f, 15, c.color), c.expected);
    }
}

// Binding an item whose predecessors have no views yet would put its view in their
// place: it fails, and nothing is bound.
TEST(ListView, InvalidateItemViewAtPastTheViewsFails) {
    Screen screen;
    ListView<std::string, FakeView> list(std::vector<std::string>{"a", "b", "c"}, screen.Binding(), screen.Unbinding(),
                                         screen.Clicked());
    EXPECT_THROW(list.InvalidateItemViewAt(2), std::out_of_range);
    EXPECT_TRUE(screen.bound.empty()) << "the binding was not asked for a view";
    EXPECT_TRUE(list.views().empty());
    list.InvalidateItemViewAt(0);
    // With one view present, index 2 would still skip index 1; index 1 equals the number of views,
    // so it appends and makes 2 valid in turn.
    EXPECT_THROW(list.InvalidateItemViewAt(2), std::out_of_range);
    list.InvalidateItemViewAt(1);
    list.InvalidateItemViewAt(2);
    ExpectAligned(list);
}

}  // namespace
