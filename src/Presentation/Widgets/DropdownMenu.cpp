/*
 * Builds a drop-down whose option buttons are made once, together with the face. Each button
 * passes its index to the drop-down's Select, and LateUpdate shows or hides the list to match the
 * drop-down's state. Options added to the drop-down later get no button here.
 */
#include "Presentation/Widgets/DropdownMenu.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::Widgets {

using Platform::Engine::GameObject;

void DropdownMenu::LateUpdate() {
    if (!dropdown || !list) return;
    // A drop-down that stops being interactable while open has its list hidden too.
    const bool open = dropdown->isExpanded() && dropdown->IsInteractable();
    if (list->activeSelf() != open) list->SetActive(open);
}

Platform::UI::Dropdown* MakeDropdownMenu(const std::string& name, GameObject* parent,
                                         const std::vector<std::string>& options) {
    using namespace Theme;
    auto* object = MakePanel(name, parent, Palette::secondary, Radius::medium);
    auto* face = object->GetComponent<Platform::UI::Image>();
    auto* dropdown = object->AddComponent<Platform::UI::Dropdown>();
    dropdown->SetTargetGraphic(face);
    auto* caption =
        MakeLabel("Label", object, "", FontSize::button, Palette::onSecondary, Platform::UI::TextAlignment::Center);
    // Lets touches on the caption go through to the face behind it.
    caption->raycastTarget = false;
    dropdown->captionText = caption;

    auto* list = MakeCard("List", object, CardStyle{Palette::surface, Radius::medium, Spacing::tiny});
    auto& rt = list->rectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.pivot = {0.5f, 1};
    rt.anchoredPosition = {0, -Spacing::tiny};
    // One buttonHeight per option; if that were 100, three options would give 300, with rows at 0,
    // -100 and -200.
    rt.sizeDelta = {0, static_cast<float>(options.size()) * Size::buttonHeight};
    auto* menu = object->AddComponent<DropdownMenu>();
    menu->dropdown = dropdown;
    menu->list = list;
    for (std::size_t i = 0; i < options.size(); ++i) {
        auto* option = MakeButton("Option-" + std::to_string(i), list, options[i], Styles::secondaryButton);
        auto& o = option->gameObject()->rectTransform();
        o.anchorMin = {0, 1};
        o.anchorMax = {1, 1};
        o.pivot = {0.5f, 1};
        o.anchoredPosition = {0, -static_cast<float>(i) * Size::buttonHeight};
        // Rows are placed a full buttonHeight apart but made shorter, which leaves a gap between
        // them.
        o.sizeDelta = {0, Size::buttonHeight - Spacing::tiny};
        menu->picks.push_back(option->onClick.AddListener([dropdown, i] { dropdown->Select(static_cast<int>(i)); }));
    }
    list->SetActive(false);
    dropdown->AddOptions(options);
    // Selects the first option without raising onValueChanged, so building the menu does not look
    // like a choice.
    dropdown->SetValueWithoutNotify(0);
    return dropdown;
}

}  // namespace Palquin::Presentation::Widgets
