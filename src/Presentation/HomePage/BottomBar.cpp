#include "Presentation/HomePage/BottomBar.h"

#include <string>
#include <vector>

#include "Core/Views/BottomNavigations/BottomNavigation.h"
#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButton.h"
#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButtonMotion.h"
#include "Core/Views/Counter.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/Theme/Sprites.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage {

using namespace Theme;
using Core::Views::BottomNavigations::BottomNavigation;
using Core::Views::BottomNavigations::BottomNavigationButton;
using Platform::Engine::GameObject;
using Platform::UI::CanvasGroup;

namespace {

// A right-to-left box: `index` counted from the right edge, `count` boxes across the parent.
void PlaceColumn(GameObject& object, int index, int count) {
    auto& rt = object.rectTransform();
    const float width = 1.0f / static_cast<float>(count);
    rt.anchorMin = {1.0f - width * static_cast<float>(index + 1), 0};
    rt.anchorMax = {1.0f - width * static_cast<float>(index), 1};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {0, 0};
}

}  // namespace

BottomNavigation* BuildBottomBar(GameObject* canvas) {
    auto* object = MakePanel("BottomBar", canvas, Palette::bottomBar);
    PlaceBottom(*object, Size::bottomBarHeight);
    auto* group = object->AddComponent<CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    std::vector<BottomNavigationButton*> buttons;
    for (std::size_t i = 0; i < homeTabs.size(); ++i) {
        auto* slot = MakePanel(std::string(homeTabs[i].object) + "Button", object, Color::clear());
        PlaceColumn(*slot, static_cast<int>(i), static_cast<int>(homeTabs.size()));
        auto* highlight = MakePanel("Highlight", slot, Palette::secondary, Radius::medium);
        Stretch(*highlight, Spacing::small);
        // The bar's motions fade the highlight in and out; it starts as the first selection wants it.
        auto* highlightImage = highlight->GetComponent<Platform::UI::Image>();
        highlightImage->color.a = static_cast<int>(i) == HomePageUI::homeTabIndex ? 1.0f : 0.0f;
        auto* button = slot->AddComponent<Platform::UI::Button>();
        button->SetTargetGraphic(highlight->GetComponent<Platform::UI::Image>());
        auto* idle = MakeLabel("Icon", slot, homeTabs[i].caption, FontSize::body, Palette::tabIdle,
                               Platform::UI::TextAlignment::Center);
        auto* active = MakeLabel("ActiveIcon", slot, homeTabs[i].caption, FontSize::body, Palette::primary,
                                 Platform::UI::TextAlignment::Center);
        active->style.fontStyle = Platform::UI::FontStyleBold;
        // The tab's picture above its caption (the highlight behind both tells the chosen tab).
        for (auto* label : {idle, active}) PlaceBottom(*label->gameObject(), FontSize::body * 1.5f, Spacing::small);
        auto* picture = Sprites::MakePicture("Picture", slot, std::string("Tabs/") + homeTabs[i].object);
        picture->color = Palette::tabIdle;
        PlaceTop(*picture->gameObject(), Size::icon * 0.6f, Spacing::medium);

        auto* badge = MakePanel("Badge", slot, Palette::danger, Radius::pill);
        PlaceTop(*badge, Size::icon / 2, Spacing::tiny);
        auto& rt = badge->rectTransform();
        rt.anchorMin = {0.5f, 1};
        rt.anchorMax = {0.5f, 1};
        rt.anchoredPosition = {Size::icon / 2, -Spacing::tiny};
        rt.sizeDelta = {Size::icon / 2, Size::icon / 2};
        auto* counter = badge->AddComponent<Core::Views::Counter>();
        counter->valueText = MakeLabel("Value", badge, "", FontSize::caption, Palette::onPrimary,
                                       Platform::UI::TextAlignment::Center);
        badge->SetActive(false);

        auto* b = slot->AddComponent<BottomNavigationButton>();
        b->icon = idle;
        b->activeIcon = active;
        b->background = highlight->GetComponent<Platform::UI::Image>();
        b->unreadCounter = counter;
        slot->AddComponent<Core::Views::BottomNavigations::Buttons::TweenBottomPageNavigationButtonMotion>();
        buttons.push_back(b);
    }
    auto* bar = object->AddComponent<BottomNavigation>(buttons, group, buttons[HomePageUI::homeTabIndex],
                                                       /*autoInitialize=*/false);
    return bar;
}

}  // namespace Palquin::Presentation::HomePage
