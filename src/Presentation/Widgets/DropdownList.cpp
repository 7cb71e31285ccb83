/*
 * Builds a drop-down from plain widgets and keeps its column of option buttons in step with it.
 * Build creates the face, the hidden column and the component, then Rebuild makes one button per
 * option. Update compares the drop-down's texts with shown_, the texts the buttons were made from,
 * and rebuilds on a difference. A press goes to the drop-down's Select, and the column follows its
 * expanded state on a later Update.
 */
#include "Presentation/Widgets/DropdownList.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::Widgets {

using namespace Theme;
using Platform::Engine::GameObject;

Platform::UI::Dropdown* DropdownList::Build(const std::string& name, GameObject* parent,
                                            const std::vector<std::string>& options) {
    auto* root = GameObject::Create(name, parent);
    Stretch(*root);
    auto* frame = root->AddComponent<Platform::UI::Image>();
    frame->color = Palette::secondary;
    frame->cornerRadius = Radius::small;
    auto* dropdown = root->AddComponent<Platform::UI::Dropdown>();
    dropdown->SetTargetGraphic(frame);
    auto* caption = MakeLabel("Label", root, "", FontSize::body, Palette::onSecondary,
                              Platform::UI::TextAlignment::Center);
    Stretch(*caption->gameObject(), Spacing::tiny);
    dropdown->captionText = caption;

    // The component sits on the root rather than on the column, so Update keeps running while the
    // column is inactive.
    auto* view = root->AddComponent<DropdownList>();
    view->dropdown = dropdown;
    view->list = GameObject::Create("Options", root, /*active=*/false);
    auto& rect = view->list->rectTransform();
    // Both anchors lie on the face's bottom edge and the pivot is the column's top, so it hangs
    // below at the face's full width.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0};
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {0, 0};
    auto* canvas = view->list->AddComponent<Platform::UI::Canvas>();
    // Without this the nested canvas would keep its parent's order and the 40 would have no
    // effect.
    canvas->overrideSorting = true;
    canvas->sortingOrder = 40;
    view->list->AddComponent<Platform::UI::GraphicRaycaster>();  // a nested canvas takes touches through it
    view->list->AddComponent<Platform::UI::Image>()->color = Palette::surface;
    dropdown->AddOptions(options);
    // Makes the buttons now instead of waiting for the first Update.
    view->Rebuild();
    return dropdown;
}

void DropdownList::Update() {
    if (!dropdown || !list) return;
    std::vector<std::string> now;
    for (const auto& option : dropdown->options()) now.push_back(option.text);
    // Compares texts and their order, so a renamed option triggers a rebuild as well as an added
    // or removed one.
    if (now != shown_) Rebuild();
    if (list->activeSelf() != dropdown->isExpanded()) list->SetActive(dropdown->isExpanded());
}

void DropdownList::Rebuild() {
    if (!dropdown || !list) return;
    // Drops the old listeners before their buttons go.
    presses_.clear();
    // Destruction waits for the end of the frame: the old buttons lose their names at once.
    for (std::size_t i = 0; i < list->childCount(); ++i) {
        auto* child = list->GetChild(i);
        child->SetName("Removed");
        child->SetActive(false);
        Platform::Engine::Object::Destroy(child);
    }
    shown_.clear();
    for (const auto& option : dropdown->options()) shown_.push_back(option.text);
    // Three options at the default 96 give a height of 288, with rows at 0, -96 and -192 from the
    // top.
    const float height = optionHeight * static_cast<float>(shown_.size());
    list->rectTransform().sizeDelta = {0, height};
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        auto* holder = GameObject::Create("Option" + std::to_string(i), list);
        auto& r = holder->rectTransform();
        r.anchorMin = {0, 1};
        r.anchorMax = {1, 1};
        r.pivot = {0.5f, 1};
        r.anchoredPosition = {0, -optionHeight * static_cast<float>(i)};
        r.sizeDelta = {0, optionHeight};
        auto* image = holder->AddComponent<Platform::UI::Image>();
        image->color = Palette::surface;
        auto* button = holder->AddComponent<Platform::UI::Button>();
        button->SetTargetGraphic(image);
        auto* label = MakeLabel("Label", holder, shown_[i], FontSize::body, Palette::text,
                                Platform::UI::TextAlignment::Center);
        Stretch(*label->gameObject());
        // Each listener captures its own index, which stays valid until the next rebuild renumbers
        // the rows.
        const int index = static_cast<int>(i);
        presses_.push_back(button->onClick.AddListener([this, index] {
            if (dropdown) dropdown->Select(index);
        }));
    }
}

}  // namespace Palquin::Presentation::Widgets
