#pragma once

// The avatar shop: the avatars the catalogue sells for coins, one tab per avatar
// category, each shown as worn, owned, for sale or locked (the player's level is
// below what it asks). A preview shows an avatar on the large view; choosing one
// for sale asks first and buys it (too few coins offer the coin shop instead),
// choosing an owned one wears it.
//
//   avatarShop->Open(gameMenu);
//
// Every opening and tab change builds the list again from the catalogue and the
// account. Server failures offer retry or quit. Main thread only.

#include <functional>
#include <optional>
#include <vector>

#include "Core/Dialogs/DialogBox.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Page/Page.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Template.h"
#include "Presentation/Avatars/AvatarDescriptor.h"
#include "Presentation/Widgets/RowListController.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Core::Views::Tabs {
class TabContainer;
}
namespace Palquin::Services {
class IAccountService;
class IShopService;
class IStartupService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}
namespace Palquin::Presentation::Avatars {
class AvatarService;
class UserAvatarView;
}  // namespace Palquin::Presentation::Avatars

namespace Palquin::Presentation::HomePage::Home::AvatarShop {

struct AvatarModel {
    std::optional<std::int32_t> arrangement;
    std::int32_t avatarPartId = 0;
    std::int32_t cost = 0;
    std::optional<float> discountPercent;
    std::optional<std::int32_t> groupId;
    std::int32_t id = 0;
    bool oneTimeOffer = false;
    std::int32_t requiredLevel = 0;
    Avatars::ShopAvatarType type = Avatars::ShopAvatarType::SoftCurrency;
};

struct AvatarShopModel : AvatarModel {
    Avatars::AvatarPartType avatarType = Avatars::AvatarPartType::Avatar;
    bool isLocked = false, isBought = false, isSet = false, isSelect = false;
    int index = 0;
};

// One avatar of a row.
class ShopAvatarItemView : public Platform::Engine::Component {
public:
    Avatars::UserAvatarView* Avatar = nullptr;
    std::optional<AvatarShopModel> Details;
    Platform::UI::Image* Frame = nullptr;
    Platform::Engine::GameObject* CoinObject = nullptr;
    Platform::Engine::GameObject* Lock = nullptr;
    Platform::UI::Text* LockText = nullptr;
    Platform::UI::Button* PreviewButton = nullptr;
    Platform::UI::Button* SelectButton = nullptr;
    Platform::UI::Text* TextSelected = nullptr;
    Platform::UI::Text* TextCoin = nullptr;
    std::function<void(const AvatarShopModel&)> PreviewOnClick, SelectOnClick;
    int lockAnimations = 0;  // the lock's shake, counted while no animation is packaged

    void InjectServices(Avatars::AvatarService& avatarService);
    void Set(const std::optional<AvatarShopModel>& model);
    void PlayLockAnimation() { ++lockAnimations; }

private:
    Avatars::AvatarService* avatarService_ = nullptr;
    Platform::Engine::Subscription preview_, select_;
};

// One row of avatars.
class AvatarShopCellView : public Platform::UI::ScrollerCellView {
public:
    std::vector<ShopAvatarItemView*> rowCellViews;
    std::function<void(const AvatarShopModel&)> previewOnClick, selectOnClick;

    // The injector of the row's avatar items, which it injects once, on its first call.
    using Parts = Platform::DI::PartInjector<ShopAvatarItemView>;
    void Inject(const Parts& container);
    void SetData(const std::vector<AvatarShopModel>& list, int startingIndex);

    static Platform::UI::Template MakeTemplate(int perRow);

private:
    bool injected_ = false;
};

class AvatarShopScrollController : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    Platform::UI::Template cellViewTemplate;
    int numberOfCellsPerRow = 3;
    Platform::UI::Scroller* scroller = nullptr;
    std::vector<AvatarShopModel> data;
    std::vector<Platform::Engine::Weak<AvatarShopCellView>> CellViews;
    std::function<void(const AvatarShopModel&)> previewOnClick, selectOnClick;

    void InjectServices(Platform::DI::DiContainer& container) { container_ = AvatarShopCellView::Parts(container); }
    void SetData(std::vector<AvatarShopModel> list);
    // The shown item view of the model at that index; null when none shows it.
    ShopAvatarItemView* FindItemView(int index) const;

    int GetNumberOfCells(Platform::UI::Scroller&) override;
    float GetCellViewSize(Platform::UI::Scroller&, int) override { return 308; }
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& list, int row, int) override;

    static AvatarShopScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    AvatarShopCellView::Parts container_;
};

class AvatarDialogBox;

class AvatarShopUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(AvatarShopUI)
    Core::Views::Tabs::TabContainer* tabContainer = nullptr;
    Avatars::UserAvatarView* defaultAvatar = nullptr;
    std::vector<AvatarModel> avatarModels;
    AvatarShopScrollController* scrollController = nullptr;

    void InjectServices(Services::IShopService& shopService, Services::IAccountService& accountService,
                        Services::IStartupService& startupService, Avatars::AvatarService& avatarService,
                        ServiceRunners::ServiceRunner& serviceRunner, Applications::IApplicationService& applicationService,
                        Platform::DI::DiContainer& container, Avatars::AvatarDescriptor& avatarDescriptor);

    void OnOpen(bool initial) override;
    Avatars::UserAvatarView* GetDefaultAvatar() const { return defaultAvatar; }
    void BuildList(int category);
    void Preview(const AvatarShopModel& model);
    void Select(const AvatarShopModel& model);

    static AvatarShopUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void OnClose() override;

private:
    void Decide(const AvatarShopModel& model);
    void Buy(std::int32_t shopItemId, std::int32_t partId, int index);
    void Wear(std::int32_t partId, int index);
    void ReadAccount();
    void ShowWorn();

    Services::IShopService* shopService_ = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Avatars::AvatarService* avatarService_ = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Platform::DI::PartInjector<AvatarDialogBox> parts_;  // the dialogs it opens
    Avatars::AvatarDescriptor* avatarDescriptor_ = nullptr;
    std::vector<std::int32_t> worn_, owned_;
    Platform::Engine::Subscription tabSelect_;
};

// Asks before an avatar is bought: its picture, its price, buy or cancel.
class AvatarDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "AvatarDialogBox";

    Avatars::UserAvatarView* avatar = nullptr;
    Platform::UI::Button* buyButton = nullptr;
    Platform::UI::Button* cancellButton = nullptr;
    Platform::UI::Text* costText = nullptr;

    void InjectServices(Avatars::AvatarService& avatarService);
    AvatarDialogBox* Open(const std::string& title, const std::string& message, std::int32_t avatarPartId,
                          std::int32_t cost, std::function<void()> onBuyClick);
    using DialogBox::Open;

    static void Register(Core::Dialogs::DialogBoxManager& manager);

private:
    Platform::Engine::Subscription buy_, cancel_;
};

}  // namespace Palquin::Presentation::HomePage::Home::AvatarShop
