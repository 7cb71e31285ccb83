#include "Services/ShopService.h"

#include "Services/Infrastructure/RemoteCall.h"
#include "Services/Infrastructure/StoredRow.h"

#include <utility>

namespace Palquin::Services {

using namespace Infrastructure;
using Domain::Shops::Shop;
using Domain::Shops::ShopCache;
using Platform::Engine::Routine;
using WebApi::ApiCallback;
namespace Api = WebApi::Models::Shops;

Shop ShopService::FromApi(const Api::ShopApiOutput& reply) {
    Shop shop;
    auto& hard = shop.hardCurrencyShop.emplace();
    if (reply.coins) {
        auto& coins = hard.coins.emplace();
        for (const auto& c : *reply.coins)
            coins.push_back({c.coins, c.arrangement, c.id, c.isOneTimeOffer, c.pictureId, c.price});
    }
    // The sticker packs are carried over too, so the shop can list them beside the coin packs.
    auto& stickers = hard.stickers.emplace();
    if (reply.stickers)
        for (const auto& p : *reply.stickers)
            stickers.push_back({p.arrangement, p.discountPercent, p.id, p.oneTimeOffer, p.packId, p.price});
    auto& soft = shop.softCurrencyShop.emplace();
    if (reply.avatars) {
        auto& avatars = soft.avatars.emplace();
        for (const auto& a : *reply.avatars)
            avatars.push_back({a.arrangement, a.avatar, a.id, a.requiredCoins, a.requiredLevel});
    }
    return shop;
}

std::string ShopService::AppendPart(const std::optional<std::string>& inventory,
                                    const std::optional<std::string>& part) {
    const std::string bought = part.value_or(std::string());
    if (!inventory || inventory->empty()) return bought;
    return *inventory + "-" + bought;
}

Routine ShopService::Fetch(ServiceCallback<std::optional<Shop>> callback) {
    return RemoteCall<std::optional<Shop>, Api::ShopApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Api::ShopApiOutput> done) { return shopApi_.GetAll(std::move(done)); },
        [](const Api::ShopApiOutput& reply) { return std::optional(FromApi(reply)); }, std::move(callback));
}

Routine ShopService::GetAll(ServiceCallback<std::optional<Shop>> callback) {
    std::optional<ShopCache> stored = StoredRow::First<ShopCache>(_repository);

    std::optional<ServiceResponse<std::optional<Shop>>> response;
    co_await Fetch([&response](const ServiceResponse<std::optional<Shop>>& r) { response = r; });
    if (!response) co_return;

    if (!response->isHandled && response->isSucceeded && response->output) {
        if (!stored) stored.emplace();
        stored->shop = response->output;
        (void)StoredRow::Save(_repository, *stored);
    }
    // A failed fetch falls back to the copy of an earlier success, if any.
    if (stored) shop_ = stored->shop;
    if (callback) callback(*response);
}

Routine ShopService::BuyAvatar(std::int32_t shopItemId, ServiceCallback<> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, shopItemId](ApiCallback<> done) { return shopApi_.BuyAvatar(shopItemId, std::move(done)); },
        [this, shopItemId](const HttpResponse<>& reply) {
            if (!reply.isSucceeded) return;
            auto* account = _accountService.data();
            if (!account || !shop_ || !shop_->softCurrencyShop || !shop_->softCurrencyShop->avatars) return;
            // The price is the catalogue's; a part the catalogue does not list has none to take.
            for (const auto& part : *shop_->softCurrencyShop->avatars) {
                if (part.id != shopItemId) continue;
                account->coins(account->coins() - part.requiredCoins);
                account->inventoryOfAvatarPartIds(AppendPart(account->inventoryOfAvatarPartIds(), part.avatar));
                return;
            }
        },
        std::move(callback));
}

Routine ShopService::BuyRenameAbility(ServiceCallback<> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<> done) { return shopApi_.BuyRenameAbility(std::move(done)); },
        [this](const HttpResponse<>& reply) {
            if (!reply.isSucceeded) return;
            auto* account = _accountService.data();
            const GameDataPtr& gameData = _startupService.gameData();
            if (!account || !gameData) return;
            account->coins(account->coins() - gameData->settings.renameCoins);
            account->renameAbilityCount(account->renameAbilityCount() + 1);
        },
        std::move(callback));
}

void ShopService::ClearCache() { (void)_repository.DeleteAll<ShopCache>(); }

void ShopService::UpdateCache() {
    std::optional<ShopCache> stored = StoredRow::First<ShopCache>(_repository);
    if (!stored) return;
    stored->shop = shop_;
    (void)_repository.Update(*stored);
}

}  // namespace Palquin::Services
