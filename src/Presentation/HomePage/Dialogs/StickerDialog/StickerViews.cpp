#include "Presentation/HomePage/Dialogs/StickerDialog/StickerViews.h"

#include <cstdlib>
#include <string>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Dialogs::StickerDialog {

using Platform::Engine::GameObject;
using Platform::Engine::Weak;

void StickerCellView::Set(const std::optional<StickerDescriptor>& value) {
    sticker = value;
    click_.Reset();
    if (!value) {
        gameObject()->SetActive(false);
        return;
    }
    if (auto* image = stickerImage.Get()) {
        image->sprite = value->sprite;
        // Without a packaged picture the tile's colour tells the stickers apart.
        const auto& tints = Theme::Palette::badgeTints;
        if (!value->sprite || !value->sprite->texture)
            image->color = tints[static_cast<std::size_t>(std::abs(value->id)) % tints.size()];
    }
    gameObject()->SetActive(true);
    if (auto* b = button.Get()) {
        b->onClick.RemoveAllListeners();
        Weak<StickerCellView> self(this);
        click_ = b->onClick.AddListener([self] {
            auto* cell = self.Get();
            if (cell && cell->onClick) cell->onClick(cell);
        });
    }
}

void StickerRowView::Set(const std::vector<StickerDescriptor>& data, int startIndex,
                         std::function<void(StickerCellView*)> onClick) {
    for (std::size_t j = 0; j < cellViews.size(); ++j) {
        auto* cell = cellViews[j];
        if (!cell) continue;
        cell->onClick = onClick;
        const auto index = static_cast<std::size_t>(startIndex) + j;
        cell->Set(startIndex >= 0 && index < data.size() ? std::optional(data[index]) : std::nullopt);
    }
}

Platform::UI::Template StickerRowView::MakeTemplate(int cellsPerRow) {
    return Platform::UI::Template("StickerRowView", [cellsPerRow](GameObject* parent) {
        using namespace Theme;
        auto* row = GameObject::Create("StickerRowView", parent);
        row->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = Size::avatar + Spacing::small;
        auto* view = row->AddComponent<StickerRowView>();
        const float width = 1.0f / static_cast<float>(cellsPerRow);
        for (int j = 0; j < cellsPerRow; ++j) {
            // Read from the right: the first sticker of the row is the rightmost.
            auto* slot = GameObject::Create("Cell" + std::to_string(j), row);
            auto& rt = slot->rectTransform();
            rt.anchorMin = {1.0f - width * static_cast<float>(j + 1), 0};
            rt.anchorMax = {1.0f - width * static_cast<float>(j), 1};
            rt.sizeDelta = {-Spacing::small, -Spacing::small};
            auto* face = MakePanel("Sticker", slot, Palette::secondary, Radius::medium);
            auto* button = slot->AddComponent<Platform::UI::Button>();
            button->SetTargetGraphic(face->GetComponent<Platform::UI::Image>());
            auto* cell = slot->AddComponent<StickerCellView>();
            cell->button = button;
            cell->stickerImage = face->GetComponent<Platform::UI::Image>();
            view->cellViews.push_back(cell);
        }
        return row;
    });
}

void StickerPackItemView::RegisterOnClick(std::function<void()> onClick) {
    click_.Reset();
    auto* b = button.Get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    click_ = b->onClick.AddListener([onClick = std::move(onClick)] {
        if (onClick) onClick();
    });
}

void StickerPackItemView::Set(Platform::UI::SpritePtr icon) {
    if (auto* image = stickerPackImage.Get()) image->sprite = std::move(icon);
}

Platform::UI::Template StickerPackItemView::MakeTemplate() {
    return Platform::UI::Template("StickerPackItemView", [](GameObject* parent) {
        using namespace Theme;
        auto* tab = MakePanel("StickerPackItemView", parent, Palette::secondary, Radius::medium);
        auto* element = tab->AddComponent<Platform::UI::LayoutElement>();
        element->minWidthValue = element->preferredWidthValue = Size::icon + Spacing::medium;
        auto* icon = MakePanel("Icon", tab, Palette::surface, Radius::small);
        Stretch(*icon, Spacing::small);
        icon->GetComponent<Platform::UI::Image>()->raycastTarget = false;
        auto* button = tab->AddComponent<Platform::UI::Button>();
        button->SetTargetGraphic(tab->GetComponent<Platform::UI::Image>());
        auto* view = tab->AddComponent<StickerPackItemView>();
        view->button = button;
        view->stickerPackImage = icon->GetComponent<Platform::UI::Image>();
        return tab;
    });
}

void StickerDialogBoxScrollController::Awake() {
    _scroller = GetComponent<Platform::UI::Scroller>();
    if (auto* s = _scroller.Get()) s->SetDelegate(this);
}

void StickerDialogBoxScrollController::OnDestroy() {
    if (auto* s = _scroller.Get(); s && s->delegate() == this) s->SetDelegate(nullptr);
}

void StickerDialogBoxScrollController::Reload(std::vector<StickerDescriptor> data) {
    _data = std::move(data);
    // The picker fills its grid before it first shows, when the list has not woken yet.
    if (!_scroller) _scroller = GetComponent<Platform::UI::Scroller>();
    if (auto* s = _scroller.Get()) {
        if (!s->delegate()) s->SetDelegate(this);
        s->ReloadData(0);
    }
}

void StickerDialogBoxScrollController::OnCellViewClick(StickerCellView* cellView) {
    if (onSelect && cellView && cellView->sticker) onSelect(*cellView->sticker);
}

int StickerDialogBoxScrollController::GetNumberOfCells(Platform::UI::Scroller&) {
    if (numberOfCellsPerRow <= 0) return 0;
    const int count = static_cast<int>(_data.size());
    return (count + numberOfCellsPerRow - 1) / numberOfCellsPerRow;
}

float StickerDialogBoxScrollController::GetCellViewSize(Platform::UI::Scroller& scroller, int) {
    if (_cellViewSize <= 0 && stickerRowViewPrefab) {
        // The template's minimum height, read once from a copy made for the purpose.
        if (auto* probe = stickerRowViewPrefab.Instantiate(scroller.gameObject())) {
            _cellViewSize = Platform::UI::LayoutUtility::GetMinSize(*probe, 1);
            Platform::Engine::Object::DestroyImmediate(probe);
        }
    }
    return _cellViewSize;
}

Platform::UI::ScrollerCellView* StickerDialogBoxScrollController::GetCellView(Platform::UI::Scroller& scroller,
                                                                              int dataIndex, int) {
    auto* row = dynamic_cast<StickerRowView*>(scroller.GetCellView(stickerRowViewPrefab));
    if (!row) return row;
    const int start = dataIndex * numberOfCellsPerRow;
    row->gameObject()->SetName("Cell " + std::to_string(start) + " to " +
                               std::to_string(start + numberOfCellsPerRow - 1));
    Weak<StickerDialogBoxScrollController> self(this);
    row->Set(_data, start, [self](StickerCellView* cell) {
        if (auto* controller = self.Get()) controller->OnCellViewClick(cell);
    });
    return row;
}

StickerDialogBoxScrollController* StickerDialogBoxScrollController::Build(GameObject* parent) {
    auto* object = GameObject::Create("StickerScroller", parent);
    Theme::Stretch(*object);
    object->AddComponent<Platform::UI::Scroller>();
    auto* controller = object->AddComponent<StickerDialogBoxScrollController>();
    controller->stickerRowViewPrefab = StickerRowView::MakeTemplate(controller->numberOfCellsPerRow);
    return controller;
}

}  // namespace Palquin::Presentation::HomePage::Dialogs::StickerDialog
