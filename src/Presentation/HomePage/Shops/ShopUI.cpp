#include "Presentation/HomePage/Shops/ShopUI.h"

#include <algorithm>

#include "Core/Logs/LoggerWrapper.h"
#include "Core/Page/PageStack.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Shops/Scroller/ShopScrollController.h"
#include "Presentation/HomePage/Shops/Scroller/ShopViews.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IShopService.h"
#include "Services/IStartupService.h"
#include "Services/ITutorialService.h"

namespace Palquin::Presentation::HomePage::Shops {

using namespace Scroller;
using Services::Infrastructure::ServiceResponse;

namespace {

constexpr const char* logPrefix = "ShopUI";

// Ascending by arrangement, stable; entries without one first.
template <class T>
void SortByArrangement(std::vector<T>& items) {
    // Two entries without an arrangement compare as equal, which a sort requires and which keeps
    // their given order. Arrangements 3, none, 1, none come out as none, none, 1, 3.
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) {
        if (!a.arrangement) return b.arrangement.has_value();
        if (!b.arrangement) return false;
        return *a.arrangement < *b.arrangement;
    });
}

using Coin = Domain::Shops::Shop::HardCurrencyShopModel::CoinModel;
using StickerPack = Domain::Shops::Shop::HardCurrencyShopModel::StickerPackModel;

// The group is passed in because the same kind of pack can stand among the offers or in its own
// group.
std::shared_ptr<ItemModel> ItemOf(const Coin& c, ShopGroupType group) {
    auto m = std::make_shared<ItemModel>();
    m->id = c.id;
    m->amount = c.amount;
    m->price = c.price;
    m->iconId = c.pictureId;
    m->itemType = ShopItemType::Coins;
    m->groupType = group;
    return m;
}

std::shared_ptr<ItemModel> ItemOf(const StickerPack& s, ShopGroupType group) {
    auto m = std::make_shared<ItemModel>();
    m->id = s.id;
    m->amount = 0;
    m->price = s.price;
    // The pack id doubles as the icon id, so an id beyond the style's icons shows the
    // unsupported-item picture.
    m->iconId = s.packId;
    m->itemType = ShopItemType::Sticker;
    m->groupType = group;
    return m;
}

}  // namespace

// ---- the data

void ShopScrollDataProvider::InjectServices(Services::IShopService& shopService,
                                            Services::IStartupService& startupService,
                                            Services::IAccountService& accountService,
                                            Services::ITutorialService& tutorialService) {
    shopService_ = &shopService;
    _startupService = &startupService;
    _accountService = &accountService;
    _tutorialService = &tutorialService;
}

std::int32_t ShopScrollDataProvider::Coins() const {
    auto data = _accountService ? _accountService->data() : nullptr;
    // Counts as 0 until the account's data is there.
    return data ? data->coins() : 0;
}

