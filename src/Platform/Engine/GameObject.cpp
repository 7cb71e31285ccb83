/*
 * Keeps the tree of game objects: who owns whom, which objects count as active, how they are
 * looked up by path and how messages reach their components. A parent owns its children, and the
 * runtime's root list owns objects without a parent, so moving an object means handing its owning
 * pointer from one list to another. SetActive and SetParent both end in RefreshActive, which
 * caches the effective state in activeInHierarchy_ and carries changes down the tree. Find,
 * SendMessage and Broadcast read that cached flag instead of walking up the ancestors. The
 * RectTransform functions are a view of the same tree and hold no links of their own.
 */
#include "Platform/Engine/GameObject.h"

#include <algorithm>

#include "Platform/Engine/Application.h"
#include "Platform/Engine/Runtime.h"

namespace Palquin::Platform::Engine {

namespace {

// Splits "a/b/c" into its first segment and the rest; empty segments are skipped.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // Only leading slashes are stripped here, so "/a//b" yields "a" and "/b", and the next call
    // strips the slash left on the rest.
    auto slash = path.find('/');
    if (slash == std::string_view::npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// Tests the object before its children, so the shallowest match on a branch wins. An inactive
// object ends the search of its whole branch, since nothing below it can be active.
GameObject* FindActiveDepthFirst(GameObject* object, std::string_view path) {
    if (!object->activeInHierarchy()) return nullptr;
    auto [first, rest] = SplitFirst(path);
    if (object->name() == first) {
        if (rest.empty()) return object;
        GameObject* found = object->FindChild(rest);
        if (found && found->activeInHierarchy()) return found;
    }
    // Also reached when the first name matched but the rest of the path did not: for "a/b",
    // another "a" deeper down may still have the "b".
    for (std::size_t i = 0; i < object->childCount(); ++i) {
        if (GameObject* found = FindActiveDepthFirst(object->GetChild(i), path)) return found;
    }
    return nullptr;
}

}  // namespace

// ---- Object statics --------------------------------------------------------

void Object::Destroy(Object* object) {
    Runtime* rt = Runtime::TryCurrent();
    if (rt && object) rt->RequestDestroy(object);
}

void Object::DestroyImmediate(Object* object) {
    if (Runtime* rt = Runtime::TryCurrent()) rt->DestroyImmediate(object);
}

void Object::Destroy(Object* object, double seconds) {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt || !object) return;
    // A delay of zero or less takes the same route as the undelayed overload. Otherwise the due
    // time is absolute: 2.5 seconds asked for at time 10 is stored as 12.5.
    if (seconds <= 0) {
        rt->RequestDestroy(object);
        return;
    }
    // Held weakly because the object may be destroyed by other means before the delay is over.
    rt->delayedDestroy_.push_back({Weak<Object>(object), rt->time_.time + seconds});
}

void Object::DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    }
    // The mark goes on the root, so asking for one child or component keeps its entire tree. Null,
    // or an object of another kind, changes nothing.
    if (go) go->root()->persistent_ = true;
}

// ---- GameObject ------------------------------------------------------------

GameObject::GameObject(std::string name, Runtime& runtime)
    : name_(std::move(name)), runtime_(&runtime), rect_(*this) {}

GameObject::~GameObject() {
    // Children first, then components, each after the hooks already ran.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent, bool active) {
    return Runtime::Current().CreateObject(std::move(name), parent, active);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const MessageTable* messages,
                              std::uint8_t frameHooks) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->messages_ = messages;
    raw->frameHooks_ = frameHooks;
    components_.push_back(std::move(component));
    // Registration comes last because the runtime receives the bare pointer: its owner, message
    // table and hook mask must be in place by then.
    runtime_->RegisterComponent(raw);
    return raw;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActive();
}

void GameObject::RefreshActive() {
    // Only the direct parent is consulted, so a parent's flag must be settled before its children
    // are refreshed. Under an inactive parent, SetActive(true) changes activeSelf_ alone and stops
    // at the next line.
    const bool desired = !gone_ && activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (desired == activeInHierarchy_) return;
    // Stored before any hook runs, so hooks read the new state and a nested SetActive compares
    // against it.
    activeInHierarchy_ = desired;
    // Walked by index with the size read again each time, because a hook may add components and
    // reallocate the vector.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->gone_) continue;
        runtime_->UpdateEnabledState(c);
        if (!desired) c->routines_.StopAll();
        // A hook flipped the object again; that nested refresh has done the rest.
        if (activeInHierarchy_ != desired) return;
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->RefreshActive();
        if (activeInHierarchy_ != desired) return;
    }
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_) return;
    // Walks up from the new parent; meeting this object there, or being given itself, would close
    // a loop that root() and path() could never leave.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            Application::Log(LogType::Error, "Cannot put " + path() + " under itself or its own child.");
            return;
        }
    }
    // Must be fetched while parent_ still names the old parent, since siblings() chooses the list
    // from it.
    auto* from = &siblings();
    auto it = std::find_if(from->begin(), from->end(), [this](const auto& s) { return s.get() == this; });
    if (it == from->end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    from->erase(it);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else {
        runtime_->AddRoot(std::move(self));
    }
    RefreshActive();
}

// Matches inactive children too, and callers that need active ones check the result. Among
// children of the same name the first in sibling order is taken, with no return to the others if
// the rest of the path fails. An empty path gives the object itself.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    std::string_view rest = path;
    while (true) {
        auto [first, remaining] = SplitFirst(rest);
        if (first.empty()) return const_cast<GameObject*>(current);
        GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (!child->gone_ && child->name_ == first) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        rest = remaining;
        if (rest.empty()) return next;
    }
}

