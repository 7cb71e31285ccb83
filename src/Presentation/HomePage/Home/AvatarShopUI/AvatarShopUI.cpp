#include "Presentation/HomePage/Home/AvatarShopUI/AvatarShopUI.h"

#include <algorithm>
#include <charconv>
#include <string>

#include <fmt/format.h>

#include "Core/Views/Tabs/TabContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserAvatarView.h"
#include "Presentation/HomePage/Dialogs/DialogFactory.h"
#include "Presentation/HomePage/Dialogs/RunOutOfCoinDialogBox.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/Theme/Sprites.h"
#include "Presentation/Widgets/PageFrame.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Widgets/TabStrip.h"
#include "Services/IAccountService.h"
#include "Services/IShopService.h"
#include "Services/IStartupService.h"

namespace Palquin::Presentation::HomePage::Home::AvatarShop {

using namespace Theme;
using Avatars::ShopAvatarType;
using Platform::Engine::GameObject;
using Services::Infrastructure::ServiceResponse;

namespace {

void Play(const char* sound) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play(sound);
}

// The part id of a catalogue item: one decimal number; anything else offers nothing.
std::optional<std::int32_t> PartOf(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::int32_t value = 0;
    const auto* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

bool Has(const std::vector<std::int32_t>& ids, std::int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

Avatars::UserAvatarView* MakeAvatar(GameObject* parent, const char* name, float size) {
    auto* holder = MakePanel(name, parent, Palette::secondary, size / 2);
    PlaceAt(*holder, {0, 0}, {size, size});
    auto* view = holder->AddComponent<Avatars::UserAvatarView>();
    view->Avatar = Sprites::MakePicture("Picture", holder, "Avatars/NotSupport");
    return view;
}

}  // namespace

// ---- one avatar

void ShopAvatarItemView::InjectServices(Avatars::AvatarService& avatarService) {
    avatarService_ = &avatarService;
    if (Avatar) Avatar->InjectServices(avatarService);
}

void ShopAvatarItemView::Set(const std::optional<AvatarShopModel>& model) {
    if (!model) {
        Details.reset();
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    Details = model;
    auto& d = *Details;
    if (Avatar && d.avatarType == Avatars::AvatarPartType::Avatar) Avatar->SetAvatar(d.avatarPartId);
    d.type = d.isSet ? ShopAvatarType::Set : d.isBought ? ShopAvatarType::Bought : d.type;
    auto frameOf = [this](ShopAvatarType type) {
        if (Frame && avatarService_) Frame->sprite = avatarService_->Frame(type);
    };
    frameOf(d.type);
    if (CoinObject) CoinObject->SetActive(false);
    std::optional<std::string> text;
    if (d.type == ShopAvatarType::SoftCurrency && d.cost != 0) {
        if (CoinObject) CoinObject->SetActive(true);
        if (TextCoin) {
            TextCoin->gameObject()->SetActive(true);
            TextCoin->SetText(std::to_string(d.cost));
        }
        if (TextSelected) TextSelected->gameObject()->SetActive(false);
    } else if (d.type == ShopAvatarType::SoftCurrency) {
        frameOf(ShopAvatarType::Bought);
        text = "انتخاب";
    } else if (d.type == ShopAvatarType::Bought) {
        text = "موجود";
    } else if (d.type == ShopAvatarType::Set) {
        text = "انتخاب شده";
    }
    if (text) {
        if (TextSelected) {
            TextSelected->gameObject()->SetActive(true);
            TextSelected->SetText(*text);
        }
        if (TextCoin) TextCoin->gameObject()->SetActive(false);
        if (CoinObject) CoinObject->SetActive(false);
    }
    if (Lock) Lock->SetActive(d.isLocked);
    if (d.isLocked) {
        frameOf(ShopAvatarType::Lock);
        if (LockText) LockText->SetText("سطح " + std::to_string(d.requiredLevel));
    }
    if (PreviewButton) {
        PreviewButton->onClick.Clear();
        preview_ = PreviewButton->onClick.AddListener([this] {
            if (Details && PreviewOnClick) PreviewOnClick(*Details);
        });
    }
    if (SelectButton) {
        SelectButton->onClick.Clear();
        select_ = SelectButton->onClick.AddListener([this] {
            if (Details && SelectOnClick) SelectOnClick(*Details);
        });
    }
}

// ---- a row

void AvatarShopCellView::Inject(const Parts& container) {
    if (injected_) return;
    injected_ = true;
    for (auto* item : rowCellViews)
        if (item) container.Inject(*item);
}

void AvatarShopCellView::SetData(const std::vector<AvatarShopModel>& list, int startingIndex) {
    for (std::size_t i = 0; i < rowCellViews.size(); ++i) {
        auto* item = rowCellViews[i];
        if (!item) continue;
        const std::size_t at = static_cast<std::size_t>(startingIndex) + i;
        if (at >= list.size()) {
            item->Set(std::nullopt);
            continue;
        }
        item->PreviewOnClick = previewOnClick;
        item->SelectOnClick = selectOnClick;
        item->Set(list[at]);
    }
}

Platform::UI::Template AvatarShopCellView::MakeTemplate(int perRow) {
    return Platform::UI::Template("AvatarShopCellView", [perRow](GameObject* parent) {
        constexpr float height = 308;
        auto* root = GameObject::Create("AvatarShopCellView", parent, /*active=*/false);
        root->rectTransform().sizeDelta = {Size::designWidth, height};
        auto* row = root->AddComponent<AvatarShopCellView>();
        const int n = perRow > 0 ? perRow : 1;
        const float width = (Size::designWidth - 2 * Spacing::page) / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            auto* slot = MakeCard("Item" + std::to_string(i), root);
            PlaceAt(*slot, {Size::designWidth / 2 - Spacing::page - width * (static_cast<float>(i) + 0.5f), 0},
                    {width - Spacing::small, height - Spacing::small});
            auto* item = slot->AddComponent<ShopAvatarItemView>();
            item->Frame = slot->GetComponent<Platform::UI::Image>();
            auto* picture = GameObject::Create("Picture", slot);
            PlaceAt(*picture, {0, 40}, {170, 170});
            item->Avatar = MakeAvatar(picture, "Avatar", 170);
            item->PreviewButton = item->Avatar->gameObject()->AddComponent<Platform::UI::Button>();
            item->PreviewButton->SetTargetGraphic(item->Avatar->Avatar);
            const ButtonStyle choose{Palette::primary, Palette::onPrimary, FontSize::caption, width - 60, 70, Radius::pill};
            auto* selectPlace = GameObject::Create("SelectPlace", slot);
            PlaceAt(*selectPlace, {0, -100}, {choose.width, choose.height});
            item->SelectButton = MakeButton("Select", selectPlace, "", choose);
            item->TextSelected = MakeLabel("Label", item->SelectButton->gameObject(), "", choose.fontSize, choose.label,
                                           Platform::UI::TextAlignment::Center);
            item->CoinObject = Sprites::MakePicture("Coin", item->SelectButton->gameObject(), "Coin")->gameObject();
            PlaceAt(*item->CoinObject, {60, 0}, {40, 40});
            item->TextCoin = MakeLabel("Cost", item->SelectButton->gameObject(), "", FontSize::caption, Palette::onPrimary,
                                       Platform::UI::TextAlignment::Center);
            PlaceAt(*item->TextCoin->gameObject(), {-20, 0}, {140, 60});
            item->Lock = MakePanel("Lock", slot, Palette::dim, Radius::medium);
            Stretch(*item->Lock);
            item->Lock->GetComponent<Platform::UI::Image>()->raycastTarget = false;
            item->LockText = MakeLabel("Text", item->Lock, "", FontSize::body, Palette::onPrimary,
                                       Platform::UI::TextAlignment::Center);
            Stretch(*item->LockText->gameObject());
            item->LockText->raycastTarget = false;
            item->Lock->SetActive(false);
            row->rowCellViews.push_back(item);
        }
        root->SetActive(true);
        return root;
    });
}

// ---- the list

void AvatarShopScrollController::Start() {
    if (!scroller) scroller = GetComponent<Platform::UI::Scroller>();
    if (scroller) scroller->SetDelegate(this);
}

void AvatarShopScrollController::OnDestroy() {
    if (scroller && scroller->delegate() == this) scroller->SetDelegate(nullptr);
}

void AvatarShopScrollController::SetData(std::vector<AvatarShopModel> list) {
    data = std::move(list);
    CellViews.clear();
    if (!scroller) scroller = GetComponent<Platform::UI::Scroller>();
    if (!scroller) return;
    scroller->SetDelegate(this);
    scroller->ReloadData(0);
}

int AvatarShopScrollController::GetNumberOfCells(Platform::UI::Scroller&) {
    const int perRow = numberOfCellsPerRow > 0 ? numberOfCellsPerRow : 1;
    return (static_cast<int>(data.size()) + perRow - 1) / perRow;
}

Platform::UI::ScrollerCellView* AvatarShopScrollController::GetCellView(Platform::UI::Scroller& list, int row, int) {
    auto* cell = dynamic_cast<AvatarShopCellView*>(list.GetCellView(cellViewTemplate));
    if (!cell) return nullptr;
    if (container_) cell->Inject(container_);
    const int perRow = numberOfCellsPerRow > 0 ? numberOfCellsPerRow : 1;
    cell->gameObject()->SetName(fmt::format("Cell {0} to {1}", row * perRow, row * perRow + perRow - 1));
    cell->previewOnClick = previewOnClick;
    cell->selectOnClick = selectOnClick;
    cell->SetData(data, row * perRow);
    CellViews.emplace_back(cell);
    return cell;
}

ShopAvatarItemView* AvatarShopScrollController::FindItemView(int index) const {
    for (const auto& weak : CellViews)
        if (auto* cell = weak.Get())
            for (auto* item : cell->rowCellViews)
                if (item && item->Details && item->Details->index == index) return item;
    return nullptr;
}

AvatarShopScrollController* AvatarShopScrollController::Build(GameObject* parent) {
    auto* object = GameObject::Create("AvatarList", parent);
    Stretch(*object);
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Spacing::tiny;
    auto* controller = object->AddComponent<AvatarShopScrollController>();
    controller->scroller = list;
    controller->cellViewTemplate = AvatarShopCellView::MakeTemplate(controller->numberOfCellsPerRow);
    return controller;
}

// ---- the page

void AvatarShopUI::InjectServices(Services::IShopService& shopService, Services::IAccountService& accountService,
                                  Services::IStartupService& /*startupService*/, Avatars::AvatarService& avatarService,
                                  ServiceRunners::ServiceRunner& serviceRunner,
                                  Applications::IApplicationService& applicationService,
                                  Platform::DI::DiContainer& container, Avatars::AvatarDescriptor& avatarDescriptor) {
    shopService_ = &shopService;
    _accountService = &accountService;
    avatarService_ = &avatarService;
    _serviceRunner = &serviceRunner;
    _applicationService = &applicationService;
    parts_ = Platform::DI::PartInjector<AvatarDialogBox>(container);
    avatarDescriptor_ = &avatarDescriptor;
    if (defaultAvatar) defaultAvatar->InjectServices(avatarService);
    if (scrollController) container.Inject(*scrollController);
    ReadAccount();
}

void AvatarShopUI::ReadAccount() {
    auto data = _accountService ? _accountService->data() : nullptr;
    worn_ = data ? Avatars::AvatarService::GetAvatarPartIds(data->avatarPartIds()) : std::vector<std::int32_t>{};
    owned_ = data ? Avatars::AvatarService::GetAvatarPartIds(data->inventoryOfAvatarPartIds()) : std::vector<std::int32_t>{};
}

void AvatarShopUI::ShowWorn() {
    auto data = _accountService ? _accountService->data() : nullptr;
    if (defaultAvatar && data) defaultAvatar->Set(data->avatarPartIds());
}

void AvatarShopUI::Start() {
    if (tabContainer)
        tabSelect_ = tabContainer->onSelect.Subscribe([this](bool, bool) {
            if (tabContainer->selectedIndex() >= 0) BuildList(tabContainer->selectedIndex());
        });
}

void AvatarShopUI::OnOpen(bool initial) {
    gameObject()->SetActive(true);
    if (!initial) return;
    if (tabContainer && !tabContainer->initialized()) tabContainer->Initialize();
    ShowWorn();
    if (scrollController) {
        scrollController->previewOnClick = [this](const AvatarShopModel& m) { Preview(m); };
        scrollController->selectOnClick = [this](const AvatarShopModel& m) { Select(m); };
    }
    BuildList(tabContainer && tabContainer->selectedIndex() >= 0 ? tabContainer->selectedIndex() : 0);
}

void AvatarShopUI::OnClose() {
    gameObject()->SetActive(false);
    Page::OnClose();
}

void AvatarShopUI::BuildList(int category) {
    avatarModels.clear();
    const auto& shop = shopService_ ? shopService_->shop() : std::nullopt;
    if (shop && shop->softCurrencyShop && shop->softCurrencyShop->avatars && avatarDescriptor_) {
        for (const auto& item : *shop->softCurrencyShop->avatars) {
            const auto part = PartOf(item.avatar);
            if (!part) continue;
            const auto& table = avatarDescriptor_->Avatars;
            const auto entry = std::find_if(table.begin(), table.end(), [&](const auto& a) { return a.Id == *part; });
            if (entry == table.end() || static_cast<int>(entry->Category) != category) continue;
            AvatarModel m;
            m.id = item.id;
            m.avatarPartId = *part;
            m.cost = item.requiredCoins;
            m.requiredLevel = item.requiredLevel;
            m.arrangement = item.arrangement;
            m.type = ShopAvatarType::SoftCurrency;
            avatarModels.push_back(m);
        }
    }
    ShowWorn();
    auto data = _accountService ? _accountService->data() : nullptr;
    const int level = data ? data->level() : 0;
    std::vector<AvatarShopModel> rows;
    int index = 0;
    for (const auto& m : avatarModels) {
        AvatarShopModel row;
        static_cast<AvatarModel&>(row) = m;
        row.isBought = Has(owned_, m.avatarPartId);
        row.isLocked = !row.isBought && level < m.requiredLevel;
        row.isSet = Has(worn_, m.avatarPartId);
        row.index = index++;
        rows.push_back(row);
    }
    if (scrollController) scrollController->SetData(std::move(rows));
    Play("AudioClick");
}

void AvatarShopUI::Preview(const AvatarShopModel& model) {
    if (model.isLocked) {
        if (auto* item = scrollController ? scrollController->FindItemView(model.index) : nullptr) item->PlayLockAnimation();
        return;
    }
    if (scrollController)
        for (auto& m : scrollController->data) m.isSelect = m.index == model.index;
    ShowWorn();
    if (defaultAvatar) defaultAvatar->SetAvatar(model.avatarPartId);
    Play("AudioClick");
}

void AvatarShopUI::Select(const AvatarShopModel& model) {
    if (model.isLocked) {
        if (auto* item = scrollController ? scrollController->FindItemView(model.index) : nullptr) item->PlayLockAnimation();
        return;
    }
    auto* item = scrollController ? scrollController->FindItemView(model.index) : nullptr;
    const auto shown = item && item->Details ? *item->Details : model;
    if (shown.type == ShopAvatarType::SoftCurrency) {
        if (auto* box = parts_ ? Dialogs::CreateDialog<AvatarDialogBox>(AvatarDialogBox::templateName, parts_)
                                   : nullptr)
            box->Open("خرید", "می‌خوای این آواتار رو بخری", shown.avatarPartId, shown.cost,
                      [self = Platform::Engine::Weak<AvatarShopUI>(this), shown] {
                          if (auto* page = self.Get()) page->Decide(shown);
                      });
    } else {
        Decide(shown);
    }
    Play("AudioClick");
}

void AvatarShopUI::Decide(const AvatarShopModel& model) {
    Play("AudioBack");
    switch (model.type) {
        case ShopAvatarType::Set:
        case ShopAvatarType::Bought: Wear(model.avatarPartId, model.index); break;
        case ShopAvatarType::SoftCurrency: {
            auto data = _accountService ? _accountService->data() : nullptr;
            if (data && data->coins() >= model.cost) {
                Buy(model.id, model.avatarPartId, model.index);
                break;
            }
            auto* box = parts_ ? Dialogs::CreateDialog<Dialogs::RunOutOfCoinDialogBox>(
                                         Dialogs::RunOutOfCoinDialogBox::templateName, parts_)
                                   : nullptr;
            if (!box) break;
            box->itemCoin = model.cost;
            box->AddCloseHandler([self = Platform::Engine::Weak<AvatarShopUI>(this)](Core::Dialogs::DialogBox* d) {
                auto* page = self.Get();
                if (!page || static_cast<Dialogs::RunOutOfCoinDialogBox*>(d)->selectedButton() !=
                                 Dialogs::RunOutOfCoinDialogBox::BTN_BUY)
                    return;
                page->Close();
                if (auto* home = HomePageUI::instance()) home->OpenShopUI(ShopGroupType::Coin);
            });
            box->Open();
            break;
        }
        case ShopAvatarType::Lock: break;
    }
}

void AvatarShopUI::Buy(std::int32_t shopItemId, std::int32_t partId, int index) {
    auto* item = scrollController ? scrollController->FindItemView(index) : nullptr;
    if (!item || !_serviceRunner || !shopService_) return;
    if (item->Details && item->Details->isLocked) {
        item->PlayLockAnimation();
        return;
    }
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this, shopItemId](auto callback) { return shopService_->BuyAvatar(shopItemId, std::move(callback)); },
        [this, shopItemId, partId, index](const ServiceResponse<>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                if (scrollController)
                    for (auto& m : scrollController->data)
                        if (m.index == index) m.isBought = true;
                Wear(partId, index);
                return;
            }
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService,
                                              [this, shopItemId, partId, index] { Buy(shopItemId, partId, index); });
        });
}