std::vector<ShopScrollGroupInfo> ShopScrollDataProvider::CreateDataModels() {
    _headerModels.clear();
    headersInOrder_.clear();
    freeTutorialFreeProductItemModel.reset();
    std::vector<ShopScrollGroupInfo> groups;
    const int perRow = scroller ? scroller->numberOfCellsPerRow : 3;
    std::vector<Coin> coins;
    std::vector<StickerPack> stickers;
    if (shopService_ && shopService_->shop() && shopService_->shop()->hardCurrencyShop) {
        const auto& hard = *shopService_->shop()->hardCurrencyShop;
        coins = hard.coins.value_or(std::vector<Coin>{});
        stickers = hard.stickers.value_or(std::vector<StickerPack>{});
    }
    auto header = [&](ShopGroupType group, const char* title) {
        auto h = std::make_shared<HeaderModel>();
        h->groupType = group;
        h->title = title;
        h->coin = Coins();
        _headerModels[group] = h;
        headersInOrder_.push_back(h);
        groups.emplace_back(std::vector<ModelPtr>{h}, perRow);
    };

    std::vector<Coin> offerCoins, plainCoins;
    for (const auto& c : coins) (c.oneTimeOffer ? offerCoins : plainCoins).push_back(c);
    std::vector<StickerPack> offerStickers, plainStickers;
    for (const auto& s : stickers) (s.oneTimeOffer ? offerStickers : plainStickers).push_back(s);
    // The first-run tutorial's free pack stands among the offers until the tutorial is done.
    if (_tutorialService && !_tutorialService->isTutorialCompleted()) {
        Coin free;
        free.id = TUTORIAL_FREE_PRODUCT_ID;
        const auto& data = _startupService ? _startupService->gameData() : nullptr;
        free.amount = data ? data->settings.completingTutorialCoinsReward : 0;
        free.price = 0;
        free.pictureId = 0;
        free.oneTimeOffer = true;
        free.arrangement = -1;
        offerCoins.push_back(free);
    }
    if (!offerCoins.empty() || !offerStickers.empty()) {
        header(ShopGroupType::OneTimeOffer, Texts::Strings::OneTimeOfferTitle);
        auto sub = std::make_shared<SubHeaderModel>();
        sub->description = Texts::Strings::OneTimeOfferDescription;
        sub->groupType = ShopGroupType::OneTimeOffer;
        groups.emplace_back(std::vector<ModelPtr>{sub}, perRow);
        SortByArrangement(offerCoins);
        SortByArrangement(offerStickers);
        std::vector<ModelPtr> items;
        for (const auto& c : offerCoins) {
            auto item = ItemOf(c, ShopGroupType::OneTimeOffer);
            if (item->id == TUTORIAL_FREE_PRODUCT_ID) freeTutorialFreeProductItemModel = item;
            items.push_back(item);
        }
        for (const auto& s : offerStickers) items.push_back(ItemOf(s, ShopGroupType::OneTimeOffer));
        groups.emplace_back(std::move(items), ModelType::Item, perRow);
    }
    if (!plainCoins.empty()) {
        header(ShopGroupType::Coin, Texts::Strings::CoinPacksTitle);
        SortByArrangement(plainCoins);
        std::vector<ModelPtr> items;
        for (const auto& c : plainCoins) items.push_back(ItemOf(c, ShopGroupType::Coin));
        groups.emplace_back(std::move(items), ModelType::Item, perRow);
    }
    if (!plainStickers.empty()) {
        header(ShopGroupType::Sticker, Texts::Strings::StickerPacksTitle);
        SortByArrangement(plainStickers);
        std::vector<ModelPtr> items;
        for (const auto& s : plainStickers) items.push_back(ItemOf(s, ShopGroupType::Sticker));
        groups.emplace_back(std::move(items), ModelType::Item, perRow);
    }
    return groups;
}

void ShopScrollDataProvider::Rebuild(bool resetScrollPosition) {
    // The entries are made and handed over in one step, so the remembered headers are those the
    // list holds.
    if (scroller) scroller->ReloadData(CreateDataModels(), resetScrollPosition);
}

std::shared_ptr<HeaderModel> ShopScrollDataProvider::GetHeaderModel(ShopGroupType group) const {
    auto it = _headerModels.find(group);
    // Null when the last build had no packs for the group.
    return it == _headerModels.end() ? nullptr : it->second;
}

void ShopScrollDataProvider::UpdateHeaderView() {
    // Only the first header follows the coins; the others keep those of the last build.
    if (!headersInOrder_.empty()) headersInOrder_.front()->coin = Coins();
}

void ShopScrollDataProvider::Refresh() {
    // The new count has to be in the entry before the redraw, because the cells read it from
    // there.
    UpdateHeaderView();
    if (scroller) scroller->Refresh();
}

void ShopScrollDataProvider::BindChangeCoinEvent() {
    // Repeated calls do not subscribe twice. If the account has no data yet nothing is bound, and
    // a later call can still do it.
    if (coinsChanged_.IsActive()) return;
    auto data = _accountService ? _accountService->data() : nullptr;
    if (!data) return;
    // A redraw is enough here: rows and scroll position stay as they are.
    coinsChanged_ = data->coinsChanged.Subscribe([this](std::int32_t, std::int32_t) { Refresh(); });
}

// ---- the page

void ShopUI::DeclareMessages(Platform::Engine::MessageTable& t) {
    Page::DeclareMessages(t);
    t.Add("PageNavigation_OnPageShowing", &ShopUI::PageNavigation_OnPageShowing);
    t.Add("PageNavigation_OnPageShowed", &ShopUI::PageNavigation_OnPageShowed);
    t.Add("PageNavigation_OnPageHide", &ShopUI::PageNavigation_OnPageHide);
}

void ShopUI::InjectServices(Services::IAccountService& accountService,
                            Applications::IApplicationService& applicationService,
                            ServiceRunners::ServiceRunner& serviceRunner) {
    _accountService = &accountService;
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
}

Scroller::ShopScrollController* ShopUI::scroller() const {
    return scrollDataProvider ? scrollDataProvider->scroller : nullptr;
}

void ShopUI::Awake() { Open(nullptr); }

