// Drawing one screen of 200 widgets, 50 of them text labels (Persian with
// digits, some with an English word), into an off-screen frame of 540 x 960
// with SDL's software renderer: the desktop window's work per frame. Glyphs
// are cached after the first frame, so this is the steady state of a screen
// that is shown. The goal is under 2 ms per frame.
// BM_DrawScreenChangingText rewrites five labels every frame, as a clock or a
// score would, so their lines are shaped again. BM_DrawScreenWithALongName gives
// one player a name of 100,000 characters: drawn inside its box, laid out once,
// the frame must cost what BM_DrawScreen's does. BM_DrawRoundedBoxes draws the
// same frame with every card, icon, badge, bar and button rounded (cards,
// pills and circles, a third of the cards translucent): the goal is within
// 25% of BM_DrawScreen, that is, rounded corners are not what a frame costs.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Platform/Engine/Runtime.h"
#include "Platform/Render/DesktopWindow.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/Text.h"

using namespace Palquin::Platform::Engine;
using namespace Palquin::Platform::UI;
using Palquin::Platform::Render::DesktopWindow;

namespace {

GameObject* Box(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
    auto* o = GameObject::Create(name, parent);
    auto& rt = o->rectTransform();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = size;
    rt.anchoredPosition = position;
    return o;
}

struct Screen {
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    Runtime runtime{clock};
    std::unique_ptr<DesktopWindow> window;
    std::vector<Text*> labels;

    explicit Screen(benchmark::State& state, bool rounded = false) {
        DesktopWindow::Options options;
        options.offscreen = true;
        std::string error;
        window = DesktopWindow::Open(options, &error);
        if (!window) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto* root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
        auto* page = Box(root, "Page", {0, 0}, {1080, 1920});
        page->AddComponent<Image>()->color = {0.96f, 0.95f, 0.92f, 1};
        // 25 rows of a card, an icon, a badge, a bar, a button, a divider and two labels: 200 widgets.
        auto* list = Box(page, "List", {0, 0}, {1000, 1800});
        list->AddComponent<Mask>();
        list->AddComponent<Image>();
        int widgets = 3;
        for (int i = 0; widgets < 200; ++i) {
            float y = 860.0f - static_cast<float>(i) * 72.0f;
            auto* card = Box(list, "Card" + std::to_string(i), {0, y}, {980, 68});
            auto* cardImage = card->AddComponent<Image>();
            cardImage->color = {1, 1, 1, 1};
            card->AddComponent<CanvasGroup>()->alpha = i % 3 == 0 ? 0.8f : 1.0f;
            auto* icon = Box(card, "Icon", {440, 0}, {60, 60})->AddComponent<Image>();
            icon->color = {0.2f, 0.5f, 0.9f, 1};
            auto* badge = Box(card, "Badge", {-440, 0}, {50, 50})->AddComponent<Image>();
            badge->color = {0.9f, 0.3f, 0.2f, 1};
            auto* bar = Box(card, "Bar", {-200, -25}, {300, 10})->AddComponent<Image>();
            bar->type = Image::Type::Filled;
            bar->fillMethod = Image::FillMethod::Horizontal;
            bar->SetFillAmount(0.3f + 0.02f * static_cast<float>(i));
            auto* button = Box(card, "Button", {-330, 0}, {120, 56})->AddComponent<Image>();
            button->color = {0.1f, 0.7f, 0.3f, 1};
            if (rounded) {
                cardImage->cornerRadius = 24;
                icon->cornerRadius = 30;  // a circle
                badge->cornerRadius = 999;
                button->cornerRadius = 999;  // a pill
            }
            Box(card, "Divider", {0, -33}, {980, 2})->AddComponent<Image>()->color = {0.8f, 0.8f, 0.8f, 1};
            auto* name = Box(card, "Name", {150, 0}, {500, 60})->AddComponent<Text>();
            name->SetText(i % 4 == 0 ? "بازیکن " + std::to_string(i + 1) + " از Tehran" : "بازیکن شمارهٔ " + std::to_string(i + 1));
            name->isRightToLeftText = true;
            name->style.fontSize = 36;
            name->style.alignment = TextAlignment::Right;
            name->color = {0.1f, 0.1f, 0.1f, 1};
            auto* score = Box(card, "Score", {-200, 5}, {200, 50})->AddComponent<Text>();
            score->SetText("امتیاز ۱۲" + std::to_string(i));
            score->isRightToLeftText = true;
            score->style.fontSize = 30;
            score->color = {0.3f, 0.3f, 0.3f, 1};
            labels.push_back(name);
            labels.push_back(score);
            widgets += 8;
        }
        window->Attach();
        runtime.RunFrame();  // shapes and caches every line
    }
};

void BM_DrawScreen(benchmark::State& state) {
    Screen screen(state);
    if (!screen.window) return;
    for (auto _ : state) screen.window->Frame();
    state.counters["labels"] = static_cast<double>(screen.labels.size());
    state.counters["lines"] = screen.window->tree().lastFrame().textLines;
    state.SetLabel("goal: under 2 ms per frame");
}
BENCHMARK(BM_DrawScreen)->Unit(benchmark::kMillisecond);

void BM_DrawScreenChangingText(benchmark::State& state) {
    Screen screen(state);
    if (!screen.window) return;
    int tick = 0;
    for (auto _ : state) {
        for (int k = 0; k < 5; ++k) screen.labels[static_cast<std::size_t>(k * 2 + 1)]->SetText("امتیاز " + std::to_string(tick++));
        screen.window->Frame();
    }
    state.SetLabel("goal: under 2 ms per frame");
}
BENCHMARK(BM_DrawScreenChangingText)->Unit(benchmark::kMillisecond);

void BM_DrawScreenWithALongName(benchmark::State& state) {
    Screen screen(state);
    if (!screen.window) return;
    std::string name;
    while (name.size() < 100000) name += "بازیکن‌ها مهمان ";
    screen.labels[0]->SetText(name);
    screen.window->Frame();  // lays the name out once
    for (auto _ : state) screen.window->Frame();
    state.counters["name_bytes"] = static_cast<double>(name.size());
    state.SetLabel("goal: as BM_DrawScreen");
}
BENCHMARK(BM_DrawScreenWithALongName)->Unit(benchmark::kMillisecond);

void BM_DrawRoundedBoxes(benchmark::State& state) {
    Screen screen(state, /*rounded=*/true);
    if (!screen.window) return;
    for (auto _ : state) screen.window->Frame();
    state.counters["rounded"] = 100;
    state.SetLabel("goal: within 25% of BM_DrawScreen");
}
BENCHMARK(BM_DrawRoundedBoxes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