void AvatarShopUI::Wear(std::int32_t partId, int index) {
    if (!_serviceRunner || !_accountService) return;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false, [this, partId](auto callback) { return _accountService->SetAvatar(partId, std::move(callback)); },
        [this, partId, index](const ServiceResponse<>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                ReadAccount();
                if (!scrollController) return;
                ShowWorn();
                auto rows = scrollController->data;
                for (auto& m : rows) {
                    m.isSelect = false;
                    m.isSet = m.index == index;
                    if (m.isSet) m.isBought = true;
                    m.type = ShopAvatarType::SoftCurrency;
                }
                scrollController->SetData(std::move(rows));
                return;
            }
            ServiceRunners::PromptRetryOrQuit(*_serviceRunner, r, _applicationService,
                                              [this, partId, index] { Wear(partId, index); });
        });
}

AvatarShopUI* AvatarShopUI::Build(GameObject* parent) {
    const auto frame = Widgets::MakePageFrame(parent, "AvatarShopUI", "Title", "آواتارها");
    auto* root = frame.root;
    auto* preview = GameObject::Create("Preview", root);
    PlaceTop(*preview, 280, frame.top + 110);
    auto* avatar = MakeAvatar(preview, "DefaultAvatar", 260);
    auto* strip = MakePanel("Tabs", root, Color::clear());
    PlaceTop(*strip, 100, frame.top + 410);
    strip->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* tabs = Widgets::MakeTabStrip(strip, {{"ReligiousTab", "مذهبی"},
                                               {"SportTab", "ورزشی"},
                                               {"CartoonTab", "کارتونی"},
                                               {"PlaceTab", "مکان‌ها"},
                                               {"AvatarTab", "چهره‌ها"}});
    auto* rows = MakePanel("Rows", root, Color::clear());
    PlaceBetween(*rows, frame.top + 530, Spacing::small);
    auto* page = root->AddComponent<AvatarShopUI>();
    page->tabContainer = tabs;
    page->defaultAvatar = avatar;
    page->scrollController = AvatarShopScrollController::Build(rows);
    return page;
}

