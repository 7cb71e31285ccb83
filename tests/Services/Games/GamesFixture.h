#pragma once

// The match services on the real road: the game and start-up API clients over
// HTTP to the loopback server, the central preprocessor, and the device's stores
// (the file store and the preference store) in a temporary data folder that a
// test can reopen to see what survives a restart.

#include "Platform/Engine/Application.h"
#include "Services/GameHelperService.h"
#include "Services/GameService.h"
#include "Services/AccountService.h"
#include "WebApi/GameApi.h"

#include "Services/Account/AccountFixture.h"
#include "Services/DeviceStorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>
#include <memory>
#include <string>

namespace Palquin::Testing {

class GamesFixture : public StartupFixture {
protected:
    MemoryPendingRows pendingRows;
    WebApi::Infrastructure::PendingRequestService pending{apiBuilder, pendingRows, responseHandler};
    WebApi::GameApi gameApi{apiBuilder, urls, json, responseHandler, pending};
    // The real account service over the snapshot a test loads, with rows of its own.
    ScratchFolder accountFolder{"palquin-games-account"};
    DeviceStorage accountStorage{accountFolder.path};
    Core::Security::CryptographyService crypto{TestCipherSettings()};
    WebApi::AccountApi accountApi{apiBuilder, urls, json, responseHandler, pending};
    Services::AccountService account{accountApi, crypto, serviceResponses, startup, reachability, tokens,
                                     accountStorage.repository};
    Services::GameService games{gameApi, account, startup, serviceResponses, reachability};

    ScratchFolder folder{"palquin-games"};
    const std::filesystem::path root = folder.path;
    std::unique_ptr<DeviceStorage> storage;
    DataAccess::Repository* repository = nullptr;
    std::unique_ptr<Services::GameHelperService> helper;

    GamesFixture() { OpenStores(); }
    ~GamesFixture() override { CloseStores(); }
    void OpenStores() {
        storage = std::make_unique<DeviceStorage>(root);
        repository = &storage->repository;
        helper = std::make_unique<Services::GameHelperService>(account, games, *repository, startup);
    }
    void CloseStores() {
        helper.reset();
        repository = nullptr;
        storage.reset();
    }
    // The app starts again on the same device: new stores over the same files and
    // a new match cache, which holds nothing until it loads.
    void Restart() {
        CloseStores();
        OpenStores();
    }

    // Loads a game-data snapshot through the start-up service: the player is 77
    // with `coins`; the prices are extra match 50, category change 20, extra time
    // 30, two wrong choices 40, answer twice 60.
    void LoadGameData(int coins = 100, const std::string& gamesJson = "[]", const std::string& unseen = "[]") {
        server.Route("GET", ApiPath("Startup/GetGameData"),
                     LoopbackReply::Envelope(0, "", GameDataWith(coins, gamesJson, unseen)));
        std::optional<Services::Infrastructure::ServiceResponse<Services::GameDataPtr>> r;
        runner.Start(startup.GetGameData([&](const auto& x) { r = x; }));
        ASSERT_TRUE(Await([&] { return r.has_value(); }));
        ASSERT_TRUE(r->isSucceeded && startup.gameData());
    }
    static std::string GameDataWith(int coins, const std::string& gamesJson, const std::string& unseen) {
        return R"({"accountDetails":{"id":77,"coins":)" + std::to_string(coins) +
               R"(,"displayName":"Sara","level":3},)"
               R"("settings":{"additionalGameCoin":50,"changeCategoriesCoins":20,"extraTimeCoins":30,)"
               R"("twoWrongChoicesHintCoins":40,"allowAnsweringMultipleTimeCoins":60},)"
               R"("unSeenReportCount":{"bug":0,"content":0,"contactUs":0,"payment":0,"suggestions":0},)"
               R"("games":)" +
               gamesJson + R"(,"unSeenMessages":)" + unseen + R"(,"levelsModifiedDate":"2026-03-01T10:00:00"})";
    }
    // A replayed call that did not get through keeps its slot for the next start.
    void ClearPending() {
        if (pending.pendingRequest() != nullptr) pending.Delete();
    }
    int Coins() const { return startup.gameData()->accountDetails->coins(); }

    // One row of a service's operation table: the request it must send (the body
    // of a POST, the query of a GET) and how to start it with a callback that
    // sees the response's flags.
    template <typename Service>
    struct Operation {
        const char* method;
        const char* path;
        const char* sent;
        std::function<Platform::Engine::Routine(Service&,
                                                std::function<void(const Services::Infrastructure::ServiceResponse<>&)>)>
            start;
    };

