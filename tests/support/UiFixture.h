#pragma once

// A virtual-time runtime with a screen to build widgets on, for tests of the
// UI toolkit and of the screens.
//
//   class MyScreenTest : public UiFixture {};
//   TEST_F(MyScreenTest, X) {
//       auto* ok = AddButton(canvas, "Ok", "تایید", {0, 0}, {200, 80});
//       EXPECT_EQ(ui.Press(ok), UiDriver::PressResult::Pressed);
//   }
//
// Each test starts with the toolkit's process-wide state cleared (queued input,
// the keyboard, the clipboard, the overlay, the picture library, the screen size 1080 x 1920) and one root canvas
// `canvas` (scale 1, with a click receiver) and an event system.

#include <string>
#include <vector>

#include "support/RuntimeFixture.h"

#include "Platform/Engine/Event.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/Toggle.h"
#include "Platform/UI/UiDriver.h"

namespace Palquin::Testing {

// Builders shared by widget and screen tests. Positions are anchored
// positions from the parent's centre; sizes are fixed.
namespace UiBuild {
using Platform::Engine::GameObject;
using Platform::UI::Vector2;
GameObject* Object(GameObject* parent, std::string name, Vector2 position = {0, 0}, Vector2 size = {100, 100});
// A root canvas covering the screen, receiving clicks.
GameObject* RootCanvas(std::string name = "Canvas", float scaleFactor = 1);
Platform::UI::Text* AddText(GameObject* parent, std::string name, std::string text, Vector2 position = {0, 0},
                            Vector2 size = {300, 60});
// A button with an image as its target graphic and a child label "Label".
Platform::UI::Button* AddButton(GameObject* parent, std::string name, std::string label, Vector2 position = {0, 0},
                                Vector2 size = {200, 80});
// A field with child labels "Text" and "Placeholder".
Platform::UI::InputField* AddInputField(GameObject* parent, std::string name, std::string placeholder = "",
                                        Vector2 position = {0, 0}, Vector2 size = {400, 80});
Platform::UI::Toggle* AddToggle(GameObject* parent, std::string name, Vector2 position = {0, 0});
}  // namespace UiBuild

class UiFixture : public RuntimeFixture {
protected:
    UiFixture();
    ~UiFixture() override;

public:
    Platform::Engine::GameObject* canvas = nullptr;
    Platform::UI::EventSystem* eventSystem = nullptr;
    Platform::UI::UiDriver ui;
    // Handles of the listeners a test adds; they live as long as the test.
    std::vector<Platform::Engine::Subscription> listening;
};

}  // namespace Palquin::Testing
