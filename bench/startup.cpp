// The app's start as a player meets it, against the local world in process, on the
// steady clock, frames paced at 60 a second as the desktop app paces them, the
// device's data folder on the real disk.
//
// ReturningStart/N: a device signed in before, whose last run stored the N matches
// the world holds for its player, starts again: scene 0 to the home scene. The time
// is the whole start (paced frames included); "frames" counts them, "worst_frame_ms"
// is the longest frame's own work and "worst_frame_cpu_ms" the most main-thread CPU
// one frame took (the same without preemption and waits, for a busy machine). Goal: N = 1000 within 1.2x of N = 0, no frame
// over 16.7 ms.
// FreshStart: an empty device plays the login scene's guest sign-in (the unattended
// run's autopilot) to the home scene. Goal: at most 22 frames.
// HomeFrames/N: 600 frames at home, once the home scene of a returning start with N
// matches has settled, with one change of the player's coins half-way (the list
// refreshes its rows); "worst_frame_ms" is the longest, "worst_frame_cpu_ms" the most
// main-thread CPU a frame took. Goal: none over 8 ms with 1000 matches.
// HomeMemory/N: the heap the app holds at home after a returning start, above what
// it holds with no match, per stored match ("heap_per_match_bytes"), beside the
// average size of a stored match's JSON ("json_per_match_bytes"). Goal: at most 2x.

#include <benchmark/benchmark.h>

#include "Core/Json/JsonService.h"
#include "Core/Persistent/StoreData/BatchedFileStoreDataService.h"
#include "Core/Security/CryptographySettings.h"
#include "Platform/Engine/Runtime.h"
#include "Platform/Engine/SceneManager.h"
#include "Presentation/Debugging/ConsoleCommands.h"
#include "Presentation/Scenes/GuestAutopilot.h"
#include "Presentation/Installers/CompositionRoot.h"
#include "Presentation/Scenes/Scenes.h"
#include "Services/IAccountService.h"
#include "Services/IClientService.h"
#include "support/LocalServer/LocalWorld.h"

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using namespace Palquin;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Platform::Engine::Runtime;
using Platform::Engine::SceneManager;
using Presentation::Installers::CompositionRoot;
using Testing::LocalServer::LocalWorld;
using Testing::LocalServer::MatchRow;
using Testing::LocalServer::MatchSeed;

