#include "Platform/UI/Template.h"

#include <cctype>
#include <stdexcept>

namespace Palquin::Platform::UI {

Template::Template(std::string name, Factory factory)
    : state_(std::make_shared<const State>(State{std::move(name), std::move(factory)})) {}

const std::string& Template::name() const {
    static const std::string empty;
    return state_ ? state_->name : empty;
}

Engine::GameObject* Template::Instantiate(Engine::GameObject* parent) const {
    if (!state_ || !state_->factory) return nullptr;
    return state_->factory(parent);
}

const Template& TemplateLibrary::Register(std::string name, Template::Factory factory) {
    return Register(Template(std::move(name), std::move(factory)));
}

const Template& TemplateLibrary::Register(Template t) {
    templates_.push_back(std::move(t));
    return templates_.back();
}

const Template* TemplateLibrary::Find(std::string_view name, bool ignoreCase) const {
    for (const auto& t : templates_) {
        if (ignoreCase ? EqualsIgnoreCase(t.name(), name) : t.name() == name) return &t;
    }
    return nullptr;
}

const Template& TemplateLibrary::Get(std::string_view name, bool ignoreCase) const {
    if (auto* t = Find(name, ignoreCase)) return *t;
    throw std::out_of_range("No template named \"" + std::string(name) + "\"");
}

Engine::GameObject* TemplateLibrary::Instantiate(std::string_view name, Engine::GameObject* parent, bool ignoreCase) const {
    return Get(name, ignoreCase).Instantiate(parent);
}

std::vector<std::string> TemplateLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& t : templates_) out.push_back(t.name());
    return out;
}

}  // namespace Palquin::Platform::UI