// ---- the purchase dialog

void AvatarDialogBox::InjectServices(Avatars::AvatarService& avatarService) {
    if (avatar) avatar->InjectServices(avatarService);
}

AvatarDialogBox* AvatarDialogBox::Open(const std::string& title, const std::string& message, std::int32_t avatarPartId,
                                       std::int32_t cost, std::function<void()> onBuyClick) {
    SetTitle(title);
    SetMessage(message);
    if (costText) costText->SetText(std::to_string(cost));
    if (avatar) avatar->SetAvatar(avatarPartId);
    Platform::Engine::Weak<AvatarDialogBox> self(this);
    if (buyButton) {
        buyButton->onClick.Clear();
        buy_ = buyButton->onClick.AddListener([self, onBuyClick = std::move(onBuyClick)] {
            if (auto* box = self.Get()) box->Close();
            if (onBuyClick) onBuyClick();
        });
    }
    if (cancellButton) {
        cancellButton->onClick.Clear();
        cancel_ = cancellButton->onClick.AddListener([self] {
            if (auto* box = self.Get()) box->Close();
        });
    }
    DialogBox::Open();
    return this;
}

namespace {

GameObject* BuildAvatarDialog(GameObject* parent) {
    constexpr float formHeight = 860;
    auto [root, form, title] = MakeDialogFrame(AvatarDialogBox::templateName, parent, formHeight);
    auto* message = MakeLabel("Message", form, "", Styles::bodyText);
    message->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*message->gameObject(), 80, 130);
    auto* picture = GameObject::Create("Picture", form);
    PlaceTop(*picture, 240, 230);
    auto* avatar = MakeAvatar(picture, "Avatar", 220);
    auto* cost = MakeLabel("Cost", form, "", FontSize::title, Palette::text, Platform::UI::TextAlignment::Center);
    PlaceTop(*cost->gameObject(), 80, 490);
    const ButtonStyle wide{Styles::primaryButton.background, Styles::primaryButton.label, FontSize::button, 700, 110,
                           Radius::pill};
    const ButtonStyle second{Styles::secondaryButton.background, Styles::secondaryButton.label, FontSize::button, 700,
                             110, Radius::pill};
    auto* buy = MakeButtonFromBottom("Buy", form, "خرید", wide, 170);
    auto* cancel = MakeButtonFromBottom("Cancel", form, "بستن", second, 40);
    auto* box = root->AddComponent<AvatarDialogBox>();
    box->form = form;
    box->titleText = title;
    box->messageText = message;
    box->avatar = avatar;
    box->costText = cost;
    box->buyButton = buy;
    box->cancellButton = cancel;
    return root;
}

}  // namespace

void AvatarDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildAvatarDialog);
}

}  // namespace Palquin::Presentation::HomePage::Home::AvatarShop
