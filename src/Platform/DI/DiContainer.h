#pragma once

// The dependency-injection container of the composition root.
//
//   DiContainer container;
//   container.Bind<IJsonService, JsonService>();                // one shared instance
//   container.BindInstance<ServerSettings>(settings);           // made elsewhere, not owned
//   container.BindTransient<IHttpRequest, HttpRequest>();      // a new one per consumer
//   auto& api = container.Resolve<IStartupApi>();              // made now, with what it needs
//   container.Inject(*screen);                                 // calls screen->InjectServices(...)
//
// Nothing is made when bound: an object comes into being the first time something
// asks for it, and what its constructor needs is resolved the same way, recursively.
// The container picks the constructor with the most parameters it can fill; each
// parameter may be `T&`, `const T&`, `T*`, `std::shared_ptr<T>` or `std::vector<T*>`
// (every binding of T, in binding order). `Inject(object)` calls the object's
// `InjectServices` with each parameter resolved the same way, deduced from its
// signature; objects the container makes get that call too, after construction.
//
// A missing binding, two bindings where one is asked for, and a dependency cycle
// throw DiError naming the types. The container owns what it creates and destroys
// it newest first; ready instances stay their owner's. Main thread only.

#include "Platform/Engine/Component.h"
#include "Platform/Engine/GameObject.h"

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Palquin::Platform::DI {

class DiError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The readable name of a type, for error messages.
std::string TypeName(const std::type_info& type);

class DiContainer;

namespace Detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsPointerVector : std::false_type {};
template <class T>
struct IsPointerVector<std::vector<T*>> : std::true_type {
    using Element = T;
};

// Stands for one constructor or injection parameter and turns into whatever that
// parameter's type is, resolved from the container. Never turns into `Self`, so a
// class's copy and move constructors are not mistaken for injection constructors.
template <class Self>
struct Argument {
    DiContainer* container;
    mutable std::any storage;  // holds values handed out by reference; lives for the call

    template <class T, class = std::enable_if_t<!std::is_same_v<std::remove_cv_t<T>, Self>>>
    operator T&() const;
};

template <class C, std::size_t... I>
constexpr bool ConstructibleWith(std::index_sequence<I...>) {
    return std::is_constructible_v<C, decltype((void)I, Argument<C>{})...>;
}

// The largest parameter count (up to 12) with which C can be built from arguments.
template <class C, int N = 12>
constexpr int ConstructorArity() {
    if constexpr (N < 0) {
        return -1;
    } else if constexpr (ConstructibleWith<C>(std::make_index_sequence<N>{})) {
        return N;
    } else {
        return ConstructorArity<C, N - 1>();
    }
}

template <class T>
concept HasInjectServices = requires { &T::InjectServices; };

template <class M>
struct MethodTraits;
template <class R, class Cls, class... Ps>
struct MethodTraits<R (Cls::*)(Ps...)> {
    static constexpr std::size_t arity = sizeof...(Ps);
};
template <class R, class Cls, class... Ps>
struct MethodTraits<R (Cls::*)(Ps...) noexcept> {
    static constexpr std::size_t arity = sizeof...(Ps);
};

// One shared object behind one or more bindings.
struct Slot {
    void* instance = nullptr;          // the object as its concrete type
    std::shared_ptr<void> owner;       // keeps it alive; empty for a ready instance bound by reference
    bool creating = false;
    std::function<std::pair<void*, std::shared_ptr<void>>(DiContainer&)> create;
    std::string name;
};

struct Binding {
    std::shared_ptr<Slot> slot;  // shared bindings
    bool transient = false;
    // Gives the object as the bound type (cast from the concrete one), making it when needed.
    std::function<std::pair<void*, std::shared_ptr<void>>(DiContainer&)> get;
};

}  // namespace Detail

