#pragma once

// Templates: named factories that build a fresh copy of an object tree under
// a parent (a dialog, a list cell, an item). Each copy is built anew, so copies
// never share widgets or state. The components' hooks follow the engine's rule
// (Component.h): a copy that is active under an active parent wakes (Awake,
// OnEnable) before `Instantiate` returns; one built hidden, or under a hidden
// parent, wakes when it is first shown.
//
//   TemplateLibrary dialogs;
//   dialogs.Register("Progressbox", [](GameObject* parent) { return BuildProgressBox(parent); });
//   auto* box = dialogs.Instantiate<ProgressBox>("progressBOX", canvas, /*ignoreCase=*/true);
//
// A `Template` is a cheap handle; copies of the handle are the same template
// (lists recycle cells per template by this identity). Main thread only.

#include <functional>
#include "Platform/Text/Ascii.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Engine/GameObject.h"

namespace Palquin::Platform::UI {

class Template {
public:
    // Builds the tree under `parent` and returns its root.
    using Factory = std::function<Engine::GameObject*(Engine::GameObject* parent)>;

    Template() = default;
    Template(std::string name, Factory factory);

    const std::string& name() const;
    bool valid() const { return state_ != nullptr; }
    explicit operator bool() const { return valid(); }
    // The same template (not merely the same name).
    bool SameAs(const Template& other) const { return state_ == other.state_; }
    const void* identity() const { return state_.get(); }

    // Null when the template is empty or its factory made nothing.
    Engine::GameObject* Instantiate(Engine::GameObject* parent) const;
    // The T on the copy's root (or below it); null when the copy has none.
    template <typename T>
    T* Instantiate(Engine::GameObject* parent) const {
        auto* root = Instantiate(parent);
        if (!root) return nullptr;
        if (auto* t = root->GetComponent<T>()) return t;
        return root->GetComponentInChildren<T>(true);
    }

private:
    struct State {
        std::string name;
        Factory factory;
    };
    std::shared_ptr<const State> state_;
};

class TemplateLibrary {
public:
    // A later template with an existing name is kept behind the earlier one;
    // lookups find the first registered.
    const Template& Register(std::string name, Template::Factory factory);
    const Template& Register(Template t);

    // The first template whose name equals `name` (letter case ignored when asked).
    const Template* Find(std::string_view name, bool ignoreCase = false) const;
    // Throws std::out_of_range naming the template when none is registered under it.
    const Template& Get(std::string_view name, bool ignoreCase = false) const;
    Engine::GameObject* Instantiate(std::string_view name, Engine::GameObject* parent, bool ignoreCase = false) const;
    template <typename T>
    T* Instantiate(std::string_view name, Engine::GameObject* parent, bool ignoreCase = false) const {
        return Get(name, ignoreCase).Instantiate<T>(parent);
    }
    std::vector<std::string> names() const;

private:
    std::vector<Template> templates_;
};

// Letter case folded for ASCII and left alone elsewhere, as names are ASCII.
using Platform::Text::EqualsIgnoreCase;

}  // namespace Palquin::Platform::UI
