#include "Platform/Engine/Component.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/Runtime.h"

namespace Palquin::Platform::Engine {

Component::~Component() = default;

RectTransform& Component::rectTransform() const { return gameObject_->rectTransform(); }

const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!gone_) gameObject_->runtime_->UpdateEnabledState(this);
}

bool Component::isActiveAndEnabled() const {
    return !gone_ && enabled_ && gameObject_->activeInHierarchy();
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (gone_ || !gameObject_->activeInHierarchy()) {
        Application::Log(LogType::Error, "Coroutine couldn't be started because the game object '" +
                                             gameObject_->name() + "' is inactive!");
        return {};
    }
    return routines_.Start(std::move(routine));
}

void Component::StopCoroutine(const Coroutine& coroutine) { routines_.Stop(coroutine); }

void Component::StopAllCoroutines() { routines_.StopAll(); }

void Component::Invoke(std::string name, double seconds, std::function<void()> fn) {
    gameObject_->runtime_->AddInvoke(this, std::move(name), seconds, 0, std::move(fn));
}

namespace {
std::function<void()> CallByName(Component* self, const std::string& name) {
    return [self, name] {
        const MessageTable* table = self->messageTable();
        if (!table || !table->Call(*self, name, {})) {
            Application::Log(LogType::Error, "Trying to Invoke method: " + self->name() + "." + name +
                                                 " couldn't be called.");
        }
    };
}
}  // namespace

void Component::Invoke(std::string name, double seconds) {
    auto fn = CallByName(this, name);
    Invoke(std::move(name), seconds, std::move(fn));
}

void Component::InvokeRepeating(std::string name, double delay, double period, std::function<void()> fn) {
    if (!(period > 0)) {
        Application::Log(LogType::Error, "InvokeRepeating " + name + " needs a period above zero.");
        return;
    }
    gameObject_->runtime_->AddInvoke(this, std::move(name), delay, period, std::move(fn));
}

void Component::InvokeRepeating(std::string name, double delay, double period) {
    auto fn = CallByName(this, name);
    InvokeRepeating(std::move(name), delay, period, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) { gameObject_->runtime_->CancelInvokes(this, &name); }

void Component::CancelInvoke() { gameObject_->runtime_->CancelInvokes(this, nullptr); }

bool Component::IsInvoking(std::string_view name) const { return gameObject_->runtime_->HasInvoke(this, &name); }

bool Component::IsInvoking() const { return gameObject_->runtime_->HasInvoke(this, nullptr); }

bool Component::SendMessage(std::string_view name, const MessageArg& arg, SendMessageOptions options) {
    return gameObject_->SendMessage(name, arg, options);
}

bool Component::BroadcastMessage(std::string_view name, const MessageArg& arg, SendMessageOptions options) {
    return gameObject_->BroadcastMessage(name, arg, options);
}

}  // namespace Palquin::Platform::Engine
