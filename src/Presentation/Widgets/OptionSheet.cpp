/*
 * Offers a drop-down's options on a separate scrolling sheet instead of a list under the face.
 * MakeOptionSheet builds the face under one parent and the hidden sheet under another, and links
 * them through an OptionSheet component. A tap on the face calls Open, which makes the rows afresh
 * and shows the sheet; a tap on a row sets the drop-down's value and hides it. The widgets are
 * held weakly, so each use first checks that they still exist.
 */
#include "Presentation/Widgets/OptionSheet.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/LayoutGroup.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::Widgets {

using namespace Theme;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;

// Rows are made from the current options at each opening, so changes to the drop-down show up the
// next time; a sheet already open is not updated.
void OptionSheet::Open() {
    auto* d = dropdown.Get();
    auto* list = column.Get();
    if (!d || !list) return;
    // Counts down, so a removed child cannot shift those still to visit: three children go 2, 1,
    // 0. The test comes before the decrement takes effect, so an empty column skips the loop.
    for (std::size_t i = list->rectTransform().childCount(); i-- > 0;)
        Platform::Engine::Object::Destroy(list->rectTransform().GetChild(i)->gameObject());
    picks_.clear();
    for (std::size_t i = 0; i < d->options().size(); ++i) {
        auto* row = MakePanel("Option" + std::to_string(i), list, Palette::surface, Radius::small);
        row->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = Size::buttonHeight;
        auto* b = row->AddComponent<Platform::UI::Button>();
        b->SetTargetGraphic(row->GetComponent<Platform::UI::Image>());
        MakeLabel("Label", row, d->options()[i].text, Styles::bodyText)->SetAlignment(Platform::UI::TextAlignment::Center);
        const int index = static_cast<int>(i);
        picks_.push_back(b->onClick.AddListener([this, index] {
            // The value is set first, so its listeners run while the sheet is still showing.
            if (auto* dd = dropdown.Get()) dd->SetValue(index);
            Close();
        }));
    }
    // Shown only after the rows are in place.
    if (auto* s = sheet.Get()) s->SetActive(true);
}

void OptionSheet::Close() {
    if (auto* s = sheet.Get()) s->SetActive(false);
}

void OptionSheet::RaiseSheet() {
    // Later siblings are drawn on top, so this brings the sheet above widgets added to its parent
    // after it.
    if (auto* s = sheet.Get()) s->rectTransform().SetAsLastSibling();
}

Platform::UI::Dropdown* MakeOptionSheet(const std::string& name, GameObject* faceParent, GameObject* sheetParent,
                                        const std::vector<std::string>& options) {
    auto* face = MakePanel(name, faceParent, Palette::secondary, Radius::medium);
    auto* dropdown = face->AddComponent<Platform::UI::Dropdown>();
    dropdown->captionText = MakeLabel("Caption", face, "", Styles::bodyText);
    dropdown->captionText.Get()->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::medium;
    dropdown->AddOptions(options);
    dropdown->targetGraphic = face->GetComponent<Platform::UI::Image>();

    auto* overlay = MakePanel(name + "Options", sheetParent, Palette::dim);
    // Hidden until the first Open.
    overlay->SetActive(false);
    auto* card = MakeCard("Sheet", overlay);
    PlaceBetween(*card, Size::headerHeight, Size::bottomBarHeight);
    card->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* scroll = GameObject::Create("Scroll", card);
    Stretch(*scroll, Spacing::medium);
    scroll->AddComponent<Platform::UI::Mask>()->showMaskGraphic = false;  // the column scrolls inside the sheet
    auto* rect = scroll->AddComponent<Platform::UI::ScrollRect>();
    rect->horizontal = false;
    auto* content = GameObject::Create("Content", scroll);
    auto& c = content->rectTransform();
    // Anchored and pivoted at the top, so the column grows downwards as rows are added.
    c.anchorMin = {0, 1};
    c.anchorMax = {1, 1};
    c.pivot = {0.5f, 1};
    c.sizeDelta = {0, 0};
    auto* layout = content->AddComponent<Platform::UI::VerticalLayoutGroup>();
    layout->spacing = Spacing::tiny;
    layout->childControlHeight = true;
    layout->childForceExpandHeight = false;
    // The height follows the rows, each at least buttonHeight because of its LayoutElement, which
    // gives the scroll view its range.
    content->AddComponent<Platform::UI::ContentSizeFitter>()->verticalFit =
        Platform::UI::ContentSizeFitter::FitMode::PreferredSize;
    rect->content = content;

    // Kept on the face because the sheet spends its closed time inactive.
    auto* list = face->AddComponent<OptionSheet>();
    list->dropdown = dropdown;
    list->sheet = overlay;
    list->column = content;
    // A clear button over the face takes the tap that opens the sheet.
    auto* openFace = GameObject::Create("Open", face);
    Stretch(*openFace);
    auto* openImage = openFace->AddComponent<Platform::UI::Image>();
    openImage->color = Color::clear();
    openImage->raycastTarget = true;
    auto* open = openFace->AddComponent<Platform::UI::Button>();
    open->SetTargetGraphic(openImage);
    // The weak reference makes a tap do nothing once the component is gone.
    list->open_ = open->onClick.AddListener([l = Weak<OptionSheet>(list)] {
        if (auto* o = l.Get()) {
            o->Open();
            // Raised for taps only, after the rows exist; calling Open directly does not raise it.
            o->onOpened.Raise();
        }
    });
    return dropdown;
}

}  // namespace Palquin::Presentation::Widgets
