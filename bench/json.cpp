// Reading the game data of 200 matches (about 2.2 MB) into the app's wire model through
// the JSON service, beside a plain Boost.JSON parse of the same bytes (the reference:
// no mapping at all), and writing it. Bytes per second are the text's size.
// Goal: the service's read (parse and map) in 10 ms or less, under 2x the plain parse
// into an arena (the fair floor of a read whose tree is dropped after mapping).

#include "GameReplies.h"

#include "Core/Json/JsonService.h"

#include <benchmark/benchmark.h>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>

namespace {

// The reference: Boost.JSON's own parse, default allocator.
void PlainParse(benchmark::State& state) {
    const auto& text = BenchReplies::GameDataText();
    for (auto _ : state) {
        auto value = boost::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(PlainParse)->Unit(benchmark::kMillisecond);

// The same parse into an arena, as the service parses: the fair floor for mapping.
void PlainParseArena(benchmark::State& state) {
    const auto& text = BenchReplies::GameDataText();
    for (auto _ : state) {
        unsigned char buffer[4096];
        boost::json::monotonic_resource arena(buffer, sizeof buffer);
        auto value = boost::json::parse(text, &arena);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(PlainParseArena)->Unit(benchmark::kMillisecond);

void DecodeAndMap(benchmark::State& state) {
    const auto& text = BenchReplies::GameDataText();
    Palquin::Core::Json::JsonService json;
    for (auto _ : state) {
        auto snapshot = json.Deserialize<BenchReplies::GameDataApiOutput>(text);
        if (!snapshot || snapshot->games->size() != 200) state.SkipWithError("snapshot lost matches");
        benchmark::DoNotOptimize(snapshot);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetLabel("goal: <= 10 ms, under 2x PlainParseArena");
}
BENCHMARK(DecodeAndMap)->Unit(benchmark::kMillisecond);

void Write(benchmark::State& state) {
    auto snapshot = BenchReplies::MakeGameData(200);
    Palquin::Core::Json::JsonService json;
    std::size_t size = 0;
    for (auto _ : state) {
        auto text = json.Serialize(snapshot);
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(Write)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
