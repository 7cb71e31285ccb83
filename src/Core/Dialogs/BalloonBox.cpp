#include "Core/Dialogs/BalloonBox.h"

#include <algorithm>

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
    FitForm();
    DialogBox::Open();
    return this;
}

BalloonBox* BalloonBox::Open(const std::string& value) {
    SetValue(value);
    FitForm();
    DialogBox::Open();
    return this;
}

void BalloonBox::FitForm() {
    auto* box = form.Get();
    auto* message = messageText.Get();
    if (!box || !message) return;
    auto& formRect = box->rectTransform();
    if (templateHeight_ <= 0) templateHeight_ = formRect.sizeDelta.y;
    constexpr float padding = 32, gap = 16, tallest = 1760;
    auto& messageRect = message->rectTransform();
    const float messageHeight = message->text().empty() ? 0.0f : message->GetPreferredHeight(messageRect.sizeDelta.x);
    auto* value = valueText.Get();
    const float valueHeight = value && value->gameObject()->activeSelf() ? value->rectTransform().sizeDelta.y : 0.0f;
    const float content = messageHeight + valueHeight + (messageHeight > 0 && valueHeight > 0 ? gap : 0.0f);
    const float height = std::clamp(content + 2 * padding, templateHeight_, tallest);
    formRect.sizeDelta.y = height;
    // The message from the top, the value at the bottom; a message longer than
    // the tallest balloon keeps its start in view.
    messageRect.sizeDelta.y = std::min(messageHeight, height - 2 * padding - valueHeight);
    messageRect.anchoredPosition.y = height / 2 - padding - messageRect.sizeDelta.y / 2;
    if (value) value->rectTransform().anchoredPosition.y = -height / 2 + padding + valueHeight / 2;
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
