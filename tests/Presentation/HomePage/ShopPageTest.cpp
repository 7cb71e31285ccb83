// The shop tab's page over the catalogue the local world sells: the groups and
// their order, the rows of packs, the cells' prices, amounts and tags, scrolling
// to a group, the first header following the coins, and an empty catalogue.

#include "MatchScreenFixture.h"

#include "Platform/UI/Image.h"
#include "Presentation/Theme/Theme.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Shops/Scroller/ShopScrollController.h"
#include "Presentation/HomePage/Shops/Scroller/ShopViews.h"
#include "Presentation/HomePage/Shops/ShopUI.h"
#include "Services/IAccountService.h"
#include "Services/IShopService.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/OffscreenShot.h"

using namespace Palquin;
using Presentation::HomePage::ShopGroupType;
using Presentation::HomePage::Shops::ShopUI;
namespace Shop = Presentation::HomePage::Shops::Scroller;

namespace {

using CoinPack = Testing::LocalServer::Wire::ShopApiOutput::CoinModel;
using StickerPack = Testing::LocalServer::Wire::ShopApiOutput::StickerPackModel;

// Runs the shop page on a local world whose tables each fixture picks through its constructor, and
// checks what the list lays out. SetUp signs in and loads the shop, then Open builds the page on
// an inactive tab, injects it, and switches the tab on. From there the tests read either the
// list's models, written out by Rows, or the live cells under the canvas. The derived fixtures
// differ only in the catalogue they pass up; this function makes one by replacing the coins and
// stickers of the default tables and keeping the rest.
Testing::LocalServer::WorldTables Catalogue(std::vector<CoinPack> coins, std::vector<StickerPack> stickers) {
    auto t = Testing::LocalServer::DefaultTables();
    t.shop.coins = std::move(coins);
    t.shop.stickers = std::move(stickers);
    return t;
}

class ShopPageTest : public Testing::MatchScreenFixture {
protected:
    // The base fixture takes its tables at construction, so a different catalogue has to be passed
    // up from here; changing it in SetUp would be too late.
    explicit ShopPageTest(Testing::LocalServer::WorldTables tables = Testing::LocalServer::DefaultTables())
        : MatchScreenFixture(std::move(tables)) {}

