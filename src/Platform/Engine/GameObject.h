#pragma once

// A node of the scene tree: a name, an active flag, a rectangle, components and children.
//
//   GameObject* dialog = GameObject::Create("Dialog", canvas, /*active=*/false);
//   auto* box = dialog->AddComponent<MessageBox>();   // Awake and OnEnable wait for SetActive(true)
//
// Ownership: root objects belong to the runtime (they make up the loaded scene,
// unless marked to survive loads); a game object owns its components and children.
// `Destroy` takes effect at the end of the frame: the object, its components and
// its children get OnDisable and OnDestroy (parents before children) and are then
// freed; `Weak` handles answer nullptr from then on. Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Messages.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/RectTransform.h"

namespace Palquin::Platform::Engine {

class Runtime;

class GameObject : public Object {
public:
    // Makes a new object under `parent` (a root object of the current scene when null).
    // Needs a current runtime.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr,
                              bool active = true);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    GameObject* parent() const { return parent_; }
    // Moves the object under `parent` as its last child (null: a root object).
    // Refused (with an error in the log) when `parent` is the object or one of its descendants.
    void SetParent(GameObject* parent);
    std::size_t childCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    GameObject* root();
    // "Root/Panel/Title", for logs.
    std::string path() const;

    RectTransform& rectTransform() { return rect_; }
    const RectTransform& rectTransform() const { return rect_; }
    RectTransform& transform() { return rect_; }

    // Relative path of child names ("Panel/Title"); inactive children included.
    GameObject* FindChild(std::string_view path) const;
    // Global lookup among active objects: "/Canvas/Panel" from a root, "Panel/Title"
    // from any object named "Panel", or a bare name anywhere (depth first).
    static GameObject* Find(std::string_view path);
    // The first T in the scene: root objects in order, each searched as
    // GetComponentInChildren does (inactive objects only when asked). Null when
    // none; scenes that hold one manager of a kind find it so.
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false);

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first; inactive objects are skipped
    // unless `includeInactive`.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    std::size_t componentCount() const { return components_.size(); }
    Component* GetComponentAt(std::size_t index) const {
        return index < components_.size() ? components_[index].get() : nullptr;
    }

    // Calls `name` on every component of this active object. With RequireReceiver, a
    // message nobody answers is reported as an error in the log. True when someone answered.
    bool SendMessage(std::string_view name, const MessageArg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // The same on this object and all its active descendants.
    bool BroadcastMessage(std::string_view name, const MessageArg& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

    bool isPersistent() const { return persistent_; }
    // The runtime the object lives in.
    Runtime& runtime() const { return *runtime_; }

private:
    friend class Runtime;
    friend class RectTransform;
    friend class Component;
    friend class Object;
    friend struct Messages;
    explicit GameObject(std::string name, Runtime& runtime);
    Component* Attach(std::unique_ptr<Component> component, const MessageTable* messages,
                      std::uint8_t frameHooks);
    void RefreshActive();
    std::vector<std::unique_ptr<GameObject>>& siblings();
    std::size_t Broadcast(std::string_view name, const MessageArg& arg);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    // The current runtime's root objects (none without a runtime).
    static std::vector<GameObject*> CurrentRoots();

    std::string name_;
    Runtime* runtime_;
    RectTransform rect_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool gone_ = false;  // destruction is under way
};

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), Detail::MessageTableFor<T>(), Component::FrameHooksOf<T>());
    return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->gone_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->gone_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (c->gone_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : children_) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <typename T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* root : CurrentRoots()) {
        if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace Palquin::Platform::Engine
