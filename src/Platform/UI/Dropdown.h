#pragma once

// A drop-down list: options, the chosen index and its caption.
//
//   dropdown->ClearOptions();
//   dropdown->AddOptions({"تهران", "اصفهان"});
//   changed_ = dropdown->onValueChanged.AddListener([](int index) { ... });
//
// The value is kept inside the options (0 when there are none); changing it
// raises `onValueChanged` unless set without notification. `Show` opens the
// list and picking an option (`Select`) closes it, as a tap on an item would.
// Main thread only.

#include <string>
#include <vector>

#include "Platform/Engine/Event.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Selectable.h"
#include "Platform/UI/Text.h"

namespace Palquin::Platform::UI {

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        SpritePtr image;
    };

    Engine::Event<int> onValueChanged;
    Engine::Weak<Text> captionText;
    Engine::Weak<Image> captionImage;

    const std::vector<OptionData>& options() const { return options_; }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptionData(const std::vector<OptionData>& options);
    void ClearOptions();
    void SetOptions(std::vector<OptionData> options);

    int value() const { return value_; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // The chosen option's text, empty without options.
    std::string selectedText() const;
    void RefreshShownValue();

    bool isExpanded() const { return expanded_; }
    void Show();
    void Hide();
    // Picks an option of the open list; false when the list is closed or the index is outside it.
    bool Select(int index);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(int index, bool notify);
    std::vector<OptionData> options_;
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace Palquin::Platform::UI
