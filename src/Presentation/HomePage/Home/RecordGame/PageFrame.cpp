/*
 * Builds the hidden panel that the record game's pages start from and finds the header and sound
 * they use, where what a page brings itself wins over what the home page offers.
 */
#include "Presentation/HomePage/Home/RecordGame/PageFrame.h"

#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RecordGame {

PageFrame MakePageFrame(Platform::Engine::GameObject* parent, const std::string& name, const std::string& headingName,
                        const std::string& heading) {
    using namespace Theme;
    PageFrame frame;
    frame.root = MakePanel(name, parent, Palette::background);
    frame.root->SetActive(false);
    Stretch(*frame.root);
    frame.group = frame.root->AddComponent<Platform::UI::CanvasGroup>();
    // Holds the header's height alone. The heading is placed below it, so content put exactly at
    // `top` would lie over the heading; callers add room for it.
    frame.top = Styles::header.height;  // the shell's header lies over the page's top
    frame.heading = MakeLabel(headingName, frame.root, heading, Styles::titleText);
    frame.heading->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*frame.heading->gameObject(), 100, frame.top + Spacing::small);
    return frame;
}

Header::Header* ShellHeader(Header::Header* preferred) {
    if (preferred) return preferred;
    // There may be no home page, so callers must be ready for null.
    auto* home = HomePageUI::instance();
    return home ? home->header : nullptr;
}

void PlayShellSound(const std::function<void(const std::string&)>& own, const std::string& sound) {
    // One player at most gets the sound; without either the call is silent.
    if (own) return own(sound);
    if (auto* home = HomePageUI::instance(); home && home->playSound) home->playSound(sound);
}

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
