#include "Presentation/Widgets/TabStrip.h"

#include <utility>

#include "Core/Views/Tabs/TabButton.h"
#include "Core/Views/Tabs/TabContainer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::Widgets {

using namespace Theme;
using Platform::Engine::GameObject;

Core::Views::Tabs::TabButton* MakeTab(GameObject* strip, const std::string& name, const std::string& caption,
                                      int index, int count) {
    auto* object = MakePanel(name, strip, Color::clear());
    auto& rt = object->rectTransform();
    const float share = 1.0f / static_cast<float>(count);
    rt.anchorMin = {1.0f - static_cast<float>(index + 1) * share, 0};
    rt.anchorMax = {1.0f - static_cast<float>(index) * share, 1};
    rt.sizeDelta = {-Spacing::small, 0};
    rt.anchoredPosition = {0, 0};
    auto* normal = MakePanel("Normal", object, Palette::secondary, Radius::medium);
    auto* pressed = MakePanel("Pressed", object, Palette::primary, Radius::medium);
    Stretch(*normal);
    Stretch(*pressed);
    auto* normalImage = normal->GetComponent<Platform::UI::Image>();
    auto* pressedImage = pressed->GetComponent<Platform::UI::Image>();
    normalImage->raycastTarget = pressedImage->raycastTarget = false;
    pressed->SetActive(false);
    // Each face carries its own caption, dark on the light face and light on the
    // chosen one, so the caption reads on both.
    for (auto [face, colour] : {std::pair{normal, Palette::text}, std::pair{pressed, Palette::onPrimary}}) {
        auto* label = MakeLabel("Label", face, caption, FontSize::button, colour, Platform::UI::TextAlignment::Center);
        label->raycastTarget = false;
    }
    // An invisible face that takes the touches over the whole tab.
    auto* face = object->AddComponent<Platform::UI::Image>();
    face->color = Color::clear();
    auto* button = object->AddComponent<Platform::UI::Button>();
    button->SetTargetGraphic(face);
    auto* tab = object->AddComponent<Core::Views::Tabs::TabButton>();
    tab->button = button;
    tab->normalImage = normalImage;
    tab->pressedImage = pressedImage;
    return tab;
}

Core::Views::Tabs::TabContainer* MakeTabStrip(GameObject* strip, const std::vector<TabSpec>& specs) {
    std::vector<Core::Views::Tabs::TabButton*> tabs;
    const int count = static_cast<int>(specs.size());
    for (int i = 0; i < count; ++i)
        tabs.push_back(MakeTab(strip, specs[static_cast<std::size_t>(i)].name,
                               specs[static_cast<std::size_t>(i)].caption, i, count));
    return strip->AddComponent<Core::Views::Tabs::TabContainer>(tabs, tabs.empty() ? nullptr : tabs[0],
                                                                /*autoInitialize=*/false);
}

}  // namespace Palquin::Presentation::Widgets