namespace {

constexpr auto kFrame = std::chrono::nanoseconds(1'000'000'000LL / 60);
constexpr int kFrameLimit = 3000;

// The world with `matches` matches of its player, most of them over, as a long
// history leaves them. Bots think for an hour, so nothing changes under a run.
std::unique_ptr<LocalWorld> MakeWorld(int matches) {
    auto tables = Testing::LocalServer::DefaultTables();
    tables.matches.clear();
    static constexpr MatchSeed seeds[] = {MatchSeed::Won,  MatchSeed::Lost,          MatchSeed::Tied,
                                          MatchSeed::Won,  MatchSeed::PlayerChooses, MatchSeed::Lost,
                                          MatchSeed::Tied, MatchSeed::OpponentPlays};
    std::vector<std::int64_t> bots;
    for (const auto& p : tables.players)
        if (p.isBot) bots.push_back(p.id);
    for (int i = 0; i < matches; ++i) {
        MatchRow row;
        row.id = 100000 + i;
        row.opponentId = bots[static_cast<std::size_t>(i) % bots.size()];
        row.seed = seeds[i % 8];
        row.roundsPlayed = row.seed == MatchSeed::PlayerChooses || row.seed == MatchSeed::OpponentPlays ? 2 : 6;
        row.playerStarted = i % 2 == 0;
        tables.matches.push_back(row);
    }
    Testing::LocalServer::LocalWorldOptions options;
    options.botDelay = 1h;
    options.leaderboardTime = 0ms;
    options.ownClock = true;  // the app runs on the steady clock here, as the desktop app does
    return std::make_unique<LocalWorld>(std::move(tables), std::move(options));
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

Core::Security::CryptographySettings Cipher() {
    return Core::Security::CryptographySettings::FromValues("benchsalt1234567", "benchvector12345", "benchpaz");
}

// One device (a data folder on the disk) and the app runs on it, one at a time.
class Device {
public:
    Device(Runtime& runtime, LocalWorld& world, std::string name)
        : runtime_(runtime),
          world_(world),
          folder_(fs::current_path() / ("palquin-bench-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(folder_);
    }
    ~Device() {
        Stop();
        fs::remove_all(folder_);
    }

    void Boot() {
        Presentation::Installers::PalquinGameSettingsInstaller settings;
        settings.serverSettings = {world_.apiVersion(), world_.BaseUrl()};
        settings.pingSettings.probeAddress = world_.BaseUrl() + "/api/v2/Startup/GetServerTime";
        settings.cryptographySettings = Cipher();
        root_.emplace(std::move(settings), folder_);
        root_->Start();
        Presentation::Scenes::Register(root_->container());
    }
    void Stop() {
        runtime_.DestroyAll();
        root_.reset();
        Presentation::Debugging::ConsoleCommands::ResetSharedState();
    }

    // The world's player signs in with the code, as the login scene would do it.
    bool SignIn() {
        Boot();
        auto& client = root_->container().Resolve<Services::IClientService>();
        Platform::Engine::RoutineRunner runner;
        std::optional<std::int64_t> loginId;
        runner.Start(client.RequestLoginVerificationCodeByEmail(
            "player@palquin.test", [&](const auto& r) { loginId = r.output ? r.output->loginId : -1; }));
        if (!Frames([&] { return loginId.has_value(); }) || *loginId < 0) return false;
        bool signedIn = false;
        runner.Start(client.LoginByVerificationCode(*loginId, "12345", [&](const auto& r) { signedIn = r.isSucceeded; }));
        const bool done = Frames([&] { return signedIn; });
        runner.StopAll();
        Stop();
        return done;
    }

    struct Run {
        bool reached = false;
        double seconds = 0;
        int frames = 0;
        double worstFrameMs = 0;
        double worstFrameCpuMs = 0;  // the main thread's own work, without preemption or waits
    };
    // Boots the app and loads scene 0; paced frames until the home scene is active.
    Run StartToHome(bool guest = false) {
        Boot();
        std::optional<Presentation::Scenes::GuestAutopilot> autopilot;
        if (guest) autopilot.emplace(runtime_);
        Run run;
        const auto start = std::chrono::steady_clock::now();
        SceneManager::LoadScene(Presentation::Scenes::startup);
        run.reached = Frames([] { return SceneManager::activeSceneBuildIndex() == Presentation::Scenes::home; },
                             &run.frames, &run.worstFrameMs, &run.worstFrameCpuMs);
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return run;
    }

    // Paced frames until `done` (checked after each frame) or the limit.
    bool Frames(const std::function<bool()>& done, int* count = nullptr, double* worstMs = nullptr,
                double* worstCpuMs = nullptr, int limit = kFrameLimit) {
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < limit; ++i) {
            const double cpuBegin = ThreadCpuMs();
            const auto begin = std::chrono::steady_clock::now();
            runtime_.RunFrame();
            const auto end = std::chrono::steady_clock::now();
            if (count) ++*count;
            if (worstMs) *worstMs = std::max(*worstMs, std::chrono::duration<double, std::milli>(end - begin).count());
            if (worstCpuMs) *worstCpuMs = std::max(*worstCpuMs, ThreadCpuMs() - cpuBegin);
            if (done()) return true;
            next += kFrame;
            if (next > end) std::this_thread::sleep_for(next - end);
            else next = end;
        }
        return false;
    }

    template <class T>
    T& Resolve() {
        return root_->container().Resolve<T>();
    }

    // Waits until the stored rows are on the disk (the writer's batches out of memory).
    void FlushStorage() {
        if (root_) root_->container().Resolve<Core::Persistent::StoreData::BatchedFileStoreDataService>().Flush();
    }

    // The stored matches' JSON: count and total bytes.
    std::pair<int, std::uintmax_t> StoredMatches() const {
        int count = 0;
        std::uintmax_t bytes = 0;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder_ / "Entities", ec)) {
            const auto name = entry.path().filename().string();
            if (!name.starts_with("Game-") || !name.ends_with(".json")) continue;
            ++count;
            bytes += entry.file_size(ec);
        }
        return {count, bytes};
    }

private:
    Runtime& runtime_;
    LocalWorld& world_;
    fs::path folder_;
    std::optional<CompositionRoot> root_;
};

// One runtime for the whole program: the last one made is the current one.
Runtime& TheRuntime() {
    static Runtime runtime{std::make_shared<Platform::Engine::SteadyClock>()};
    return runtime;
}

std::size_t HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A device that signed in and ran once, so its matches are stored as the last run left them.
struct ReturningDevice {
    explicit ReturningDevice(int matches) : world(MakeWorld(matches)), device(TheRuntime(), *world, "returning") {
        ok = device.SignIn();
        ok = ok && device.StartToHome().reached;
        device.Stop();
    }
    std::unique_ptr<LocalWorld> world;
    Device device;
    bool ok = false;
};

void ReturningStart(benchmark::State& state) {
    const int matches = static_cast<int>(state.range(0));
    ReturningDevice returning(matches);
    if (!returning.ok) {
        state.SkipWithError("the first run did not reach the home scene");
        return;
    }
    double frames = 0, worst = 0, worstCpu = 0;
    for (auto _ : state) {
        auto run = returning.device.StartToHome();
        state.SetIterationTime(run.seconds);
        if (!run.reached) {
            state.SkipWithError("the home scene was not reached");
            break;
        }
        frames += run.frames;
        worst = std::max(worst, run.worstFrameMs);
        worstCpu = std::max(worstCpu, run.worstFrameCpuMs);
        state.PauseTiming();
        returning.device.Stop();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_frame_cpu_ms"] = worstCpu;
    state.counters["stored"] = returning.device.StoredMatches().first;
}
BENCHMARK(ReturningStart)->Arg(0)->Arg(100)->Arg(1000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void FreshStart(benchmark::State& state) {
    auto world = MakeWorld(0);
    double frames = 0, worst = 0, worstCpu = 0;
    for (auto _ : state) {
        Device device(TheRuntime(), *world, "fresh");
        auto run = device.StartToHome(/*guest=*/true);
        state.SetIterationTime(run.seconds);
        if (!run.reached) {
            state.SkipWithError("the home scene was not reached");
            break;
        }
        frames += run.frames;
        worst = std::max(worst, run.worstFrameMs);
        worstCpu = std::max(worstCpu, run.worstFrameCpuMs);
    }
    state.counters["frames"] = frames / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_frame_cpu_ms"] = worstCpu;
}
BENCHMARK(FreshStart)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void HomeFrames(benchmark::State& state) {
    const int matches = static_cast<int>(state.range(0));
    ReturningDevice returning(matches);
    if (!returning.ok || !returning.device.StartToHome().reached) {
        state.SkipWithError("the home scene was not reached");
        return;
    }
    // Five seconds to settle: the hubs connect and the refresh they start comes back.
    int settle = 0;
    returning.device.Frames([&] { return ++settle >= 300; });
    double worst = 0, worstCpu = 0;
    int over8 = 0;
    for (auto _ : state) {
        double runWorst = 0;
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < 600; ++i) {
            // Half-way, a shown account value changes (coins won), as rewards and
            // purchases do: the list refreshes its rows.
            if (i == 300)
                if (auto* account = returning.device.Resolve<Services::IAccountService>().data())
                    account->coins(account->coins() + 10);
            const double cpuBegin = ThreadCpuMs();
            const auto begin = std::chrono::steady_clock::now();
            TheRuntime().RunFrame();
            const auto end = std::chrono::steady_clock::now();
            const double ms = std::chrono::duration<double, std::milli>(end - begin).count();
            worstCpu = std::max(worstCpu, ThreadCpuMs() - cpuBegin);
            runWorst = std::max(runWorst, ms);
            if (ms > 8.0) ++over8;
            next += kFrame;
            if (next > end) std::this_thread::sleep_for(next - end);
            else next = end;
        }
        state.SetIterationTime(runWorst / 1000.0);
        worst = std::max(worst, runWorst);
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_frame_cpu_ms"] = worstCpu;  // the main thread's own work, without preemption
    state.counters["frames_over_8ms"] = over8;
}
BENCHMARK(HomeFrames)->Arg(1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void HomeMemory(benchmark::State& state) {
    const int matches = static_cast<int>(state.range(0));
    // The same road with no match, then with N: the difference is what the matches hold.
    auto heldAtHome = [](ReturningDevice& returning, double& perMatchJson, int& stored) -> std::optional<long> {
        ::malloc_trim(0);
        const std::size_t before = HeapInUse();
        if (!returning.device.StartToHome().reached) return std::nullopt;
        // Let the home scene settle (its list built, its first replies in).
        int frames = 0;
        returning.device.Frames([&] { return ++frames >= 120; });
        returning.device.FlushStorage();
        const std::size_t after = HeapInUse();
        auto [count, bytes] = returning.device.StoredMatches();
        stored = count;
        perMatchJson = count ? static_cast<double>(bytes) / count : 0;
        returning.device.Stop();
        return static_cast<long>(after) - static_cast<long>(before);
    };
    double json = 0, heap = 0;
    int stored = 0;
    for (auto _ : state) {
        std::optional<long> base, held;
        {
            ReturningDevice none(0);
            double ignoredJson = 0;
            int ignoredStored = 0;
            base = none.ok ? heldAtHome(none, ignoredJson, ignoredStored) : std::nullopt;
        }
        {
            ReturningDevice many(matches);
            held = many.ok ? heldAtHome(many, json, stored) : std::nullopt;
        }
        if (!base || !held || stored == 0) {
            state.SkipWithError("the home scene was not reached");
            break;
        }
        heap = static_cast<double>(*held - *base) / stored;
    }
    state.counters["stored"] = stored;
    state.counters["heap_per_match_bytes"] = heap;
    state.counters["json_per_match_bytes"] = json;
    state.counters["heap_to_json"] = json > 0 ? heap / json : 0;
}
BENCHMARK(HomeMemory)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// StoreBatch/N: N rows of a match's size saved in one frame, then the time until
// the writer has them all on the disk (the batch's durability, off the main thread);
// "main_thread_ms" is what the saves cost the frame.
void StoreBatch(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const fs::path root = fs::current_path() / ("palquin-bench-batch-" + std::to_string(::getpid()));
    Core::Json::JsonService json;
    const std::string text(7000, 'x');
    double mainMs = 0;
    int round = 0;
    Runtime& runtime = TheRuntime();  // the store hands over a frame's changes at its end
    for (auto _ : state) {
        fs::remove_all(root);
        Platform::Storage::DataFolder data(root);
        Core::Persistent::StoreData::BatchedFileStoreDataService store(json, data);
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < rows; ++i)
            (void)store.Save("Row", std::to_string(round) + "-" + std::to_string(i), text + std::to_string(i));
        runtime.RunFrame();
        mainMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        store.Flush();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        ++round;
    }
    fs::remove_all(root);
    state.counters["main_thread_ms"] = mainMs / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(StoreBatch)->Arg(1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
