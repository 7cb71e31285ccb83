#include "Presentation/Widgets/PageFrame.h"

#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::Widgets {

PageFrame MakePageFrame(Platform::Engine::GameObject* parent, const std::string& name, const std::string& headingName,
                        const std::string& heading) {
    using namespace Theme;
    PageFrame frame;
    frame.root = MakePanel(name, parent, Palette::background);
    frame.root->SetActive(false);
    Stretch(*frame.root);
    frame.group = frame.root->AddComponent<Platform::UI::CanvasGroup>();
    frame.top = Styles::header.height;  // the shell's header lies over the page's top
    frame.heading = MakeLabel(headingName, frame.root, heading, Styles::titleText);
    frame.heading->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*frame.heading->gameObject(), 100, frame.top + Spacing::small);
    return frame;
}

Platform::Engine::GameObject* MakeListArea(const PageFrame& frame, const std::string& name) {
    using namespace Theme;
    auto* area = MakePanel(name, frame.root, Color::clear());
    PlaceBetween(*area, frame.top + 130, Spacing::small);
    return area;
}

}  // namespace Palquin::Presentation::Widgets
