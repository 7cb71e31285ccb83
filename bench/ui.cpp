// Scrolling a 10,000-row virtual list by one screen per frame. Each row is a
// realistic cell (a button with an image and a label the delegate rewrites).
// The goal is under 20 microseconds per frame, the whole runtime frame
// included. BM_ListScrollOnly measures the list's own work without the frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Platform/Engine/Runtime.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Text.h"

using namespace Palquin::Platform::Engine;
using namespace Palquin::Platform::UI;

namespace {

constexpr int kRows = 10'000;
constexpr float kRowHeight = 120;
// Tall enough for ten rows of 120 units, so a step of one view height brings ten other rows into
// view.
constexpr float kViewHeight = 1200;

class Row : public ScrollerCellView {
public:
    // Filled in by the builder in Rows::cell, so that rewriting a cell needs no search through its
    // children.
    Text* label = nullptr;
};

class Rows : public IScrollerDelegate {
public:
    Template cell{"Row", [](GameObject* parent) {
                      auto* o = GameObject::Create("Row", parent);
                      auto* row = o->AddComponent<Row>();
                      auto* image = o->AddComponent<Image>();
                      o->AddComponent<Button>()->SetTargetGraphic(image);
                      auto* label = GameObject::Create("Label", o);
                      row->label = label->AddComponent<Text>();
                      return o;
                  }};
    // Built once up front, so no string is put together while the list is being timed.
    std::string names[16];
    Rows() {
        for (int i = 0; i < 16; ++i) names[i] = "بازیکن " + std::to_string(i);
    }
    int GetNumberOfCells(Scroller&) override { return kRows; }
    float GetCellViewSize(Scroller&, int) override { return kRowHeight; }
    // The cast holds because the builder of `cell` puts a Row on the object it returns. The label
    // is set on each call, since a view may still carry another row's name; row 17 gets names[1].
    ScrollerCellView* GetCellView(Scroller& s, int dataIndex, int) override {
        auto* row = static_cast<Row*>(s.GetCellView(cell));
        row->label->SetText(names[dataIndex % 16]);
        return row;
    }
};

struct Screen {
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    // Must stay below `clock`: members are initialised in the order they are declared, and the
    // runtime takes the clock.
    Runtime runtime{clock};
    Rows rows;
    Scroller* list = nullptr;
    float position = 0;

    Screen() {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
        auto* o = GameObject::Create("List", canvas);
        o->rectTransform().sizeDelta = {1000, kViewHeight};
        list = o->AddComponent<Scroller>();
        list->SetDelegate(&rows);
        list->ReloadData(0);
        // One frame runs here, before any timed loop, so the first frame's work stays out of the
        // results.
        Frame();
    }
    void Frame() {
        // Moves virtual time by a sixtieth of a second without sleeping, so the benchmark times
        // work and not waiting.
        clock->Advance(std::chrono::nanoseconds(16'666'667));
        runtime.RunFrame();
    }
    void NextScreen() {
        position += kViewHeight;
        // Past the end it starts again at the top. With a scrollSize() of 3000 the positions run
        // 1200, 2400, then 3600 is too far and becomes 0.
        if (position > list->scrollSize()) position = 0;
        list->SetScrollPosition(position);
    }
};

void BM_ListScrollOneScreenPerFrame(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        screen.NextScreen();
        screen.Frame();
    }
    state.counters["cells_made"] = screen.list->createdCellViewCount();
    state.SetLabel("goal: under 20 us per frame");
}
BENCHMARK(BM_ListScrollOneScreenPerFrame)->Unit(benchmark::kMicrosecond);

void BM_ListScrollOnly(benchmark::State& state) {
    Screen screen;
    // No Frame() here, so the clock stands still and work left to the runtime's frame is not
    // counted.
    for (auto _ : state) screen.NextScreen();
    state.counters["cells_made"] = screen.list->createdCellViewCount();
    state.SetLabel("part of the 20 us frame: the scroll alone");
}
BENCHMARK(BM_ListScrollOnly)->Unit(benchmark::kMicrosecond);

void BM_ListReloadAtPosition(benchmark::State& state) {
    Screen screen;
    float f = 0;
    for (auto _ : state) {
        // Climbs by about a tenth per reload and returns to 0 once it has reached 1, so the
        // reloads are spread along the list.
        f = f >= 1 ? 0 : f + 0.1f;
        screen.list->ReloadData(f);
    }
    state.SetLabel("goal: under 20 us, one frame's budget");
}
BENCHMARK(BM_ListReloadAtPosition)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
