#pragma once

// The shop catalogue and the coin purchases (see IShopService.h). One shared
// instance; the references are owned by the composition root. The stored copy
// is one ShopCache row. Main thread only.

#include "DataAccess/IRepository.h"
#include "Domain/Shops/ShopCache.h"
#include "Services/IAccountService.h"
#include "Services/IShopService.h"
#include "Services/IStartupService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/IShopApi.h"

namespace Palquin::Services {

class ShopService final : public IShopService {
public:
    ShopService(WebApi::IShopApi& shopApi, IAccountService& accountService, IStartupService& startupService,
                Infrastructure::IServiceResponseHandler& serviceResponseHandler, DataAccess::IRepository& repository,
                const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker)
        : shopApi_(shopApi),
          _accountService(accountService),
          _startupService(startupService),
          _serviceResponseHandler(serviceResponseHandler),
          _repository(repository),
          _internetReachabilityChecker(internetReachabilityChecker) {}

    const std::optional<Domain::Shops::Shop>& shop() const override { return shop_; }
    Platform::Engine::Routine BuyAvatar(std::int32_t shopItemId, Infrastructure::ServiceCallback<> callback) override;
    Platform::Engine::Routine BuyRenameAbility(Infrastructure::ServiceCallback<> callback) override;
    void ClearCache() override;
    Platform::Engine::Routine GetAll(
        Infrastructure::ServiceCallback<std::optional<Domain::Shops::Shop>> callback) override;
    void UpdateCache() override;

    // The catalogue of a reply: coin packs, sticker packs and avatar parts in the
    // reply's order; a list the reply left out stays out (sticker packs: empty).
    static Domain::Shops::Shop FromApi(const WebApi::Models::Shops::ShopApiOutput& reply);
    // The inventory text with a bought part appended: "-" between, never before the first.
    static std::string AppendPart(const std::optional<std::string>& inventory, const std::optional<std::string>& part);

private:
    Platform::Engine::Routine Fetch(Infrastructure::ServiceCallback<std::optional<Domain::Shops::Shop>> callback);

    WebApi::IShopApi& shopApi_;
    IAccountService& _accountService;
    IStartupService& _startupService;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
    DataAccess::IRepository& _repository;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
    std::optional<Domain::Shops::Shop> shop_;
};

}  // namespace Palquin::Services
