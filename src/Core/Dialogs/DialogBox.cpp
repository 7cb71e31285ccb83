#include "Core/Dialogs/DialogBox.h"

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Extentions/ComponentExtentions.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Routine.h"
#include "Platform/UI/RectGeometry.h"

namespace Palquin::Core::Dialogs {

using Extentions::ComponentExtentions;
using Platform::Engine::Vector2;
using Platform::Engine::WaitForEndOfFrame;

void DialogBox::DeclareMessages(Platform::Engine::MessageTable& t) {
    Component::DeclareMessages(t);
    t.Add("OnOpenAnimationEvent", &DialogBox::OnOpenAnimationEvent);
    t.Add("OnCloseAnimationEvent", &DialogBox::OnCloseAnimationEvent);
}

DialogBox* DialogBox::AddOpeningHandler(Handler handler) {
    Keep(onOpening.Subscribe(std::move(handler)));
    return this;
}
DialogBox* DialogBox::AddOpenHandler(Handler handler) {
    Keep(onOpen.Subscribe(std::move(handler)));
    return this;
}
DialogBox* DialogBox::AddCloseHandler(Handler handler) {
    Keep(onClose.Subscribe(std::move(handler)));
    return this;
}
void DialogBox::Keep(Platform::Engine::Subscription subscription) { kept_.push_back(std::move(subscription)); }

void DialogBox::EnsureCreated() {
    if (created_) return;
    created_ = true;
    OnCreate();
}

void DialogBox::OnCreate() { animator_ = GetComponent<Platform::Animation::Animator>(); }

DialogBox* DialogBox::Open() {
    EnsureCreated();
    openToken_ = closeRequests_;
    gameObject()->SetActive(true);
    // With an animator the open clip starts on activation and calls OnOpenAnimationEvent at its end.
    if (!animator_) OnOpenAnimationEvent();
    escaping_ = false;
    onOpening.Raise(this);
    return this;
}

DialogBox* DialogBox::Close() {
    EnsureCreated();
    opened_ = false;
    ++closeRequests_;
    if (auto* a = animator_.Get()) a->SetTrigger(animParamClose);
    else OnCloseAnimationEvent();
    return this;
}

void DialogBox::Escape() {
    EnsureCreated();
    escaping_ = true;
}

void DialogBox::AtEndOfFrame(void (DialogBox::*step)()) {
    if (isActiveAndEnabled()) {
        ComponentExtentions::WaitFor(*this, WaitForEndOfFrame{}, [this, step] { (this->*step)(); });
        return;
    }
    // A hidden dialog cannot run tasks (a scene dialog closed twice, or hidden with its parent):
    // the manager carries the step so that the close still completes and leaves the stack.
    Platform::Engine::Weak<DialogBox> self(this);
    auto* manager = DialogBoxManager::current();
    if (manager && manager->isActiveAndEnabled()) {
        ComponentExtentions::WaitFor(*manager, WaitForEndOfFrame{}, [self, step] {
            if (auto* d = self.Get()) (d->*step)();
        });
        return;
    }
    (this->*step)();
}

void DialogBox::OnOpenAnimationEvent() { AtEndOfFrame(&DialogBox::CompleteOpen); }

void DialogBox::OnCloseAnimationEvent() { AtEndOfFrame(&DialogBox::CompleteClose); }

void DialogBox::CompleteOpen() {
    // A Close asked for before the opening completed wins: the dialog is on its way out.
    if (closeRequests_ == openToken_) opened_ = true;
    OnOpen();
}

void DialogBox::OnOpen() { onOpen.Raise(this); }

void DialogBox::CompleteClose() {
    gameObject()->SetActive(false);
    onClose.Raise(this);
}

std::optional<std::string> DialogBox::title() const {
    if (auto* t = titleText.Get()) return t->text();
    return std::nullopt;
}

void DialogBox::SetTitle(const std::string& value) {
    if (auto* t = titleText.Get()) {
        t->SetRichText(false);
        t->SetText(value);
    }
}

std::optional<std::string> DialogBox::message() const {
    if (auto* t = messageText.Get()) return t->text();
    return std::nullopt;
}

void DialogBox::SetMessage(const std::string& value) {
    if (auto* t = messageText.Get()) {
        t->SetRichText(false);
        t->SetText(value);
    }
}

DialogBox* DialogBox::SetMarkupText(const std::string& value) {
    if (auto* t = messageText.Get()) {
        t->SetRichText(true);
        t->SetText(value);
    }
    return this;
}

Vector2 DialogBox::size() const {
    if (auto* f = form.Get()) return Platform::UI::RectGeometry::GetSize(f->rectTransform());
    return {0, 0};
}

void DialogBox::SetSizeValue(Vector2 value) {
    if (auto* f = form.Get()) f->rectTransform().sizeDelta = value;
}

DialogBox* DialogBox::SetText(const std::string& value) {
    SetMessage(value);
    return this;
}

DialogBox* DialogBox::SetWidth(float width) {
    SetSizeValue({width, size().y});
    return this;
}

DialogBox* DialogBox::SetHeight(float height) {
    SetSizeValue({size().x, height});
    return this;
}

DialogBox* DialogBox::SetSize(Vector2 value) {
    SetSizeValue(value);
    return this;
}

}  // namespace Palquin::Core::Dialogs
