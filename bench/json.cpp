// Reading the game data of 200 matches (about 2.2 MB) into the app's wire model through
// the JSON service (streamed straight into the model), beside a plain Boost.JSON parse
// of the same bytes (the reference: no mapping at all), the read through a parsed tree
// (the streamed read's fallback), and writing it. Bytes per second are the text's size.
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
    // The reply must take the streaming read (no parsed tree), not its fallback.
    std::optional<BenchReplies::GameDataApiOutput> streamed;
    if (!Palquin::Core::Json::Detail::ReadStreamed(text, streamed)) state.SkipWithError("the read fell back to the tree");
    for (auto _ : state) {
        auto snapshot = json.Deserialize<BenchReplies::GameDataApiOutput>(text);
        if (!snapshot || snapshot->games->size() != 200) state.SkipWithError("snapshot lost matches");
        benchmark::DoNotOptimize(snapshot);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetLabel("goal: <= 10 ms, under 2x PlainParseArena");
}
BENCHMARK(DecodeAndMap)->Unit(benchmark::kMillisecond);

// The same read through a parsed tree (the fallback of the streaming read).
void DecodeThroughTree(benchmark::State& state) {
    const auto& text = BenchReplies::GameDataText();
    for (auto _ : state) {
        auto snapshot = Palquin::Core::Json::Detail::ReadThroughTree<BenchReplies::GameDataApiOutput>(text);
        if (!snapshot || snapshot->games->size() != 200) state.SkipWithError("snapshot lost matches");
        benchmark::DoNotOptimize(snapshot);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(DecodeThroughTree)->Unit(benchmark::kMillisecond);

// The streaming parser over the same bytes with every value skipped: the floor of
// the streamed read (what is left is the mapping itself).
void StreamSkipAll(benchmark::State& state) {
    const auto& text = BenchReplies::GameDataText();
    for (auto _ : state) {
        bool read = Palquin::Core::Json::Detail::StreamRead(text, {});
        if (!read) state.SkipWithError("the text did not parse");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(StreamSkipAll)->Unit(benchmark::kMillisecond);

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