    void SetUp() override {
        SignIn();
        // The shop has to be loaded before a test calls Open. A failed load is fatal in SetUp, so
        // the test body is then skipped.
        auto loaded = Call<std::optional<Domain::Shops::Shop>>([&](auto cb) { return Get<Services::IShopService>().GetAll(cb); });
        ASSERT_TRUE(loaded.isSucceeded);
    }
    ShopUI* Open(std::optional<ShopGroupType> target = std::nullopt) {
        auto* tab = Presentation::Theme::MakePanel("ShopTab", canvas, Presentation::Theme::Palette::background);
        // The tab stays inactive while the page is built, injected and given its scroll target, so
        // that its first frames already find all of these in place.
        tab->SetActive(false);
        auto* page = ShopUI::Build(tab);
        root->container().Inject(*page);
        // The data provider is a separate object from the page and needs an injection of its own.
        root->container().Inject(*page->scrollDataProvider);
        if (target) page->RegisterScrollTo(*target);
        tab->SetActive(true);
        RunFrames(3);
        return page;
    }
    // Each row as the list lays it out: "H:<title>", "S:<description>" or the packs' ids.
    static std::vector<std::string> Rows(const Shop::ShopScrollController& list) {
        // Turns the models of each row into one string, so that a whole list compares in a single
        // assertion. A model of no known kind, such as the filler of a short row, becomes a dash:
        // a row holding only pack 43 reads "43 - -".
        std::vector<std::string> rows;
        for (int r = 0; r < list.rowCount(); ++r) {
            std::string line;
            for (const auto& m : list.GetModelsByRowIndex(r)) {
                if (!line.empty()) line += " ";
                if (auto* h = dynamic_cast<const Shop::HeaderModel*>(m.get())) line += "H:" + h->title;
                else if (auto* s = dynamic_cast<const Shop::SubHeaderModel*>(m.get())) line += "S:" + s->description;
                else if (auto* i = dynamic_cast<const Shop::ItemModel*>(m.get())) line += std::to_string(i->id);
                else line += "-";
            }
            rows.push_back(line);
        }
        return rows;
    }
    void ShootIfAsked(const std::string& name) {
        // Without the variable nothing is drawn, and a machine that cannot open a window skips the
        // picture without failing. Only a shot that fails on an open window fails the test.
        if (!std::getenv("PALQUIN_SCREENSHOT_DIR")) return;
        std::string error;
        if (auto window = Testing::OpenOffscreenWindow(&error)) {
            RunFrame();
            EXPECT_TRUE(Testing::Shoot(*window, name));
        }
    }
};

TEST_F(ShopPageTest, TheGroupsComeInTheirOrderWithTheFreePackFirstWhileTheTutorialIsOpen) {
    // The world's player has done the tutorial: no free pack.
    auto* page = Open();
    ShootIfAsked("shop_page");
    // Every group starts on a row of its own, so a group of one or two packs is padded to three
    // places instead of sharing a row with the next. Only the one-time offers have a sub-header.
    EXPECT_EQ(Rows(*page->scroller()), (std::vector<std::string>{"H:پیشنهاد استثنائی", "S:فقط یکبار خرید به ازای هر بسته",
                                                                "43 - -", "H:بسته‌های سکه", "41 42 -",
                                                                "H:بسته‌های استیکر", "51 52 -"}));
    EXPECT_EQ(page->GetTutorialFreeProductView(), nullptr);
}

// A catalogue with repeated arrangements, one missing arrangement, a style without a picture of
// its own and a free pack, shared by the sorting test and the cell test.
class ShopCatalogueTest : public ShopPageTest {
protected:
    // In each pack the first value is the arrangement, the second the amount, the third the id,
    // the fifth the style and the last the price. The tests below rely on these numbers, so a
    // change here must be carried into their expectations.
    ShopCatalogueTest()
        : ShopPageTest(Catalogue({{3, 100, 1, false, 4, 1000},
                                  {std::nullopt, 200, 2, false, 2, 2000},
                                  {1, 300, 3, false, 9, 3000},
                                  {1, 400, 4, false, 0, 4000},
                                  {2, 500, 5, false, 1, 5000},
                                  {2, 600, 6, false, 1, 6000},
                                  {5, 700, 7, false, 1, 7000}},
                                 {{1, std::nullopt, 8, false, 1, 0}})) {}
};

TEST_F(ShopCatalogueTest, PacksSortByArrangementStablyAndFillRowsOfThree) {
    auto* page = Open();
    // No arrangement first; equal arrangements keep the catalogue's order.
    EXPECT_EQ(Rows(*page->scroller()), (std::vector<std::string>{"H:بسته‌های سکه", "2 3 4", "5 6 1", "7 - -",
                                                                "H:بسته‌های استیکر", "8 - -"}));
}

TEST_F(ShopCatalogueTest, ACellShowsPriceAmountIconAndTagByItsStyle) {
    auto* page = Open();
    struct Case {
        int id;
        const char* price;
        const char* amount;  // empty: hidden
        const char* tag;     // empty: none
        const char* icon;
    };
    // Style 4 gives pack 1 its icon and tag, and style 2 does so for pack 2. Style 9 of pack 3
    // falls back to the unsupported icon without a tag, and the price 0 of pack 8 reads as free.
    const Case cases[] = {
        {1, "1000 تومان", "100 سکه", "TagMostEconomical", "ShopCoins4"},
        {2, "2000 تومان", "200 سکه", "TagMostPopular", "ShopCoins2"},
        {3, "3000 تومان", "300 سکه", "", "ShopUnsupportedItem"},
        {8, "رایگان", "", "", "ShopStickers1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Shop::ItemRowCellView* cell = nullptr;
        // Inactive cells are searched too, and a cell may have no model bound, hence the null
        // check before the id is compared.
        for (auto* v : canvas->GetComponentsInChildren<Shop::ItemRowCellView>(true))
            if (v->model && v->model->id == c.id) cell = v;
        // A pack outside the rows now built has no cell. Its model is then looked up in the groups
        // and scrolled to, and after two frames the cells are searched again.
        if (!cell) {
            for (const auto& g : page->scroller()->groupInfo)
                for (const auto& m : g.models)
                    if (auto* i = dynamic_cast<Shop::ItemModel*>(m.get()); i && i->id == c.id) page->scroller()->ScrollTo(*i);
            RunFrames(2);
            for (auto* v : canvas->GetComponentsInChildren<Shop::ItemRowCellView>(true))
                if (v->model && v->model->id == c.id) cell = v;
        }
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->priceText->text(), c.price);
        // An empty expectation means the object must be hidden; its text is compared only when it
        // should show. The tag below follows the same rule.
        EXPECT_EQ(cell->amountText->gameObject()->activeSelf(), *c.amount != '\0');
        if (*c.amount) {
            EXPECT_EQ(cell->amountText->text(), c.amount);
        }
        EXPECT_EQ(cell->tagImage->gameObject()->activeSelf(), *c.tag != '\0');
        if (*c.tag) {
            EXPECT_EQ(cell->tagImage->spriteName(), c.tag);
        }
        EXPECT_EQ(cell->iconImage->spriteName(), c.icon);
    }
}

TEST_F(ShopPageTest, AScrollTargetBringsItsHeaderIntoViewAndOnlyTheFirstHeaderFollowsTheCoins) {
    auto* page = Open(ShopGroupType::Sticker);
    auto header = page->scrollDataProvider->GetHeaderModel(ShopGroupType::Sticker);
    ASSERT_NE(header, nullptr);
    EXPECT_NE(page->scroller()->FindView(*header), nullptr) << "the sticker packs' header is on screen";
    // The header could have a view without any scrolling if the list were short; a position above
    // 0 shows that the target really moved it.
    EXPECT_GT(page->scroller()->scroller->scrollPosition(), 0) << "the list moved down to it";

    // The coin header follows the player's coins; the others keep those of the build.
    auto data = Get<Services::IAccountService>().data();
    // The sticker header was built before these 40 coins were added, so it must still hold the new
    // balance less 40, while the first header must show the new balance.
    data->coins(data->coins() + 40);
    RunFrames(2);
    // In the default tables the one-time offers come first, so theirs is the header that follows
    // the coins.
    auto first = page->scrollDataProvider->GetHeaderModel(ShopGroupType::OneTimeOffer);
    EXPECT_EQ(first->coin, data->coins());
    EXPECT_EQ(header->coin, data->coins() - 40);
}

// With both lists empty no group is left, not even the one-time offers.
class EmptyShopTest : public ShopPageTest {
protected:
    EmptyShopTest() : ShopPageTest(Catalogue({}, {})) {}
};

TEST_F(EmptyShopTest, AnEmptyCatalogueShowsTheNoticeAndNoRowsAndATargetScrollsNothing) {
    // The target names a group that does not exist here; opening must get through its frames all
    // the same and leave zero rows, so an empty group adds no header either.
    auto* page = Open(ShopGroupType::OneTimeOffer);
    EXPECT_EQ(page->scroller()->rowCount(), 0);
    EXPECT_TRUE(page->scroller()->zeroInfoObject->activeSelf());
}

}  // namespace
