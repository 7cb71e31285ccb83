#pragma once

// The sticker picker of the chats (the group chat and a match's chat): one
// tab per pack the player may use (the packs unlocked by default and those
// bought, in ascending pack id) over the grid of the chosen pack. Picking a
// sticker records it, raises onSelectSticker and closes the picker; the dim
// background and the back key close it without a pick.
//
//   auto* box = DialogBoxManager::Get<StickerDialogBox>(Strings::StickerDialogBox);
//   container.Inject(*box);
//   box->Open()->AddCloseHandler([](DialogBox* d) { if (auto s = static_cast<StickerDialogBox*>(d)->selectedSticker()) Send(s->id); });
//
// A fresh dialog is made for each opening and destroyed after it closes.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Core/Dialogs/DialogBox.h"
#include "Core/Views/ListViews/ListView.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Presentation/HomePage/Dialogs/StickerDialog/StickerViews.h"

namespace Palquin::Core::Dialogs {
class DialogBoxManager;
}
namespace Palquin::Services {
class IMessagingService;
}
namespace Palquin::Platform::UI {
class Button;
}

namespace Palquin::Presentation::HomePage::Dialogs {

class StickerDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "StickerDialogBox";

    Platform::Engine::Weak<Platform::UI::Button> dimButton;
    Platform::Engine::Weak<StickerDialog::StickerDialogBoxScrollController> stickerScroller;
    Platform::UI::Template packItemViewPrefab;
    Platform::Engine::Weak<Platform::Engine::GameObject> packListViewContainer;
    Platform::Engine::Event<const StickerDialog::StickerDescriptor&> onSelectSticker;

    void InjectServices(Services::IMessagingService& messagingService);

    // Builds the tabs, shows the first pack and opens the dialog. Without any
    // available pack it opens with an empty grid.
    StickerDialogBox* Open() override;
    void Escape() override;
    const std::optional<StickerDialog::StickerDescriptor>& selectedSticker() const { return selectedSticker_; }
    // The tabs' pack ids in order.
    std::vector<std::int32_t> packIds() const;

    static void Register(Core::Dialogs::DialogBoxManager& manager);
    // What a chat's sticker button does: a fresh picker from the dialog manager,
    // injected (by the part injector the caller made from the container, or by
    // the container itself) and opened; `done` gets the picked sticker's id (none
    // when closed without a pick) once it has closed. Null without a picker template.
    static StickerDialogBox* OpenPicker(const Platform::DI::PartInjector<StickerDialogBox>& parts,
                                        std::function<void(std::optional<std::int32_t>)> done);
    static StickerDialogBox* OpenPicker(Platform::DI::DiContainer& container,
                                        std::function<void(std::optional<std::int32_t>)> done);

protected:
    void OnCreate() override;

private:
    void PopulatePackListView();
    void ShowPack(std::int32_t packId);
    void Pick(const StickerDialog::StickerDescriptor& sticker);

    using PackList = Core::Views::ListViews::ListView<std::int32_t, StickerDialog::StickerPackItemView>;
    std::unique_ptr<PackList> _packListView;
    std::optional<StickerDialog::StickerDescriptor> selectedSticker_;
    Services::IMessagingService* _messagingService = nullptr;
};

}  // namespace Palquin::Presentation::HomePage::Dialogs