    // Each operation, answered with an empty success, sends its one request and calls back once.
    template <typename Service>
    void ExpectEachReachesItsEndpointOnce(Service& service, const std::vector<Operation<Service>>& ops) {
        for (const auto& op : ops) {
            SCOPED_TRACE(std::string(op.method) + " " + op.path + " " + op.sent);
            server.Route(op.method, ApiPath(op.path), LoopbackReply::Envelope(0, ""));
            server.ClearRequests();
            int answers = 0;
            bool succeeded = false;
            runner.Start(op.start(service, [&](const Services::Infrastructure::ServiceResponse<>& r) {
                ++answers;
                succeeded = r.isSucceeded;
            }));
            ASSERT_TRUE(Await([&] { return answers > 0; }));
            RunFrames(3);
            EXPECT_EQ(answers, 1);
            EXPECT_TRUE(succeeded);
            const auto requests = server.Requests();
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].method, op.method);
            EXPECT_EQ(requests[0].path, ApiPath(op.path));
            EXPECT_EQ(std::string(op.method) == "GET" ? requests[0].query : requests[0].body, op.sent);
            ClearPending();
        }
    }

    // On a device without network each operation answers within its first advance and sends nothing.
    template <typename Service>
    void ExpectEachAnswersAtOnceWhenUnreachable(Service& service, const std::vector<Operation<Service>>& ops) {
        Platform::Engine::Application::SetInternetReachability(Platform::Engine::NetworkReachability::NotReachable);
        server.ClearRequests();
        for (const auto& op : ops) {
            SCOPED_TRACE(op.path);
            int answers = 0;
            std::optional<Services::Infrastructure::ServiceResponse<>> answer;
            runner.Start(op.start(service, [&](const Services::Infrastructure::ServiceResponse<>& r) {
                ++answers;
                answer = r;
            }));
            EXPECT_EQ(answers, 1);
            ASSERT_TRUE(answer);
            EXPECT_TRUE(answer->isInternetNotReachable && answer->isNetworkError);
            EXPECT_FALSE(answer->isSucceeded);
        }
        RunFrames(5);
        EXPECT_EQ(server.RequestCount(), 0u);
    }

    // One match as the server sends it: the player 77 against `opponent` (0: none
    // yet), round 0 offering two categories, with its three questions, the
    // player's turn holding `steps` (JSON array) and `turn` first user.
    static std::string MatchJson(std::int64_t id, std::int64_t opponent = 88, const std::string& steps = "[]",
                                 const std::string& extraRoundMembers = "", int state = 0) {
        std::string second = opponent == 0 ? ""
                                           : R"("secondUser":{"id":)" + std::to_string(opponent) +
                                                 R"(,"displayName":"Reza","avatar":"5","level":2,"points":1},)";
        return R"({"id":)" + std::to_string(id) +
               R"(,"isOpponentOnline":true,"firstUser":{"id":77,"displayName":"Sara","avatar":"1,2","level":3,"points":4},)" +
               second + R"("state":)" + std::to_string(state) +
               R"(,"turn":0,"type":0,"startDate":"2026-04-02T08:00:00","modifiedDate":"2026-04-02T08:30:00",)"
               R"("turnStartedDate":"2026-04-02T08:30:00","remainingMinutes":42.5,)"
               R"("rounds":[{"index":0,)" +
               extraRoundMembers +
               R"("categories":[{"id":4,"title":"History","uniqueName":"history"},{"id":5,"title":"Art","uniqueName":"art"}],)"
               R"("questions":[)" +
               QuestionJson(101, 0) + "," + QuestionJson(102, 1) + "," + QuestionJson(103, 2) +
               R"(],"firstUserTurn":{"finished":false,"steps":)" + steps +
               R"(},"secondUserTurn":{"finished":false,"steps":[]}}]})";
    }
    static std::string QuestionJson(int id, int index) {
        return R"({"id":)" + std::to_string(id) + R"(,"index":)" + std::to_string(index) + R"(,"question":"Q)" +
               std::to_string(id) +
               R"(","choiceA":"a","choiceB":"b","choiceC":"c","choiceD":"d","correctAnswer":2,"time":20})";
    }
    static std::string StepJson(int questionId, int index) {
        return R"({"triviaQuestionId":)" + std::to_string(questionId) + R"(,"index":)" + std::to_string(index) +
               R"(,"gameId":1,"question":"Step Q","choiceA":"a","choiceB":"b","choiceC":"c","choiceD":"d","time":15,)"
               R"("imageUrl":"https://img/1.png"})";
    }
};

}  // namespace Palquin::Testing
