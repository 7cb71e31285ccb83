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
#include "Services/IShopService.h"
#include "WebApi/AccountApi.h"
#include "WebApi/ClientApi.h"
#include "WebApi/Infrastructure/PendingRequestService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Palquin::Testing {

// The cipher configuration a deployment shares with its server.
inline Core::Security::CryptographySettings TestCipherSettings() {
    return Core::Security::CryptographySettings::FromValues("k3y5alt0123abcde", "v3ct0r0123abcdef", "qwertyui");
}

// For services that hold the shop service without using it.
class UnusedShop final : public Services::IShopService {
public:
    const std::optional<Domain::Shops::Shop>& shop() const override { return none_; }
    Platform::Engine::Routine BuyAvatar(std::int32_t, Services::Infrastructure::ServiceCallback<>) override {
        return {};
    }
    Platform::Engine::Routine BuyRenameAbility(Services::Infrastructure::ServiceCallback<>) override { return {}; }
    void ClearCache() override {}
    Platform::Engine::Routine GetAll(
        Services::Infrastructure::ServiceCallback<std::optional<Domain::Shops::Shop>>) override {
        return {};
    }
    void UpdateCache() override {}

private:
    std::optional<Domain::Shops::Shop> none_;
};

class AccountFixture : public StartupFixture {
protected:
    static Core::Security::CryptographySettings CipherSettings() { return TestCipherSettings(); }
    static constexpr const char* DeviceId = "device-7f3a";

    WebApi::Infrastructure::HttpRequest slotBuilder{&hook, transport};
    MemoryPendingRows pendingRows;
    WebApi::Infrastructure::PendingRequestService slot{slotBuilder, pendingRows, responseHandler};
    Core::Security::CryptographyService crypto{CipherSettings()};
    WebApi::AccountApi accountApi{apiBuilder, urls, json, responseHandler, slot};
    WebApi::ClientApi clientApi{apiBuilder, urls, json, responseHandler, slot};

    ScratchFolder folder{"palquin-account"};
    std::unique_ptr<DeviceStorage> storage;
    std::unique_ptr<Services::AccountService> account;
    std::unique_ptr<Services::ClientService> client;

    AccountFixture() { Platform::Engine::Application::state().deviceUniqueIdentifier = DeviceId; }
    ~AccountFixture() override {
        DropServices();
        storage.reset();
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
        storage = std::make_unique<DeviceStorage>(folder.path);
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
