// Laying out one long text in a label's box, from 1k to 1M characters: the time
// per character must stay flat (layout linear in the text's length). Persian
// words of a few letters with spaces, a line feed now and then, wrapped at a
// 500-unit box in 36-unit type; once with the model's widths and once with a
// measurer installed (as the desktop window's shaper is), which measures
// prefixes of a line to find where it breaks. BM_BreakLinesInABox stops at the
// lines a 400-unit-high box shows, as the renderer asks: only those are wrapped,
// the rest is looked at only for the end of its paragraph.

#include <benchmark/benchmark.h>

#include <string>

#include "Platform/UI/TextLayout.h"

namespace TL = Palquin::Platform::UI::TextLayout;

namespace {

std::u32string LongText(std::size_t characters) {
    const std::u32string words[] = {U"سلام", U"بازیکن", U"مسابقه", U"امتیاز", U"ب", U"گروه‌ها", U"Tehran"};
    std::u32string out;
    out.reserve(characters + 16);
    for (std::size_t i = 0; out.size() < characters; ++i) {
        out += words[i % 7];
        out += U' ';
    }
    out.resize(characters);
    return out;
}

TL::Style Label() {
    TL::Style style;
    style.fontSize = 36;
    return style;
}

void PerCharacter(benchmark::State& state, std::size_t characters) {
    state.counters["per_char"] =
        benchmark::Counter(static_cast<double>(characters), benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}

void BM_BreakLines(benchmark::State& state) {
    const auto text = LongText(static_cast<std::size_t>(state.range(0)));
    const TL::Style style = Label();
    for (auto _ : state) benchmark::DoNotOptimize(TL::BreakLineRanges(text, 500.0f, style));
    PerCharacter(state, text.size());
}
BENCHMARK(BM_BreakLines)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);

void BM_BreakLinesMeasured(benchmark::State& state) {
    // A measurer with the model's widths, so the measured road is taken.
    TL::SetMeasurer([](std::u32string_view line, const TL::Style& style) {
        float glyphs = 0;
        for (char32_t c : line) glyphs += TL::IsZeroWidth(c) ? 0.0f : 1.0f;
        return glyphs * TL::GlyphAdvance(style);
    });
    const auto text = LongText(static_cast<std::size_t>(state.range(0)));
    const TL::Style style = Label();
    for (auto _ : state) benchmark::DoNotOptimize(TL::BreakLineRanges(text, 500.0f, style));
    TL::SetMeasurer({});
    PerCharacter(state, text.size());
}
BENCHMARK(BM_BreakLinesMeasured)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);

void BM_BreakLinesInABox(benchmark::State& state) {
    const auto text = LongText(static_cast<std::size_t>(state.range(0)));
    const TL::Style style = Label();
    const std::size_t shown = static_cast<std::size_t>(400.0f / TL::LineHeight(style));
    for (auto _ : state) benchmark::DoNotOptimize(TL::BreakLineRanges(text, 500.0f, style, nullptr, shown));
    PerCharacter(state, text.size());
}
BENCHMARK(BM_BreakLinesInABox)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);

// Rich text with markup, stray '<' (as a server's text may hold) and
// <noparse> stretches, from 1k to 1M characters: parsed in time linear in its length.
void BM_ParseRichText(benchmark::State& state) {
    const std::string piece = "<b>بازیکن</b> <<y <size=+4>مهمان</size> <noparse><i></noparse> ";
    std::string text;
    while (text.size() < static_cast<std::size_t>(state.range(0))) text += piece;
    text.resize(static_cast<std::size_t>(state.range(0)));
    text += ">";  // one '>' at the very end for every stray '<' to find
    for (auto _ : state) benchmark::DoNotOptimize(TL::ParseRichText(text, 36));
    PerCharacter(state, text.size());
}
BENCHMARK(BM_ParseRichText)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
