#include "Platform/UI/Dropdown.h"

#include <algorithm>

namespace Palquin::Platform::UI {

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptionData(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    value_ = std::clamp(value_, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    RefreshShownValue();
}

void Dropdown::SetValue(int index) { Set(index, true); }
void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

void Dropdown::Set(int index, bool notify) {
    index = std::clamp(index, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    if (index == value_) return;
    value_ = index;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

std::string Dropdown::selectedText() const {
    if (options_.empty()) return {};
    return options_[static_cast<std::size_t>(value_)].text;
}

void Dropdown::RefreshShownValue() {
    const OptionData* option = options_.empty() ? nullptr : &options_[static_cast<std::size_t>(value_)];
    if (auto* t = captionText.Get()) t->SetText(option ? option->text : std::string());
    if (auto* i = captionImage.Get()) {
        i->sprite = option ? option->image : nullptr;
        i->SetEnabled(i->sprite != nullptr);
    }
}

void Dropdown::Show() {
    if (!IsInteractable()) return;
    expanded_ = true;
}

void Dropdown::Hide() { expanded_ = false; }

bool Dropdown::Select(int index) {
    if (!expanded_ || index < 0 || index >= static_cast<int>(options_.size())) return false;
    Hide();
    SetValue(index);
    return true;
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    if (expanded_) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() { onValueChanged.RemoveAllListeners(); }

}  // namespace Palquin::Platform::UI
