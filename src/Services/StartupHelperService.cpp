#include "Services/StartupHelperService.h"

#include "Platform/Engine/BackgroundJob.h"
#include "Platform/Engine/Runtime.h"
#include "Platform/Engine/Shares.h"
#include "Services/Infrastructure/ServiceLog.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Palquin::Services {

using namespace Infrastructure;

namespace {

// How long one frame maps matches of a reply before the rest waits for the next frame.
constexpr std::chrono::nanoseconds kMappingSlice = std::chrono::milliseconds(10);

// From this many matches new to the cache on, a reply's new matches are mapped and
// written as rows on worker threads (a thousand take some forty milliseconds on one),
// and the frames only add them to the cache.
constexpr std::size_t kPreparedInBackground = 100;

void LogState(const char* state) {
    ServiceLog::Info(std::string("<color=red><b>GetGameData: </b>") + state + "</color>");
}

// The new matches of one reply made ready off the main thread, by the reply's index
// (an entry without a game was not made: UpdateCache then does it all). They are made
// right where the snapshot was (PrepareHere), or else by jobs of their own
// (StartPreparing). Each worker writes only its own entries; the main thread reads
// them once the work has ended, and a task destroyed while jobs run waits here.
struct Preparation {
    std::unordered_set<std::int64_t> cached;  // ids in the cache before the fetch: merged, not made
    const Models::Startup::GameDataServiceOutput* of = nullptr;  // the snapshot the entries are of
    std::vector<IGameHelperService::PreparedGame> prepared;
    GameDataPtr snapshot;  // what the jobs read
    std::vector<std::shared_ptr<Platform::Engine::BackgroundJob>> jobs;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // each job's entries
    Preparation() = default;
    Preparation(const Preparation&) = delete;
    Preparation& operator=(const Preparation&) = delete;
    ~Preparation() {
        for (auto& job : jobs)
            if (job) job->Wait();
    }

    std::vector<std::pair<std::size_t, std::size_t>> Shares(const Models::Startup::GameDataServiceOutput& data) const {
        std::vector<std::pair<std::size_t, std::size_t>> shares;
        const std::size_t n = data.games.size();
        const std::size_t fresh = static_cast<std::size_t>(
            std::count_if(data.games.begin(), data.games.end(), [&](const auto& m) { return !cached.contains(m.id); }));
        if (fresh < kPreparedInBackground) return shares;
        const std::size_t jobs = Platform::Engine::WorkerShares();
        const std::size_t share = (n + jobs - 1) / jobs;
        for (std::size_t begin = 0; begin < n; begin += share) shares.emplace_back(begin, std::min(n, begin + share));
        return shares;
    }
    // Any thread. A match that cannot be made is left to UpdateCache, which reports it.
    void Make(const IGameHelperService& helper, const Models::Startup::GameDataServiceOutput& data,
              std::pair<std::size_t, std::size_t> range) {
        for (std::size_t i = range.first; i < range.second; ++i) {
            const auto& model = data.games[i];
            if (cached.contains(model.id)) continue;
            try {
                prepared[i] = helper.PrepareNewGame(model);
            } catch (...) {
                prepared[i] = {};
            }
        }
    }
};

// On the thread that made the snapshot, before it reaches the main thread: the shares
// on threads of their own and the first here, all ended before it returns.
void PrepareHere(Preparation& state, const IGameHelperService& helper,
                 const Models::Startup::GameDataServiceOutput& data) {
    const auto shares = state.Shares(data);
    if (shares.empty()) return;
    state.prepared.resize(data.games.size());
    Platform::Engine::RunShares(shares.size(), [&](std::size_t k) { state.Make(helper, data, shares[k]); });
    state.of = &data;
}

// Main thread: jobs for the snapshot's new matches when it was made on the main thread;
// false when there are too few to be worth a thread.
bool StartPreparing(Preparation& state, const IGameHelperService& helper, const GameDataPtr& snapshot) {
    state.ranges = state.Shares(*snapshot);
    if (state.ranges.empty()) return false;
    state.snapshot = snapshot;
    state.prepared.assign(snapshot->games.size(), {});
    for (const auto& range : state.ranges)
        state.jobs.push_back(Platform::Engine::BackgroundJob::Start([s = &state, &helper, range] {
            s->Make(helper, *s->snapshot, range);
        }));
    return true;
}

}  // namespace

