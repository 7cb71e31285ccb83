#pragma once

// Purpose: picks one location by typing part of its title. With two or more
// characters typed, a list below the field offers every option whose title
// holds them (case ignored); tapping an option makes it the value.
//
//   dropdown->allOptions = cities;                 // whoever uses the widget fills it
//   // the user types "تهر", taps "تهران": dropdown->value() is that city
//
// The list is a virtualised list of recycled cells whose delegate is the
// scroll controller. Fields are set in the scene before the objects first
// become active. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Template.h"
#include "Services/Models/Locations/LocationServiceOutput.h"

namespace Palquin::Platform::UI {
class Button;
class InputField;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::Widgets {

using Services::Models::Locations::LocationServiceOutput;

class SearchableDropdownItemView : public Platform::UI::ScrollerCellView {
public:
    Platform::UI::Text* text = nullptr;
    Platform::UI::Button* button = nullptr;
    std::function<void(const LocationServiceOutput&)> onClick;

    void Set(const LocationServiceOutput& option);
    const LocationServiceOutput& option() const { return _locationServiceOutput; }

protected:
    void Awake() override;

private:
    void Listen();
    LocationServiceOutput _locationServiceOutput;
    Platform::Engine::Weak<Platform::UI::Button> listened_;
    Platform::Engine::Subscription click_;
};

class SearchableDropdownScrollController : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    static constexpr float cellHeight = 67.6665f;

    std::function<void(const LocationServiceOutput&)> onClick;
    // Builds one SearchableDropdownItemView.
    Platform::UI::Template cellTemplate;
    std::optional<std::vector<LocationServiceOutput>> data;
    Platform::UI::Scroller* scroller = nullptr;

    void SetData(std::vector<LocationServiceOutput> options);
    void AddOptions(const std::vector<LocationServiceOutput>& options);
    void ClearOptions();
    std::size_t count() const { return data ? data->size() : 0; }

    int GetNumberOfCells(Platform::UI::Scroller& scroller) override;
    float GetCellViewSize(Platform::UI::Scroller& scroller, int dataIndex) override;
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& scroller, int dataIndex,
                                                int cellIndex) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Reload();
};

class SearchableDropdown : public Platform::Engine::Component {
public:
    Platform::UI::InputField* searchInput = nullptr;
    SearchableDropdownScrollController* dropdown = nullptr;
    std::vector<LocationServiceOutput> allOptions;

    const std::optional<LocationServiceOutput>& value() const { return _value; }
    void value(std::optional<LocationServiceOutput> v) { _value = std::move(v); }

protected:
    void Start() override;

private:
    void OnTextChanged(const std::string& text);
    void OnPicked(const LocationServiceOutput& option);
    void ShowList(bool shown);

    std::optional<LocationServiceOutput> _value;
    Platform::Engine::Subscription changed_;
};

}  // namespace Palquin::Presentation::Widgets
