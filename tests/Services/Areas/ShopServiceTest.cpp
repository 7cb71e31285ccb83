// The shop catalogue with its stored copy across restarts, and the coin
// purchases, over real HTTP and the real device storage.

#include "Services/Account/AccountFixture.h"

#include "Domain/Shops/ShopCache.h"
#include "Services/ShopService.h"
#include "WebApi/ShopApi.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using Palquin::Domain::Shops::Shop;
using Palquin::Domain::Shops::ShopCache;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::NetworkReachability;
using Palquin::Testing::LoopbackReply;

namespace {

using ShopResponse = ServiceResponse<std::optional<Shop>>;

// The price list behind the numbers in the tests below. Avatar item 5 costs 120 and gives part
// "2010"; item 6 costs 40 and gives part "3004". Item 6 has no arrangement, so optional fields are
// covered as well.
constexpr const char* Catalogue =
    R"({"avatars":[{"arrangement":2,"avatar":"2010","id":5,"requiredCoins":120,"requiredLevel":3},)"
    R"({"avatar":"3004","id":6,"requiredCoins":40,"requiredLevel":1}],)"
    R"("coins":[{"coins":500,"id":1,"isOneTimeOffer":true,"pictureId":4,"price":30000}],)"
    R"("stickers":[{"id":9,"packId":3,"price":1000,"oneTimeOffer":true}]})";

// Serves the catalogue from the loopback server and looks at three places: the answer, the
// service's copy in memory (`shop->shop()`) and the stored row (`Stored()`). The service is built
// on the account and the repository, so it is made and dropped with them.
class ShopServiceTest : public Palquin::Testing::AccountFixture {
protected:
    WebApi::ShopApi shopApi{apiBuilder, urls, json, responseHandler, slot};
    std::unique_ptr<ShopService> shop;

    void MakeServices() override {
        // Must run first, as the ShopService constructor dereferences the account made here.
        AccountFixture::MakeServices();
        shop = std::make_unique<ShopService>(shopApi, *account, startup, serviceResponses, storage->repository,
                                             reachability);
    }
    void DropServices() override {
        shop.reset();
        AccountFixture::DropServices();
    }
    // The rename price of 200 comes from this data and not from the catalogue. The purchase test
    // relies on it when 900 coins become 700.
    void SetUp() override {
        AccountFixture::SetUp();
        LoadGameData(R"("coins":0,"inventoryAvatars":"1003-2005",)", R"("renameCoins":200)");
    }
    std::optional<ShopResponse> GetAll() {
        return Run<ShopResponse>([&](auto cb) { return shop->GetAll(cb); });
    }
    // Bypasses the service, so a test sees the row as it is on the device.
    std::vector<ShopCache> Stored() { return *storage->repository.GetAll<ShopCache>(); }
    void Serve(LoopbackReply reply) { server.Route("GET", ApiPath("Shops/GetAll"), std::move(reply)); }
};

}  // namespace

TEST_F(ShopServiceTest, TheCatalogueIsMappedWithItsStickerPacks) {
    Serve(LoopbackReply::Envelope(0, "", Catalogue));
    auto r = GetAll();
    ASSERT_TRUE(r && r->isSucceeded && r->output);
    const Shop& s = *r->output;
    ASSERT_TRUE(s.hardCurrencyShop && s.hardCurrencyShop->coins && s.hardCurrencyShop->stickers);
    // The empty second field is one that the reply does not carry.
    EXPECT_EQ(*s.hardCurrencyShop->coins,
              (std::vector<Shop::HardCurrencyShopModel::CoinModel>{{500, std::nullopt, 1, true, 4, 30000}}));
    ASSERT_EQ(s.hardCurrencyShop->stickers->size(), 1u);
    const auto& pack = s.hardCurrencyShop->stickers->front();
    EXPECT_EQ(pack.id, 9);
    EXPECT_EQ(pack.packId, 3);
    EXPECT_EQ(pack.price, 1000);
    EXPECT_TRUE(pack.oneTimeOffer);
    ASSERT_TRUE(s.softCurrencyShop && s.softCurrencyShop->avatars);
    EXPECT_EQ(s.softCurrencyShop->avatars->size(), 2u);
    // Fields in model order: arrangement 2, part "2010", item id 5, 120 coins, level 3.
    EXPECT_EQ(s.softCurrencyShop->avatars->at(0), (Shop::SoftCurrencyShopModel::AvatarModel{2, "2010", 5, 120, 3}));
    EXPECT_EQ(shop->shop(), r->output);

    // Lists the reply leaves out stay out.
    Serve(LoopbackReply::Envelope(0, "", "{}"));
    auto bare = GetAll();
    ASSERT_TRUE(bare && bare->output);
    // Both shop groups exist even for an empty reply, so they can be dereferenced. Inside them the
    // coin and avatar lists stay unset, whereas the sticker list is present and empty.
    EXPECT_FALSE(bare->output->hardCurrencyShop->coins);
    EXPECT_FALSE(bare->output->softCurrencyShop->avatars);
    EXPECT_TRUE(bare->output->hardCurrencyShop->stickers->empty());
}