Platform::Engine::Routine StartupHelperService::GetGameData(ServiceCallback<Games> callback) {
    if (_isSkippingGameData) {
        isAnyPendingGameData_ = true;
        LogState(" is pending");
        // The caller hears at once that nothing was fetched; the shell fetches again
        // when it stops holding back.
        ServiceResponse<Games> skipped;
        skipped.errorMessage = SkippedMessage;
        skipped.Handle(true);
        if (callback) callback(skipped);
        co_return;
    }
    isAnyPendingGameData_ = false;
    LogState(" is resolving");

    // Stored matches that cannot be read are wiped, so the reply rebuilds them.
    if (!_gameHelperService.LoadAllGames()) {
        _gameHelperService.DeleteAllGames();
        (void)_gameHelperService.LoadAllGames();
    }

    // A long history's new matches are made ready on the thread that reads the reply.
    auto preparation = std::make_shared<Preparation>();
    for (const auto& game : _gameHelperService.games().value_or(std::vector<GamePtr>{}))
        preparation->cached.insert(game->id);
    std::optional<ServiceResponse<GameDataPtr>> response;
    // Made in a named local first: GCC 12 destroys the arguments of a call inside a
    // co_await expression twice.
    Platform::Engine::Routine fetch = _startupService.GetGameData(
        [&response](const ServiceResponse<GameDataPtr>& r) { response = r; },
        [preparation, &helper = std::as_const(_gameHelperService)](const Models::Startup::GameDataServiceOutput& data) {
            PrepareHere(*preparation, helper, data);
        });
    co_await std::move(fetch);
    if (!response) co_return;

    Games output;
    if (response->isSucceeded) {
        LogState(" is resolved");
        _consecutiveGameDataError = 0;
        if (const GameDataPtr& snapshot = response->output) {
            // Many new matches were made ready where the snapshot was made; else on jobs
            // of their own now.
            if (preparation->of != snapshot.get()) {
                preparation->prepared.clear();
                if (StartPreparing(*preparation, _gameHelperService, snapshot)) {
                    for (std::size_t k = 0; k < preparation->jobs.size(); ++k) {
                        Platform::Engine::AsyncOperationPtr prepared = preparation->jobs[k];
                        co_await std::move(prepared);
                        // A job that threw leaves its entries to UpdateCache.
                        if (preparation->jobs[k]->failed())
                            for (std::size_t i = preparation->ranges[k].first; i < preparation->ranges[k].second; ++i)
                                preparation->prepared[i] = {};
                    }
                }
            }
            // A long history is mapped over several frames, until a slice of the frame's
            // time (counted from its start, so a frame that already took in the reply maps
            // only what its time leaves) has passed, at least one match a frame, so no
            // frame waits for all of it. (Virtual clocks stand still within a frame: tests
            // map a reply in one.)
            const Platform::Engine::Runtime& runtime = Platform::Engine::Runtime::Current();
            bool mappedThisFrame = false;
            for (std::size_t i = 0; i < snapshot->games.size(); ++i) {
                if (mappedThisFrame && runtime.clock().Now() - runtime.frameStartClock() >= kMappingSlice) {
                    co_await Platform::Engine::NextFrame{};
                    mappedThisFrame = false;
                }
                const auto& match = snapshot->games[i];
                if (i < preparation->prepared.size())
                    _gameHelperService.UpdateCache(match, std::move(preparation->prepared[i]));
                else
                    _gameHelperService.UpdateCache(match);
                mappedThisFrame = true;
            }
            MergeUnseenMessages(*snapshot);
            // The cache holds the matches from now on; the snapshot the start-up service
            // keeps for the whole run hands its copy to the answer instead of keeping it.
            output = std::move(snapshot->games);
            snapshot->games.clear();
        }
    } else if (!response->isNetworkError && !response->isInternetNotReachable) {
        ++_consecutiveGameDataError;
        if (_consecutiveGameDataError > 1) _gameHelperService.DeleteAllGames();
    }
    ServiceResponse<Games> answer(*response, std::move(output));
    if (callback) callback(answer);
    // A long history's matches are freed on a thread of its own once the caller has
    // read them: a thousand take several milliseconds.
    if (answer.output && answer.output->size() >= kPreparedInBackground) {
        if (freeing_) freeing_->Wait();
        freeing_ = Platform::Engine::BackgroundJob::Start(
            [games = std::make_shared<std::vector<Models::Games::GameServiceOutput>>(std::move(*answer.output))]() mutable {
                games.reset();
            });
    }
}

void StartupHelperService::MergeUnseenMessages(const Models::Startup::GameDataServiceOutput& gameData) {
    const std::int64_t userId = _accoutService.userId();
    for (const auto& game : _gameHelperService.games().value_or(std::vector<GamePtr>{})) {
        const auto opponent = game->GetCompetitor(userId);
        const std::int32_t before = game->newChatMessageCount;
        for (const auto& unseen : gameData.unseenMessages)
            if (opponent && opponent->id == unseen.userId) game->SetNewChatMessageCount(unseen.count);
        // The count is kept on the device like the rest of the match.
        if (game->newChatMessageCount != before) _gameHelperService.Save(*game);
    }
}

}  // namespace Palquin::Services