class DiContainer {
public:
    DiContainer();
    // Destroys what it made, newest first, beginning with the objects it made for
    // components (at once, so no component runs on freed services). Not from a hook
    // of one of those components.
    ~DiContainer();
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    // Interface to class, one shared instance made on first use.
    template <class I, class C>
    void Bind() {
        static_assert(std::is_base_of_v<I, C>, "The class must implement the interface");
        BindSlot<C, I>(MakeSlot<C>());
    }
    // The class bound to itself, one shared instance.
    template <class C>
    void BindSelf() {
        BindSlot<C, C>(MakeSlot<C>());
    }
    // The class and each listed interface, all answered by one shared instance.
    template <class C, class... Is>
    void BindSelfAndInterfaces() {
        static_assert((std::is_base_of_v<Is, C> && ...), "The class must implement every interface");
        auto slot = MakeSlot<C>();
        BindSlot<C, C>(slot);
        (BindSlot<C, Is>(slot), ...);
    }
    // Interface to class, a new instance for every resolution (owned by the container).
    template <class I, class C>
    void BindTransient() {
        static_assert(std::is_base_of_v<I, C>, "The class must implement the interface");
        Detail::Binding binding;
        binding.transient = true;
        binding.get = [](DiContainer& c) -> std::pair<void*, std::shared_ptr<void>> {
            auto [object, owner] = c.Create<C>();
            c.Keep(owner);
            return {static_cast<I*>(static_cast<C*>(object)), owner};
        };
        Add(typeid(I), std::move(binding));
    }
    // A ready object, handed over unchanged; the caller keeps it alive.
    template <class T>
    void BindInstance(T& instance) {
        auto slot = std::make_shared<Detail::Slot>();
        slot->instance = &instance;
        slot->name = TypeName(typeid(T));
        BindSlot<T, T>(slot);
    }
    // A ready object whose ownership the container shares.
    template <class T>
    void BindInstance(std::shared_ptr<T> instance) {
        if (!instance) throw DiError("A null instance cannot be bound for " + TypeName(typeid(T)));
        auto slot = std::make_shared<Detail::Slot>();
        slot->instance = instance.get();
        slot->owner = instance;
        slot->name = TypeName(typeid(T));
        BindSlot<T, T>(slot);
    }
    // A component on a new game object of its own, one shared instance: the object is
    // made (kept across scene loads), the component added and injected (when it has an
    // injection method) on first use.
    // Needs a current runtime then.
    template <class C, class... Is>
    void BindComponentOnNewObject() {
        static_assert(std::is_base_of_v<Engine::Component, C>, "Only a component can live on a new object");
        auto slot = std::make_shared<Detail::Slot>();
        slot->name = TypeName(typeid(C));
        slot->create = [](DiContainer& c) -> std::pair<void*, std::shared_ptr<void>> {
            Engine::GameObject* object = c.NewObject(typeid(C));
            C* component = object->AddComponent<C>();
            if constexpr (Detail::HasInjectServices<C>) c.Inject(*component);
            return {component, nullptr};
        };
        BindSlot<C, C>(slot);
        (BindSlot<C, Is>(slot), ...);
    }

    template <class T>
    bool HasBinding() const {
        auto it = bindings_.find(typeid(T));
        return it != bindings_.end() && !it->second.empty();
    }

    // The one object bound for T, made now if needed.
    template <class T>
    T& Resolve() {
        return *static_cast<T*>(ResolveOne(typeid(T)).first);
    }
    template <class T>
    std::shared_ptr<T> ResolveShared() {
        auto [object, owner] = ResolveOne(typeid(T));
        return std::shared_ptr<T>(owner, static_cast<T*>(object));
    }
    // Every object bound for T, in binding order; empty when there is none.
    template <class T>
    std::vector<T*> ResolveAll() {
        std::vector<T*> out;
        auto it = bindings_.find(typeid(T));
        if (it == bindings_.end()) return out;
        // Copy: making an object may add bindings and move the list.
        auto list = it->second;
        for (auto& binding : list) out.push_back(static_cast<T*>(binding.get(*this).first));
        return out;
    }

    // Calls object.InjectServices(...) with every parameter resolved.
    template <class Obj>
    void Inject(Obj& object) {
        static_assert(Detail::HasInjectServices<Obj>, "The object has no InjectServices method");
        Inject(object, &Obj::InjectServices);
    }
    // The same with another injection method.
    template <class Obj, class Method>
    void Inject(Obj& object, Method method) {
        constexpr std::size_t n = Detail::MethodTraits<Method>::arity;
        CallWithArguments<Obj>(object, method, std::make_index_sequence<n>{});
    }