std::vector<GameObject*> GameObject::CurrentRoots() {
    std::vector<GameObject*> roots;
    if (Runtime* rt = Runtime::TryCurrent()) {
        for (std::size_t i = 0; i < rt->rootCount(); ++i) roots.push_back(rt->GetRoot(i));
    }
    return roots;
}

GameObject* GameObject::Find(std::string_view path) {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt || path.empty()) return nullptr;
    // A leading slash ties the first name to a root; without it the path may start at any depth.
    if (path.front() == '/') {
        auto [first, rest] = SplitFirst(path);
        for (std::size_t i = 0; i < rt->rootCount(); ++i) {
            GameObject* r = rt->GetRoot(i);
            if (r->name_ != first || !r->activeInHierarchy_) continue;
            if (rest.empty()) return r;
            GameObject* found = r->FindChild(rest);
            if (found && found->activeInHierarchy_) return found;
        }
        return nullptr;
    }
    for (std::size_t i = 0; i < rt->rootCount(); ++i) {
        if (GameObject* found = FindActiveDepthFirst(rt->GetRoot(i), path)) return found;
    }
    return nullptr;
}

bool GameObject::SendMessage(std::string_view name, const MessageArg& arg, SendMessageOptions options) {
    // An inactive object counts as having no receiver, so RequireReceiver logs an error for it as
    // well.
    const std::size_t answered = activeInHierarchy_ ? Messages::Dispatch(*this, name, arg) : 0;
    if (answered == 0 && options == SendMessageOptions::RequireReceiver) {
        Application::Log(LogType::Error, "SendMessage " + std::string(name) + " has no receiver!");
    }
    return answered > 0;
}

std::size_t GameObject::Broadcast(std::string_view name, const MessageArg& arg) {
    if (!activeInHierarchy_) return 0;
    std::size_t answered = Messages::Dispatch(*this, name, arg);
    for (std::size_t i = 0; i < children_.size(); ++i) answered += children_[i]->Broadcast(name, arg);
    return answered;
}

bool GameObject::BroadcastMessage(std::string_view name, const MessageArg& arg, SendMessageOptions options) {
    const std::size_t answered = Broadcast(name, arg);
    if (answered == 0 && options == SendMessageOptions::RequireReceiver) {
        Application::Log(LogType::Error, "BroadcastMessage " + std::string(name) + " has no receiver!");
    }
    return answered > 0;
}

std::size_t Messages::Dispatch(GameObject& object, std::string_view name, const MessageArg& arg) {
    std::size_t answered = 0;
    const std::size_t n = object.components_.size();
    // The count taken beforehand keeps components added by a handler out of this message; the
    // second bound covers a list that shrinks meanwhile.
    for (std::size_t i = 0; i < n && i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->gone_ || !c->messageTable()) continue;
        try {
            if (c->messageTable()->Call(*c, name, arg)) ++answered;
        } catch (...) {
            // A handler that throws did receive the message, so the sender does not log a missing
            // receiver on top of the exception.
            ++answered;
            if (Runtime* rt = Runtime::TryCurrent()) rt->ReportException(std::current_exception(), "message");
        }
    }
    return answered;
}

// ---- RectTransform tree helpers ----------------------------------------------

std::vector<std::unique_ptr<GameObject>>& GameObject::siblings() {
    return parent_ ? parent_->children_ : runtime_->roots_;
}

RectTransform* RectTransform::parent() const {
    GameObject* p = gameObject_->parent();
    return p ? &p->rectTransform() : nullptr;
}

void RectTransform::SetParent(RectTransform* parent) {
    gameObject_->SetParent(parent ? parent->gameObject() : nullptr);
}

std::size_t RectTransform::childCount() const { return gameObject_->childCount(); }

RectTransform* RectTransform::GetChild(std::size_t index) const {
    GameObject* c = gameObject_->GetChild(index);
    return c ? &c->rectTransform() : nullptr;
}

RectTransform* RectTransform::Find(std::string_view path) const {
    GameObject* c = gameObject_->FindChild(path);
    return c ? &c->rectTransform() : nullptr;
}

std::size_t RectTransform::GetSiblingIndex() const {
    auto* siblings = &gameObject_->siblings();
    for (std::size_t i = 0; i < siblings->size(); ++i) {
        if ((*siblings)[i].get() == gameObject_) return i;
    }
    return 0;
}

void RectTransform::SetSiblingIndex(std::size_t index) {
    auto* siblings = &gameObject_->siblings();
    const std::size_t from = GetSiblingIndex();
    if (siblings->empty()) return;
    // Clamping lets SetAsLastSibling pass the largest size_t to mean the end.
    const std::size_t to = std::min(index, siblings->size() - 1);
    if (from == to) return;
    auto self = std::move((*siblings)[from]);
    siblings->erase(siblings->begin() + static_cast<std::ptrdiff_t>(from));
    // The index is the final position, counted after removal: moving A to 2 in A B C D leaves B C
    // D, then gives B C A D.
    siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
}

void RectTransform::SetAsFirstSibling() { SetSiblingIndex(0); }

void RectTransform::SetAsLastSibling() { SetSiblingIndex(static_cast<std::size_t>(-1)); }

}  // namespace Palquin::Platform::Engine
