#pragma once

// The account-side services on the real road: their API clients over HTTP to
// the loopback server (replayed operations through a real pending slot), the
// central preprocessor, the app's real entity storage in a folder of the test's
// own (Restart() makes new storage and services on it), a real cipher under test
// settings, and game data loaded from the server.

#include "Services/Startup/StartupFixture.h"

#include "Core/Security/CryptographyService.h"
#include "Platform/Engine/Application.h"
#include "Services/AccountService.h"
#include "Services/ClientService.h"
#include "WebApi/AccountApi.h"
#include "WebApi/ClientApi.h"
#include "WebApi/Infrastructure/PendingRequestService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace Palquin::Testing {

class AccountFixture : public StartupFixture {
protected:
    // The cipher configuration a deployment shares with its server.
    static Core::Security::CryptographySettings CipherSettings() {
        return Core::Security::CryptographySettings::FromValues("k3y5alt0123abcde", "v3ct0r0123abcdef", "qwertyui");
    }
    static constexpr const char* DeviceId = "device-7f3a";

    WebApi::Infrastructure::HttpRequest slotBuilder{&hook, transport};
    MemoryPendingRows pendingRows;
    WebApi::Infrastructure::PendingRequestService slot{slotBuilder, pendingRows, responseHandler};
    Core::Security::CryptographyService crypto{CipherSettings()};
    WebApi::AccountApi accountApi{apiBuilder, urls, json, responseHandler, slot};
    WebApi::ClientApi clientApi{apiBuilder, urls, json, responseHandler, slot};

    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("palquin-account-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<DeviceStorage> storage;
    std::unique_ptr<Services::AccountService> account;
    std::unique_ptr<Services::ClientService> client;

    AccountFixture() {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        Platform::Engine::Application::state().deviceUniqueIdentifier = DeviceId;
    }
    ~AccountFixture() override {
        DropServices();
        storage.reset();
        std::filesystem::remove_all(root);
    }

    void SetUp() override {
        StartupFixture::SetUp();
        Restart();
    }

    // Services that hold the storage go first; fixtures that add some override both.
    virtual void DropServices() {
        client.reset();
        account.reset();
    }
    virtual void MakeServices() {
        account = std::make_unique<Services::AccountService>(accountApi, crypto, serviceResponses, startup,
                                                             reachability, tokens, storage->repository);
        client = std::make_unique<Services::ClientService>(clientApi, crypto, serviceResponses, appSettings,
                                                           reachability, tokens, storage->repository);
    }
    void Restart() {
        DropServices();
        storage.reset();
        storage = std::make_unique<DeviceStorage>(root);
        MakeServices();
    }

    // Game data whose account holds `account` (members with a trailing comma)
    // and whose settings are `settings` (the members of the object).
    void LoadGameData(const std::string& accountJson = "", const std::string& settingsJson = R"("renameCoins":200)",
                      const std::string& extra = "") {
        server.Route(
            "GET", ApiPath("Startup/GetGameData"),
            LoopbackReply::Envelope(
                0, "", GameDataJson(accountJson, R"("settings":{)" + settingsJson + "}," + extra, {"settings"})));
        auto r = Run<Services::Infrastructure::ServiceResponse<Services::GameDataPtr>>(
            [&](auto cb) { return startup.GetGameData(cb); });
        ASSERT_TRUE(r && r->isSucceeded);
    }
    Services::AccountPtr Account() const { return startup.gameData()->accountDetails; }

    // The replayed slot must be free for the next replayed call after a reply that keeps it.
    void FreeSlot() {
        if (slot.pendingRequest()) slot.Delete();
    }

    // Moves the server clock by whole seconds.
    void Advance(std::int64_t seconds) { deviceTicks += seconds * DateTime::TicksPerSecond; }
};

}  // namespace Palquin::Testing
