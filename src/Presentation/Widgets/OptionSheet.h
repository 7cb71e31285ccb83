#pragma once

// A drop-down for long option lists (provinces, cities, years): the chosen
// option's caption on a face, and a tap on the face opening every option as a
// scrolling column on a sheet over the page; a tap on an option picks it
// (raising the drop-down's `onValueChanged`) and closes the sheet.
//
//   auto* province = MakeOptionSheet("ProvinceDropdown", row, pageRoot, provinceNames);
//   changed_ = province->onValueChanged.Subscribe([this](int index) { GetCities(index, nullptr); });
//   click_ = province->GetComponent<OptionSheet>()->onOpened.Subscribe([] { /* the click sound */ });
//
// The face fills `faceParent`; the sheet, named "<name>Options", lies on
// `sheetParent` and is drawn over its earlier children (call `RaiseSheet` after
// building what it must cover). The column is rebuilt from the options each time
// the sheet opens. Main thread only.

#include <string>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Platform::UI {
class Dropdown;
}

namespace Palquin::Presentation::Widgets {

class OptionSheet : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::UI::Dropdown> dropdown;
    Platform::Engine::Weak<Platform::Engine::GameObject> sheet, column;
    // The face was tapped and the sheet opened (the owner plays its sound).
    Platform::Engine::Event<> onOpened;

    // Shows every option of the drop-down on the sheet.
    void Open();
    void Close();
    // Draws the sheet over everything built before it on its parent.
    void RaiseSheet();

private:
    std::vector<Platform::Engine::Subscription> picks_;
    friend Platform::UI::Dropdown* MakeOptionSheet(const std::string&, Platform::Engine::GameObject*,
                                                   Platform::Engine::GameObject*, const std::vector<std::string>&);
    Platform::Engine::Subscription open_;
};

Platform::UI::Dropdown* MakeOptionSheet(const std::string& name, Platform::Engine::GameObject* faceParent,
                                        Platform::Engine::GameObject* sheetParent,
                                        const std::vector<std::string>& options);

}  // namespace Palquin::Presentation::Widgets