TEST_F(ShopServiceTest, TheStoredCopyIsOneRowAndServesAfterARestartWhenTheFetchFails) {
    Serve(LoopbackReply::Envelope(0, "", Catalogue));
    GetAll();
    ASSERT_EQ(Stored().size(), 1u);
    // A second successful fetch must overwrite this row, so its id has to stay the same.
    const auto id = Stored()[0].entityId;
    GetAll();
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].entityId, id);
    const std::optional<Shop> fetched = shop->shop();

    struct Case {
        const char* name;
        LoopbackReply reply;
        bool unreachable;
    };
    const Case failures[] = {
        {"refused", LoopbackReply::Envelope(14, "no", Catalogue), false},
        {"server error", LoopbackReply::Status(500), false},
        {"dropped", LoopbackReply::Close(), false},
        {"unreachable", LoopbackReply::Envelope(0, "", Catalogue), true},
        // A success without a catalogue cannot replace the stored one.
        {"success without payload", LoopbackReply::Envelope(0, ""), false},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        Restart();
        // A restart leaves nothing in memory, and the stored copy is not loaded until GetAll is
        // called. Whatever `shop()` holds after the failed fetch has therefore come from the row.
        EXPECT_FALSE(shop->shop());
        Serve(c.reply);
        if (c.unreachable) Application::SetInternetReachability(NetworkReachability::NotReachable);
        auto r = GetAll();
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        ASSERT_TRUE(r.has_value());
        // Falling back to the stored copy does not hide the failure: the answer still says when
        // the network was unreachable.
        EXPECT_EQ(r->isInternetNotReachable, c.unreachable);
        EXPECT_EQ(shop->shop(), fetched);
        ASSERT_EQ(Stored().size(), 1u);
        EXPECT_EQ(Stored()[0].shop, fetched);
    }

    // Nothing stored and a failed fetch: the catalogue in memory stays as it was.
    shop->ClearCache();
    EXPECT_TRUE(Stored().empty());
    // ClearCache deletes the row only; the catalogue in memory stays usable.
    EXPECT_EQ(shop->shop(), fetched);
    Serve(LoopbackReply::Status(500));
    auto r = GetAll();
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->isSucceeded);
    EXPECT_EQ(shop->shop(), fetched);
    Restart();
    GetAll();
    // The route still answers 500 and no row is left, so there is nothing to fall back on.
    EXPECT_FALSE(shop->shop());
}

