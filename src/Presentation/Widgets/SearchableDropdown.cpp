#include "Presentation/Widgets/SearchableDropdown.h"

#include "Core/Utils/StringUtils.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Text.h"

namespace Palquin::Presentation::Widgets {

using Core::Utils::StringUtils;

// ---- SearchableDropdownItemView ----

void SearchableDropdownItemView::Awake() { Listen(); }

// The button answers with this cell's option only; a button set after creation is taken then.
void SearchableDropdownItemView::Listen() {
    if (!button || listened_.Get() == button) return;
    button->onClick.RemoveAllListeners();
    click_ = button->onClick.AddListener([this] {
        if (onClick) onClick(_locationServiceOutput);
    });
    listened_ = button;
}

void SearchableDropdownItemView::Set(const LocationServiceOutput& option) {
    Listen();
    _locationServiceOutput = option;
    if (text) text->SetText(option.title.value_or(""));
}

// ---- SearchableDropdownScrollController ----

void SearchableDropdownScrollController::Start() {
    if (!scroller) return;
    scroller->SetDelegate(this);
    // Options set while the list was hidden (before this first frame) show now.
    scroller->ReloadData();
}

void SearchableDropdownScrollController::OnDestroy() {
    if (scroller && scroller->delegate() == this) scroller->SetDelegate(nullptr);
}

void SearchableDropdownScrollController::Reload() {
    if (scroller && scroller->delegate() == this) scroller->ReloadData();
}

void SearchableDropdownScrollController::SetData(std::vector<LocationServiceOutput> options) {
    data = std::move(options);
    Reload();
}

void SearchableDropdownScrollController::AddOptions(const std::vector<LocationServiceOutput>& options) {
    if (!data) data.emplace();
    data->insert(data->end(), options.begin(), options.end());
    Reload();
}

void SearchableDropdownScrollController::ClearOptions() { data.emplace(); }

int SearchableDropdownScrollController::GetNumberOfCells(Platform::UI::Scroller&) {
    return static_cast<int>(count());
}

float SearchableDropdownScrollController::GetCellViewSize(Platform::UI::Scroller&, int) { return cellHeight; }

Platform::UI::ScrollerCellView* SearchableDropdownScrollController::GetCellView(Platform::UI::Scroller& list,
                                                                                 int dataIndex, int) {
    auto* cell = dynamic_cast<SearchableDropdownItemView*>(list.GetCellView(cellTemplate));
    if (!cell) return nullptr;
    if (data && dataIndex >= 0 && static_cast<std::size_t>(dataIndex) < data->size())
        cell->Set((*data)[static_cast<std::size_t>(dataIndex)]);
    cell->onClick = [this](const LocationServiceOutput& option) {
        if (onClick) onClick(option);
    };
    return cell;
}

// ---- SearchableDropdown ----

void SearchableDropdown::Start() {
    ShowList(false);
    if (dropdown) {
        dropdown->ClearOptions();
        dropdown->onClick = [this](const LocationServiceOutput& option) { OnPicked(option); };
    }
    if (searchInput)
        changed_ = searchInput->onValueChanged.AddListener([this](const std::string& t) { OnTextChanged(t); });
}

void SearchableDropdown::ShowList(bool shown) {
    if (dropdown) dropdown->gameObject()->SetActive(shown);
}

void SearchableDropdown::OnTextChanged(const std::string& text) {
    if (!dropdown) return;
    dropdown->ClearOptions();
    if (StringUtils::Utf16Length(text) <= 1) {
        ShowList(false);
        return;
    }
    const std::string needle = StringUtils::ToLower(text);
    std::vector<LocationServiceOutput> found;
    for (const auto& option : allOptions) {
        if (option.title && StringUtils::ToLower(*option.title).find(needle) != std::string::npos)
            found.push_back(option);
    }
    if (found.empty()) {
        ShowList(false);
        return;
    }
    ShowList(true);
    dropdown->SetData(std::move(found));
}

void SearchableDropdown::OnPicked(const LocationServiceOutput& option) {
    if (!dropdown || dropdown->count() == 0) return;
    _value = option;
    if (searchInput) searchInput->SetText(option.title.value_or(""));
    ShowList(false);
}

}  // namespace Palquin::Presentation::Widgets
