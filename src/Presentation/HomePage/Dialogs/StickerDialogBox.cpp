#include "Presentation/HomePage/Dialogs/StickerDialogBox.h"

#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/LayoutGroup.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IMessagingService.h"

namespace Palquin::Presentation::HomePage::Dialogs {

using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using StickerDialog::StickerDescriptor;
using StickerDialog::StickerPackItemView;

namespace {

void Play(const char* sound) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play(sound);
}

}  // namespace

void StickerDialogBox::InjectServices(Services::IMessagingService& messagingService) {
    _messagingService = &messagingService;
}

void StickerDialogBox::OnCreate() {
    DialogBox::OnCreate();
    if (auto* dim = dimButton.Get()) {
        Weak<StickerDialogBox> self(this);
        Keep(dim->onClick.AddListener([self] {
            auto* box = self.Get();
            if (!box || !box->opened()) return;
            box->Close();
            Play("AudioBack");
        }));
    }
}

StickerDialogBox* StickerDialogBox::Open() {
    PopulatePackListView();
    if (auto* grid = stickerScroller.Get()) {
        Weak<StickerDialogBox> self(this);
        grid->onSelect = [self](const StickerDescriptor& sticker) {
            if (auto* box = self.Get()) box->Pick(sticker);
        };
    }
    const auto ids = packIds();
    if (!ids.empty()) ShowPack(ids.front());
    DialogBox::Open();
    return this;
}

void StickerDialogBox::Escape() {
    DialogBox::Escape();
    Close();
}

std::vector<std::int32_t> StickerDialogBox::packIds() const {
    return _packListView ? _packListView->items() : std::vector<std::int32_t>{};
}

void StickerDialogBox::PopulatePackListView() {
    if (!_messagingService) return;
    const auto packs = _messagingService->GetAvailableStickerPacks();
    if (packs.empty()) return;
    if (!_packListView) {
        Weak<StickerDialogBox> self(this);
        _packListView = std::make_unique<PackList>(
            [self](const std::int32_t& packId, StickerPackItemView* view) -> StickerPackItemView* {
                auto* box = self.Get();
                if (!box) return view;
                if (!view) view = box->packItemViewPrefab.Instantiate<StickerPackItemView>(box->packListViewContainer.Get());
                if (view && box->_messagingService) view->Set(box->_messagingService->GetPackIcon(packId));
                return view;
            },
            [](const std::int32_t&, StickerPackItemView* view) {
                if (view) Platform::Engine::Object::Destroy(view->gameObject());
            },
            [self](const std::int32_t& packId) {
                auto* box = self.Get();
                if (!box) return;
                box->ShowPack(packId);
                Play("AudioClick");
            });
    }
    _packListView->Clear();
    for (const auto& [id, stickers] : packs) _packListView->AddItem(id);
    _packListView->Refresh();
}

void StickerDialogBox::ShowPack(std::int32_t packId) {
    auto* grid = stickerScroller.Get();
    if (!grid || !_messagingService) return;
    const auto& all = _messagingService->stickerPacks();
    std::vector<StickerDescriptor> stickers;
    if (all) {
        if (auto it = all->find(packId); it != all->end()) stickers = it->second;
    }
    grid->Reload(std::move(stickers));
}

void StickerDialogBox::Pick(const StickerDescriptor& sticker) {
    selectedSticker_ = sticker;
    onSelectSticker.Raise(sticker);
    Close();
}

// ---- the dialog's tree

namespace {

using namespace Theme;

constexpr float formHeight = 900;
constexpr float tabsHeight = Size::icon + 2 * Spacing::small;

GameObject* BuildTemplate(GameObject* parent) {
    auto* root = GameObject::Create(StickerDialogBox::templateName, parent, /*active=*/false);
    Stretch(*root);
    auto* dimImage = root->AddComponent<Platform::UI::Image>();
    dimImage->color = Palette::dim;
    auto* dim = root->AddComponent<Platform::UI::Button>();
    dim->SetTargetGraphic(dimImage);

    auto* form = MakeCard("Form", root);
    PlaceBottom(*form, formHeight);
    auto* title = MakeLabel("Title", form, "استیکر", Styles::titleText);
    title->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*title->gameObject(), Size::icon, Spacing::small);

    auto* tabs = GameObject::Create("Packs", form);
    PlaceTop(*tabs, tabsHeight, Size::icon + Spacing::small);
    tabs->rectTransform().sizeDelta.x = -2 * Spacing::medium;
    auto* tabsLayout = tabs->AddComponent<Platform::UI::HorizontalLayoutGroup>();
    tabsLayout->spacing = Spacing::small;
    tabsLayout->childForceExpandWidth = false;
    tabsLayout->childAlignment = Platform::UI::TextAnchor::MiddleRight;
    tabsLayout->reverseArrangement = true;

    auto* gridArea = GameObject::Create("Stickers", form);
    PlaceBetween(*gridArea, Size::icon + tabsHeight + Spacing::medium, Spacing::medium);
    gridArea->rectTransform().sizeDelta.x = -2 * Spacing::medium;
    auto* grid = StickerDialog::StickerDialogBoxScrollController::Build(gridArea);

    auto* box = root->AddComponent<StickerDialogBox>();
    box->form = form;
    box->titleText = title;
    box->dimButton = dim;
    box->stickerScroller = grid;
    box->packItemViewPrefab = StickerPackItemView::MakeTemplate();
    box->packListViewContainer = tabs;
    return root;
}

}  // namespace

void StickerDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildTemplate);
}

StickerDialogBox* StickerDialogBox::OpenPicker(Platform::DI::DiContainer& container,
                                               std::function<void(std::optional<std::int32_t>)> done) {
    return OpenPicker(Platform::DI::PartInjector<StickerDialogBox>(container), std::move(done));
}

StickerDialogBox* StickerDialogBox::OpenPicker(const Platform::DI::PartInjector<StickerDialogBox>& parts,
                                               std::function<void(std::optional<std::int32_t>)> done) {
    auto* box = Core::Dialogs::DialogBoxManager::Get<StickerDialogBox>(templateName);
    if (!box) return nullptr;
    parts.Inject(*box);
    box->AddCloseHandler([done = std::move(done)](Core::Dialogs::DialogBox* d) {
        const auto& sticker = static_cast<StickerDialogBox*>(d)->selectedSticker();
        if (done) done(sticker ? std::optional<std::int32_t>(sticker->id) : std::nullopt);
    });
    return box->Open();
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