// The rows are built here and not in Awake: Build sets scrollDataProvider only after adding the
// component, and Initialize does nothing without it.
void ShopUI::Start() { Initialize(); }

void ShopUI::Initialize() {
    if (!scrollDataProvider) return;
    if (auto* list = scroller()) list->onClick = [this](const ItemModel& item) { OnItemViewClick(item); };
    // Has to precede CommitScroll, which needs the header entries this creates, and viewsCreated_,
    // whose listeners may look for the cells.
    scrollDataProvider->Rebuild(true);
    built_ = true;
    CommitScroll();
    viewsCreated_.Raise();
    scrollDataProvider->BindChangeCoinEvent();
}

// Only notes the wish, and a later call replaces it. The scroll happens in the next CommitScroll,
// from Initialize or when the page is about to show.
void ShopUI::RegisterScrollTo(ShopGroupType group) { _scrollTargetGroup = group; }

void ShopUI::CommitScroll() {
    if (!_scrollTargetGroup || !scrollDataProvider) return;
    auto header = scrollDataProvider->GetHeaderModel(*_scrollTargetGroup);
    // Cleared before the header is checked, so a request for a group that is not in the shop is
    // dropped and does not fire after some later build.
    _scrollTargetGroup.reset();
    if (header && scroller()) scroller()->ScrollTo(*header);
}

void ShopUI::PageNavigation_OnPageShowing() {
    // Before the first build, or while the list is empty, the request is kept.
    if (built_ && scroller() && !scroller()->groupInfo.empty()) CommitScroll();
}

Platform::UI::Button* ShopUI::GetTutorialFreeProductView() {
    auto* list = scroller();
    const auto& free = scrollDataProvider ? scrollDataProvider->freeTutorialFreeProductItemModel : nullptr;
    // There is no free pack if the tutorial was already complete at the last build. The result is
    // also null while the pack's row is off screen.
    if (!list || !free) return nullptr;
    auto* cell = dynamic_cast<ItemRowCellView*>(list->FindView(*free));
    return cell ? cell->button : nullptr;
}

void ShopUI::OnItemViewClick(const ItemModel& item) {
    // Both type and id are compared, because sticker packs carry ids of their own that could equal
    // the free pack's.
    if (item.itemType == ShopItemType::Coins && item.id == ShopScrollDataProvider::TUTORIAL_FREE_PRODUCT_ID)
        BuyTutorialFreeProduct(item);
}

void ShopUI::BuyTutorialFreeProduct(const ItemModel& item) {
    if (!_serviceRunner || !_accountService) return;
    const auto amount = item.amount;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false, [this](auto callback) { return _accountService->CompleteTutorial(std::move(callback)); },
        [this, amount, item](const ServiceResponse<>& r) {
            // A handled response needs nothing more here, neither the reward nor the retry prompt.
            if (r.isHandled) return;
            if (r.isSucceeded) {
                if (auto data = _accountService->data()) data->coins(data->coins() + amount);
                // Once the tutorial counts as completed, the new groups no longer contain the free
                // pack. Passing false keeps the player's place in the list.
                if (scrollDataProvider) scrollDataProvider->Rebuild(false);
                return;
            }
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService,
                                              [this, item] { BuyTutorialFreeProduct(item); });
        });
}

void ShopUI::CloseQuery() {
    auto* s = stack();
    // The page closes itself only when nothing lies above it. Otherwise the topmost page is closed
    // and this one stays; the depth is tested first so that Peek is not called on an empty stack.
    if (!s || s->depth() == 0 || s->Peek() == this) {
        Page::CloseQuery();
        return;
    }
    s->Peek()->Close();
}

void ShopUI::OnClose() {
    Core::Logs::LoggerWrapper(logPrefix, false).i("Closing");
    Page::OnClose();
}

ShopUI* ShopUI::Build(Platform::Engine::GameObject* tabPage) {
    using namespace Theme;
    // The page sits on the tab's own panel, where the shell and the tab messages look for it.
    auto* root = Platform::Engine::GameObject::Create("ShopUI", tabPage);
    // Leaves room for the header above and the bottom bar below.
    PlaceBetween(*root, Styles::header.height, Size::bottomBarHeight);
    auto* list = ShopScrollController::Build(root);
    auto* provider = root->AddComponent<ShopScrollDataProvider>();
    provider->scroller = list;
    // Added last, when the list and its provider are already joined, so the page needs just the
    // provider to reach both.
    auto* page = tabPage->AddComponent<ShopUI>();
    page->scrollDataProvider = provider;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Shops
