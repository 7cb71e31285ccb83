#include "Services/StartupService.h"

#include "Services/Infrastructure/RemoteCall.h"
#include "Services/Infrastructure/ServerTime.h"

#include "Platform/Engine/BackgroundJob.h"

#include <thread>
#include <utility>

namespace Palquin::Services {

using namespace Infrastructure;
using namespace Models::Startup;
using Platform::Engine::Routine;
using WebApi::ApiCallback;
using WebApi::Infrastructure::HttpResponse;
namespace Api = WebApi::Models::Startup;

namespace {

// From this many matches on, a game-data reply read on the main thread is mapped off
// it: a thousand take about ten milliseconds. (One read off it is mapped there.)
constexpr std::size_t kMatchesMappedInBackground = 200;

// The reply a background mapping reads and the snapshot it makes. A task destroyed
// while the job runs waits for it here, before the state goes.
struct BackgroundMapping {
    Api::GameDataApiOutput reply;
    GameDataPtr snapshot;
    std::shared_ptr<Platform::Engine::BackgroundJob> job;
    ~BackgroundMapping() {
        if (job) job->Wait();
    }
};

// The snapshot of a long history, made right where the reply was read (off the main
// thread), and the reply's models, freed later on a job of their own; shared by the
// task and the reading step, which may outlive it.
struct EarlyMapping {
    GameDataPtr snapshot;
    std::shared_ptr<Api::GameDataApiOutput> models;
};

}  // namespace

void StartupService::gameData(GameDataPtr value) {
    if (value == _gameData) return;
    GameDataPtr old = std::exchange(_gameData, value);
    gameDataChanged.Raise(std::move(old), std::move(value));
}

Routine StartupService::GetStartupData(ServiceCallback<std::optional<StartupDataServiceOutput>> callback) {
    // The start is noted as late as possible, so the whole round trip is taken
    // off the server's reading.
    auto start = std::make_shared<ServerTime::DateTime>();
    std::int32_t platform = _appSettings.marketModule.GetId();
    return RemoteCall<std::optional<StartupDataServiceOutput>, Api::StartupDataApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, start, platform](ApiCallback<Api::StartupDataApiOutput> done) {
            *start = ServerTime::DeviceNow();
            return _startupApi.GetStartupData(platform, std::move(done));
        },
        [start](const Api::StartupDataApiOutput& m) {
            // Whatever the reply's flags: a payload is the server's clock.
            // Done in ticks: a reading near the ends of the calendar (an empty
            // one is year 1) must not throw while taking the round trip off.
            const ServerTime::DateTime arrival = ServerTime::DeviceNow();
            const std::int64_t elapsed = (arrival - *start).count();
            ServerTime::differenceTicks(m.serverTime.ticks() - elapsed - arrival.ticks());
            return std::optional(StartupDataServiceOutput{m.minVersion, m.serverTime, m.targetVersion, m.updateLink,
                                                          m.updateMessage});
        },
        std::move(callback));
}

Routine StartupService::GetServerTime(ServiceCallback<std::optional<ServerTimeServiceOutput>> callback) {
    return RemoteCall<std::optional<ServerTimeServiceOutput>, Api::ServerTimeApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Api::ServerTimeApiOutput> done) { return _startupApi.GetServerTime(std::move(done)); },
        [](const Api::ServerTimeApiOutput& m) { return std::optional(ServerTimeServiceOutput{m.time}); },
        std::move(callback));
}

Routine StartupService::GetGameData(ServiceCallback<GameDataPtr> callback, Mapped mapped) {
    if (_internetReachabilityChecker.IsNotReachable()) {
        ServiceResponse<GameDataPtr> unreachable;
        unreachable.MarkAsUnreachableInternet();
        if (callback) callback(unreachable);
        co_return;
    }
    std::optional<HttpResponse<Api::GameDataApiOutput>> reply;
    // A reply read off the main thread (a megabyte or more: a long history, or a shorter
    // one of long matches) is mapped there at once, with no frame in between, the
    // caller's `mapped` after it while the reply's models are freed.
    auto early = std::make_shared<EarlyMapping>();
    WebApi::ApiDecoded<Api::GameDataApiOutput> mapEarly = [early, mapped = std::move(mapped),
                                                           main = std::this_thread::get_id()](
                                                              HttpResponse<Api::GameDataApiOutput>& r) {
        if (std::this_thread::get_id() == main) return;  // read here: mapped below, as ever
        if (!r.payload || !r.payload->games) return;
        early->snapshot = GameDataServiceOutput::FromApi(std::move(*r.payload));
        if (!early->snapshot) return;  // incomplete: the task reports it from the payload
        // Freed beside the next steps, not before them: the models came from this
        // thread's heap, which the steps allocate from too.
        early->models = std::make_shared<Api::GameDataApiOutput>(std::move(*r.payload));
        r.payload.reset();
        if (mapped) mapped(*early->snapshot);
    };
    // Made in a named local first: GCC 12 destroys the arguments of a call inside a
    // co_await expression twice.
    Routine fetch = _startupApi.GetGameData(
        ApiCallback<Api::GameDataApiOutput>([&reply](HttpResponse<Api::GameDataApiOutput> r) { reply = std::move(r); }),
        std::move(mapEarly));
    co_await std::move(fetch);
    if (!reply) co_return;

    GameDataPtr snapshot = early->snapshot;
    if (early->models) {
        if (freeing_) freeing_->Wait();
        freeing_ = Platform::Engine::BackgroundJob::Start([models = std::move(early->models)]() mutable { models.reset(); });
    }
    if (snapshot) {
        gameData(snapshot);
    } else if (reply->payload) {
        if (reply->payload->games && reply->payload->games->size() >= kMatchesMappedInBackground) {
            // A long history is mapped on a thread of its own, which also frees the reply's
            // models; the snapshot is made from the reply alone, which the job now owns.
            auto mapping = std::make_shared<BackgroundMapping>();
            mapping->reply = std::move(*reply->payload);
            reply->payload.reset();
            auto job = Platform::Engine::BackgroundJob::Start([state = mapping.get()] {
                state->snapshot = GameDataServiceOutput::FromApi(state->reply);
                state->reply = {};
            });
            mapping->job = job;
            Platform::Engine::AsyncOperationPtr made = std::move(job);
            co_await std::move(made);
            snapshot = mapping->job->failed() ? GameDataServiceOutput::FromApi(mapping->reply) : mapping->snapshot;
        } else {
            snapshot = GameDataServiceOutput::FromApi(*reply->payload);
        }
        if (snapshot) {
            // Subscribers see the new snapshot before the preprocessor and the caller.
            gameData(snapshot);
        } else {
            // A payload without the account, the settings or the report counts
            // cannot be a snapshot: keep the one held and report a failed call.
            reply->isSucceeded = false;
            reply->isProtocolError = true;
            reply->resultCode = ApiResultCode::Error;
            reply->errorMessage = IncompleteGameDataMessage;
        }
    }
    ServiceResponse<GameDataPtr> response = _serviceResponseHandler.Handle(*reply, std::move(snapshot));
    if (callback) callback(response);
}

}  // namespace Palquin::Services
