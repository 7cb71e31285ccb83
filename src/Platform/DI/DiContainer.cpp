#include "Platform/DI/DiContainer.h"

#include "Platform/Engine/Object.h"
#include "Platform/Engine/Runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

namespace Palquin::Platform::DI {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && readable) ? readable : type.name();
    std::free(readable);
    return out;
}

struct DiContainer::Objects {
    std::vector<Engine::Weak<Engine::GameObject>> list;
};

DiContainer::DiContainer() : objects_(std::make_unique<Objects>()) {}

DiContainer::~DiContainer() {
    // Components first, at once: they were injected with the services below, so
    // none of their hooks may run after those are gone.
    if (Engine::Runtime::TryCurrent()) {
        for (auto it = objects_->list.rbegin(); it != objects_->list.rend(); ++it)
            if (auto* object = it->Get()) Engine::Object::DestroyImmediate(object);
    }
    bindings_.clear();
    // Newest first, so nothing outlives what it was made with.
    while (!owned_.empty()) owned_.pop_back();
}

void DiContainer::Add(const std::type_info& type, Detail::Binding binding) {
    bindings_[type].push_back(std::move(binding));
}

std::pair<void*, std::shared_ptr<void>> DiContainer::ResolveOne(const std::type_info& type) {
    auto it = bindings_.find(type);
    if (it == bindings_.end() || it->second.empty()) {
        std::string message = "No binding for " + TypeName(type);
        if (!resolving_.empty()) message += " (needed by " + resolving_.back() + ")";
        throw DiError(message);
    }
    if (it->second.size() > 1) {
        throw DiError("Several bindings for " + TypeName(type) + "; ask for std::vector<" + TypeName(type) +
                      "*> to get them all");
    }
    auto get = it->second.front().get;  // a copy: making the object may add bindings
    return get(*this);
}

void DiContainer::Fill(Detail::Slot& slot) {
    if (slot.instance) return;
    if (slot.creating) {
        std::string chain;
        for (const auto& name : resolving_) chain += name + " -> ";
        throw DiError("Circular dependency: " + chain + slot.name);
    }
    slot.creating = true;
    resolving_.push_back(slot.name);
    try {
        auto [object, owner] = slot.create(*this);
        slot.instance = object;
        slot.owner = std::move(owner);
    } catch (...) {
        slot.creating = false;
        resolving_.pop_back();
        throw;
    }
    slot.creating = false;
    resolving_.pop_back();
}

Engine::GameObject* DiContainer::NewObject(const std::type_info& type) {
    if (!Engine::Runtime::TryCurrent())
        throw DiError("No runtime to make the object of " + TypeName(type) + " on");
    std::string name = TypeName(type);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    auto* object = Engine::GameObject::Create(name);
    Engine::Object::DontDestroyOnLoad(object);
    objects_->list.emplace_back(object);
    return object;
}

}  // namespace Palquin::Platform::DI
