#include "Services/StartupHelperService.h"

#include "Platform/Engine/Runtime.h"
#include "Services/Infrastructure/ServiceLog.h"

#include <chrono>
#include <string>
#include <utility>

namespace Palquin::Services {

using namespace Infrastructure;

namespace {

// How long one frame maps matches of a reply before the rest waits for the next frame.
constexpr std::chrono::nanoseconds kMappingSlice = std::chrono::milliseconds(10);

void LogState(const char* state) {
    ServiceLog::Info(std::string("<color=red><b>GetGameData: </b>") + state + "</color>");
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
            const Platform::Engine::Runtime& runtime = Platform::Engine::Runtime::Current();
            bool mappedThisFrame = false;
            for (const auto& match : snapshot->games) {
                if (mappedThisFrame && runtime.clock().Now() - runtime.frameStartClock() >= kMappingSlice) {
                    co_await Platform::Engine::NextFrame{};
                    mappedThisFrame = false;
                }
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
