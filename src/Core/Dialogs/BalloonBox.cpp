#include "Core/Dialogs/BalloonBox.h"

#include "Platform/Engine/GameObject.h"

namespace Palquin::Core::Dialogs {

void BalloonBox::OnCreate() {
    DialogBox::OnCreate();
    for (auto* weak : {&formButton, &dimButton}) {
        if (auto* b = weak->Get()) Keep(b->onClick.AddListener([this] { Close(); }));
    }
}

BalloonBox* BalloonBox::Open(const std::string& message, const std::string& value) {
    SetMessage(message);
    SetValue(value);
    DialogBox::Open();
    return this;
}

BalloonBox* BalloonBox::Open(const std::string& value) {
    SetValue(value);
    DialogBox::Open();
    return this;
}

std::optional<std::string> BalloonBox::value() const {
    if (auto* t = valueText.Get()) return t->text();
    return std::nullopt;
}

void BalloonBox::SetValue(const std::string& value) {
    auto* t = valueText.Get();
    if (!t) return;
    t->SetRichText(false);
    t->SetText(value);
    t->gameObject()->SetActive(!value.empty());
}

void BalloonBox::Escape() {
    DialogBox::Escape();
    Close();
}

}  // namespace Palquin::Core::Dialogs