// Prices come from what the client already knows: the catalogue for an avatar, the game data for a
// rename. The reply carries no amounts and only decides whether the debit happens.
TEST_F(ShopServiceTest, PurchasesDebitTheKnownPriceOnlyAfterASuccessfulReply) {
    Serve(LoopbackReply::Envelope(0, "", Catalogue));
    GetAll();
    struct Case {
        const char* name;
        const char* inventory;  // before
        std::int32_t coins;
        bool avatar;  // else a rename
        std::int32_t item;
        LoopbackReply reply;
        std::int32_t coinsAfter;
        const char* inventoryAfter;
        std::int32_t renamesAdded;
    };
    // Item 5 takes 500 to 380 and appends "-2010"; item 6 takes 500 to 460 and starts an empty
    // inventory as "3004", without a leading dash. Item 77 is not in the catalogue, so even a
    // success changes neither coins nor inventory. A rename takes 900 to 700 and adds one.
    const Case cases[] = {
        {"avatar", "1003-2005", 500, true, 5, LoopbackReply::Envelope(0, ""), 380, "1003-2005-2010", 0},
        {"avatar into an empty inventory", "", 500, true, 6, LoopbackReply::Envelope(0, ""), 460, "3004", 0},
        {"avatar refused", "1003-2005", 500, true, 5, LoopbackReply::Envelope(14, "no"), 500, "1003-2005", 0},
        {"avatar the catalogue lacks", "1003", 500, true, 77, LoopbackReply::Envelope(0, ""), 500, "1003", 0},
        {"rename", "1003", 900, false, 0, LoopbackReply::Envelope(0, ""), 700, "1003", 1},
        {"rename refused", "1003", 900, false, 0, LoopbackReply::Status(500), 900, "1003", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* a = account->data();
        a->coins(c.coins);
        a->inventoryOfAvatarPartIds(std::string(c.inventory));
        // The rename count is not reset between cases, so each one compares with its own starting
        // value.
        const std::int32_t renames = a->renameAbilityCount();
        const char* path = c.avatar ? "Shops/BuyAvatar" : "Shops/BuyRenameAbility";
        server.Route("POST", ApiPath(path), c.reply);
        auto r = Run<ServiceResponse<>>(
            [&](auto cb) { return c.avatar ? shop->BuyAvatar(c.item, cb) : shop->BuyRenameAbility(cb); });
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(a->coins(), c.coinsAfter);
        EXPECT_EQ(a->inventoryOfAvatarPartIds(), std::optional<std::string>(c.inventoryAfter));
        EXPECT_EQ(a->renameAbilityCount(), renames + c.renamesAdded);
        // The item id is sent as given, including 77: a missing catalogue entry does not hold the
        // purchase back.
        if (c.avatar) { EXPECT_EQ(server.LastRequest()->body, R"({"shopItemId":)" + std::to_string(c.item) + "}"); }
    }

    Application::SetInternetReachability(NetworkReachability::NotReachable);
    const std::size_t sent = server.RequestCount();
    auto offline = Run<ServiceResponse<>>([&](auto cb) { return shop->BuyRenameAbility(cb); });
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(offline && offline->isInternetNotReachable);
    // Still the 900 that the refused rename left behind.
    EXPECT_EQ(account->data()->coins(), 900);
    EXPECT_EQ(server.RequestCount(), sent);
}

// By the time the caller's callback or the preprocessor runs, the balance is already the new one,
// so code there can read the coins directly.
TEST_F(ShopServiceTest, TheDebitComesBeforeThePreprocessorAndTheCallback) {
    Serve(LoopbackReply::Envelope(0, "", Catalogue));
    GetAll();
    account->data()->coins(500);
    auto sub = account->data()->coinsChanged.Subscribe([&](std::int32_t, std::int32_t) { order.push_back("coins"); });
    // Drops whatever the catalogue fetch and the set-up recorded, so that only the purchase is
    // compared.
    order.clear();
    server.Route("POST", ApiPath("Shops/BuyAvatar"), LoopbackReply::Envelope(0, ""));
    std::optional<ServiceResponse<>> r;
    runner.Start(shop->BuyAvatar(5, [&](const ServiceResponse<>& x) {
        order.push_back("callback");
        r = x;
    }));
    ASSERT_TRUE(Await([&] { return r.has_value(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"coins", "preprocessor", "callback"}));
}

TEST_F(ShopServiceTest, UpdateCacheWritesTheCatalogueOverTheStoredCopyOnly) {
    // With no catalogue fetched and no row stored, there is nothing to write and no row may
    // appear.
    shop->UpdateCache();
    EXPECT_TRUE(Stored().empty());
    Serve(LoopbackReply::Envelope(0, "", Catalogue));
    GetAll();
    Serve(LoopbackReply::Envelope(0, "", "{}"));
    GetAll();
    // Blanks the stored copy behind the service's back. Only then does the equality at the end
    // prove that UpdateCache wrote the catalogue from memory into the existing row.
    ShopCache row = Stored()[0];
    row.shop.reset();
    ASSERT_TRUE(storage->repository.Update(row).ok());
    shop->UpdateCache();
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].shop, shop->shop());
}
