#include "Services/StartupHelperService.h"

#include "Platform/Engine/BackgroundJob.h"
#include "Platform/Engine/Runtime.h"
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
constexpr std::size_t kPreparingJobs = 3;

void LogState(const char* state) {
    ServiceLog::Info(std::string("<color=red><b>GetGameData: </b>") + state + "</color>");
}

// The new matches of one reply made ready by worker jobs, by the reply's index (an
// entry without a game was not made: UpdateCache then does it all). The jobs read the
// snapshot this holds and write only their own entries; a task destroyed while they
// run waits for them here.
struct Preparation {
    GameDataPtr snapshot;
    std::unordered_set<std::int64_t> cached;  // ids already in the cache: merged, not made
    std::vector<IGameHelperService::PreparedGame> prepared;
    std::vector<std::shared_ptr<Platform::Engine::BackgroundJob>> jobs;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // each job's entries
    Preparation() = default;
    Preparation(const Preparation&) = delete;
    Preparation& operator=(const Preparation&) = delete;
    ~Preparation() {
        for (auto& job : jobs)
            if (job) job->Wait();
    }
};

// Starts the jobs for the reply's matches new to the cache; null when there are too few
// to be worth a thread.
std::unique_ptr<Preparation> StartPreparing(const IGameHelperService& helper, const GameDataPtr& snapshot) {
    auto state = std::make_unique<Preparation>();
    for (const auto& game : helper.games().value_or(std::vector<GamePtr>{})) state->cached.insert(game->id);
    const auto& games = snapshot->games;
    const auto fresh = static_cast<std::size_t>(std::count_if(
        games.begin(), games.end(), [&](const auto& m) { return !state->cached.contains(m.id); }));
    if (fresh < kPreparedInBackground) return nullptr;
    state->snapshot = snapshot;
    state->prepared.resize(games.size());
    const std::size_t share = (games.size() + kPreparingJobs - 1) / kPreparingJobs;
    for (std::size_t begin = 0; begin < games.size(); begin += share) {
        const std::size_t end = std::min(games.size(), begin + share);
        state->ranges.emplace_back(begin, end);
        state->jobs.push_back(Platform::Engine::BackgroundJob::Start([s = state.get(), &helper, begin, end] {
            for (std::size_t i = begin; i < end; ++i) {
                const auto& model = s->snapshot->games[i];
                if (!s->cached.contains(model.id)) s->prepared[i] = helper.PrepareNewGame(model);
            }
        }));
    }
    return state;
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

    std::optional<ServiceResponse<GameDataPtr>> response;
    co_await _startupService.GetGameData([&response](const ServiceResponse<GameDataPtr>& r) { response = r; });
    if (!response) co_return;

    Games output;
    if (response->isSucceeded) {
        LogState(" is resolved");
        _consecutiveGameDataError = 0;
        if (const GameDataPtr& snapshot = response->output) {
            // A long history is mapped over several frames, until a slice of the frame's
            // time (counted from its start, so a frame that already took in the reply maps
            // only what its time leaves) has passed, at least one match a frame, so no
            // frame waits for all of it. (Virtual clocks stand still within a frame: tests
            // map a reply in one.)
            // Many new matches are first made ready on worker threads (Preparation).
            std::unique_ptr<Preparation> preparation = StartPreparing(_gameHelperService, snapshot);
            if (preparation) {
                for (std::size_t k = 0; k < preparation->jobs.size(); ++k) {
                    Platform::Engine::AsyncOperationPtr prepared = preparation->jobs[k];
                    co_await std::move(prepared);
                    // A job that threw leaves its entries to UpdateCache.
                    if (preparation->jobs[k]->failed())
                        for (std::size_t i = preparation->ranges[k].first; i < preparation->ranges[k].second; ++i)
                            preparation->prepared[i] = {};
                }
            }
            const Platform::Engine::Runtime& runtime = Platform::Engine::Runtime::Current();
            bool mappedThisFrame = false;
            for (std::size_t i = 0; i < snapshot->games.size(); ++i) {
                if (mappedThisFrame && runtime.clock().Now() - runtime.frameStartClock() >= kMappingSlice) {
                    co_await Platform::Engine::NextFrame{};
                    mappedThisFrame = false;
                }
                const auto& match = snapshot->games[i];
                if (preparation)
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
    if (callback) callback(ServiceResponse<Games>(*response, std::move(output)));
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