    // Resolution of one parameter type (see the header comment); used by Argument.
    template <class T>
    T& ResolveParameter(std::any& storage);

private:
    template <class Obj, class Method, std::size_t... I>
    void CallWithArguments(Obj& object, Method method, std::index_sequence<I...>) {
        (object.*method)(((void)I, Detail::Argument<Obj>{this, {}})...);
    }

    template <class C>
    std::shared_ptr<Detail::Slot> MakeSlot() {
        auto slot = std::make_shared<Detail::Slot>();
        slot->name = TypeName(typeid(C));
        slot->create = [](DiContainer& c) -> std::pair<void*, std::shared_ptr<void>> {
            auto made = c.Create<C>();
            c.Keep(made.second);
            return made;
        };
        return slot;
    }

    template <class C, class I>
    void BindSlot(std::shared_ptr<Detail::Slot> slot) {
        Detail::Binding binding;
        binding.slot = slot;
        binding.get = [slot](DiContainer& c) -> std::pair<void*, std::shared_ptr<void>> {
            c.Fill(*slot);
            return {static_cast<I*>(static_cast<C*>(slot->instance)), slot->owner};
        };
        Add(typeid(I), std::move(binding));
    }

    // Makes a C with its constructor's parameters resolved, then injects it.
    template <class C>
    std::pair<void*, std::shared_ptr<void>> Create() {
        static_assert(!std::is_abstract_v<C>, "An interface cannot be made; bind it to a class");
        std::shared_ptr<C> object;
        if constexpr (std::is_aggregate_v<C>) {
            object = std::make_shared<C>();
        } else {
            constexpr int arity = Detail::ConstructorArity<C>();
            static_assert(arity >= 0, "The container cannot call any constructor of this class");
            object = Construct<C>(std::make_index_sequence<static_cast<std::size_t>(arity)>{});
        }
        if constexpr (Detail::HasInjectServices<C>) Inject(*object);
        return {object.get(), object};
    }

    template <class C, std::size_t... I>
    std::shared_ptr<C> Construct(std::index_sequence<I...>) {
        return std::make_shared<C>(((void)I, Detail::Argument<C>{this, {}})...);
    }

    void Add(const std::type_info& type, Detail::Binding binding);
    std::pair<void*, std::shared_ptr<void>> ResolveOne(const std::type_info& type);
    void Fill(Detail::Slot& slot);
    void Keep(std::shared_ptr<void> owner) { owned_.push_back(std::move(owner)); }
    Engine::GameObject* NewObject(const std::type_info& type);

    std::unordered_map<std::type_index, std::vector<Detail::Binding>> bindings_;
    std::vector<std::shared_ptr<void>> owned_;  // in creation order
    struct Objects;
    std::unique_ptr<Objects> objects_;  // game objects made for components
    std::vector<std::string> resolving_;  // the chain being made, for cycle messages
};

template <class T>
T& DiContainer::ResolveParameter(std::any& storage) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_pointer_v<U>) {
        using E = std::remove_cv_t<std::remove_pointer_t<U>>;
        storage = static_cast<U>(&Resolve<E>());
        return std::any_cast<U&>(storage);
    } else if constexpr (Detail::IsSharedPtr<U>::value) {
        using E = std::remove_cv_t<typename Detail::IsSharedPtr<U>::Element>;
        storage = U(ResolveShared<E>());
        return std::any_cast<U&>(storage);
    } else if constexpr (Detail::IsPointerVector<U>::value) {
        using E = std::remove_cv_t<typename Detail::IsPointerVector<U>::Element>;
        storage = U(ResolveAll<E>());
        return std::any_cast<U&>(storage);
    } else {
        return Resolve<U>();
    }
}

template <class Self>
template <class T, class>
Detail::Argument<Self>::operator T&() const {
    return container->template ResolveParameter<T>(storage);
}

}  // namespace Palquin::Platform::DI
