#pragma once

// The pieces of the sticker picker: one tab per sticker pack, the grid of the
// chosen pack in a recycled list (rows of `numberOfCellsPerRow` stickers), and
// its cells. The grid's delegate hands a tapped cell's sticker to `onSelect`.
//
//   scroller->onSelect = [this](const StickerDescriptor& s) { Pick(s); };
//   scroller->Reload(packs.at(packId));   // from the first row
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Core/Views/ListViews/IItemView.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/Template.h"
#include "Services/Models/Messaging/StickerDatabase.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Dialogs::StickerDialog {

using Services::Models::Messaging::StickerDescriptor;

class StickerCellView : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::UI::Button> button;
    Platform::Engine::Weak<Platform::UI::Image> stickerImage;
    std::optional<StickerDescriptor> sticker;
    std::function<void(StickerCellView*)> onClick;

    // None hides the cell; a sticker shows it and makes a tap call onClick(this).
    void Set(const std::optional<StickerDescriptor>& value);

private:
    Platform::Engine::Subscription click_;
};

class StickerRowView : public Platform::UI::ScrollerCellView {
public:
    std::vector<StickerCellView*> cellViews;

    // Cell j displays data[startIndex + j] if the pack reaches that far; else it stays empty.
    void Set(const std::vector<StickerDescriptor>& data, int startIndex, std::function<void(StickerCellView*)> onClick);
    static Platform::UI::Template MakeTemplate(int cellsPerRow);
};

// One tab: the pack's icon.
class StickerPackItemView : public Platform::Engine::Component, public Core::Views::ListViews::IItemView {
public:
    Platform::Engine::Weak<Platform::UI::Button> button;
    Platform::Engine::Weak<Platform::UI::Image> stickerPackImage;

    void RegisterOnClick(std::function<void()> onClick) override;
    void Set(Platform::UI::SpritePtr icon);
    static Platform::UI::Template MakeTemplate();

private:
    Platform::Engine::Subscription click_;
};

class StickerDialogBoxScrollController : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    int numberOfCellsPerRow = 4;
    Platform::UI::Template stickerRowViewPrefab;
    std::function<void(const StickerDescriptor&)> onSelect;

    const std::vector<StickerDescriptor>& data() const { return _data; }
    // Stores the pack and reloads the grid at its first row.
    void Reload(std::vector<StickerDescriptor> data);
    void OnCellViewClick(StickerCellView* cellView);

    int GetNumberOfCells(Platform::UI::Scroller& scroller) override;
    float GetCellViewSize(Platform::UI::Scroller& scroller, int dataIndex) override;
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& scroller, int dataIndex,
                                                int cellIndex) override;

    Platform::UI::Scroller* scroller() const { return _scroller.Get(); }
    // The grid filling `parent`.
    static StickerDialogBoxScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<StickerDescriptor> _data;
    float _cellViewSize = 0;
    Platform::Engine::Weak<Platform::UI::Scroller> _scroller;
};

}  // namespace Palquin::Presentation::HomePage::Dialogs::StickerDialog
