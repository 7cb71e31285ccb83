#pragma once

// The shop tab: the money-priced part of the cached catalogue as a list of up
// to three groups (one-time offers, coin packs, sticker packs), each under a
// header with the player's coins. No real-money sale happens in this client,
// so tapping a pack has no effect; the one exception is the free coin pack of
// the first-run tutorial, whose tap finishes the tutorial and grants the
// coins. The home shell asks the page to scroll to a group before it shows the
// tab.
//
//   shop->RegisterScrollTo(ShopGroupType::Coin);   // applied at the first build or the next showing
//
// The list is built before the page's first frame and again only after the free
// pack was taken; between builds only the first header's coins change. Main
// thread only.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Page/Page.h"
#include "Platform/Engine/Event.h"
#include "Presentation/HomePage/HomePageParts.h"
#include "Presentation/HomePage/Shops/Scroller/ShopModels.h"
#include "Presentation/HomePage/TutorialPages.h"

namespace Palquin::Services {
class IAccountService;
class IShopService;
class IStartupService;
class ITutorialService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}

namespace Palquin::Presentation::HomePage::Shops {

namespace Scroller {
class ShopScrollController;
}

// Builds the list's groups from the cached catalogue and keeps the headers' coins.
class ShopScrollDataProvider : public Platform::Engine::Component {
public:
    static constexpr int TUTORIAL_FREE_PRODUCT_ID = -1;

    Scroller::ShopScrollController* scroller = nullptr;
    std::shared_ptr<Scroller::ItemModel> freeTutorialFreeProductItemModel;

    void InjectServices(Services::IShopService& shopService, Services::IStartupService& startupService,
                        Services::IAccountService& accountService, Services::ITutorialService& tutorialService);

    void Rebuild(bool resetScrollPosition);
    void Refresh();
    std::vector<Scroller::ShopScrollGroupInfo> CreateDataModels();
    // None when the current build has no header of that group.
    std::shared_ptr<Scroller::HeaderModel> GetHeaderModel(ShopGroupType group) const;
    void BindChangeCoinEvent();
    void UpdateHeaderView();

private:
    std::int32_t Coins() const;

    Services::IShopService* shopService_ = nullptr;
    Services::IStartupService* _startupService = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Services::ITutorialService* _tutorialService = nullptr;
    std::map<ShopGroupType, std::shared_ptr<Scroller::HeaderModel>> _headerModels;
    std::vector<std::shared_ptr<Scroller::HeaderModel>> headersInOrder_;
    Platform::Engine::Subscription coinsChanged_;
};

class ShopUI : public Core::Page::Page, public IShopUI, public HomePage::IShopTutorialPage {
public:
    PALQUIN_PAGE_NAME(ShopUI)
    ShopScrollDataProvider* scrollDataProvider = nullptr;

    void InjectServices(Services::IAccountService& accountService, Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner);

    Scroller::ShopScrollController* scroller() const;
    void RegisterScrollTo(ShopGroupType group) override;
    Platform::Engine::Event<>& onViewsCreated() override { return viewsCreated_; }
    // The free pack's button while its cell is on screen; null otherwise.
    Platform::UI::Button* GetTutorialFreeProductView() override;

    void Initialize();
    void CommitScroll();
    void OnItemViewClick(const Scroller::ItemModel& item);
    void BuyTutorialFreeProduct(const Scroller::ItemModel& item);

    void PageNavigation_OnPageShowing();
    void PageNavigation_OnPageShowed() {}
    void PageNavigation_OnPageHide() {}
    static void DeclareMessages(Platform::Engine::MessageTable& table);

    // The page filling the shop tab's panel.
    static ShopUI* Build(Platform::Engine::GameObject* tabPage);

protected:
    void Awake() override;
    void Start() override;
    void CloseQuery() override;
    void OnClose() override;

private:
    Services::IAccountService* _accountService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    std::optional<ShopGroupType> _scrollTargetGroup;
    Platform::Engine::Event<> viewsCreated_;
    bool built_ = false;
};

}  // namespace Palquin::Presentation::HomePage::Shops
