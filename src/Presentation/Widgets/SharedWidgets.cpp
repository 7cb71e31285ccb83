#include "Presentation/Widgets/SharedWidgets.h"

#include "Core/Utils/StringUtils.h"
#include "Platform/Engine/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"

namespace Palquin::Presentation::Widgets {

void AlphaHitTestButton::Awake() {
    image = GetComponent<Platform::UI::Image>();
    if (image) image->alphaHitTestMinimumThreshold = alphaThreshold;
}

void SubmitInputField::Awake() {
    if (!submitButton) return;
    click_ = submitButton->onClick.AddListener([this] {
        if (validation && !Validate()) return;
        onSubmit.Raise(text());
    });
}

std::string SubmitInputField::text() const {
    if (!inputField) return {};
    return Core::Utils::StringUtils::StripSurrogatePairs(inputField->text()).value_or("");
}

void SubmitInputField::text(const std::string& value) {
    if (inputField) inputField->SetText(Core::Utils::StringUtils::StripSurrogatePairs(value).value_or(""));
}

bool SubmitInputField::Validate() const { return !text().empty(); }

void SubmitInputField::interactable(bool value) {
    if (submitButton) submitButton->SetInteractable(value);
    if (inputField) inputField->SetInteractable(value);
    _interactable = value;
}

void OpenDirectLink::Start() {
    _button = GetComponent<Platform::UI::Button>();
    if (!_button) return;
    click_ = _button->onClick.AddListener([this] { Platform::Engine::Application::OpenURL(_link); });
}

}  // namespace Palquin::Presentation::Widgets
