#pragma once

// Injects the parts a screen makes after it was injected itself: rows of a list,
// cards, dialogs, views built on demand.
//
//   // inside the screen's InjectServices(..., DiContainer& container):
//   parts_ = PartInjector<UserDialogBox, RowView>(container);
//   // later, in a click handler or while filling a list:
//   parts_.Inject(*dialog);          // dialog->InjectServices(...) with the services found above
//
// What each listed type's `InjectServices` takes is resolved once, when the injector is
// made, so a missing binding fails where the screen itself is injected, and the screen
// holds a typed capability (these parts and nothing else) instead of the whole container.
// A parameter of a transient binding is therefore made once per injector and shared by
// the parts it injects. A part of a class derived from a listed type is injected through
// the first listed base (a virtual `InjectServices` reaches the override).
//
// A default-made injector injects nothing: screens built without a container (unit tests
// of a single view) keep working. Copies share what was resolved. The services resolved
// belong to the container, which outlives every screen. Main thread only, like the
// container.

#include "Platform/DI/DiContainer.h"

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Palquin::Platform::DI {

namespace Detail {

template <class M>
struct InjectionParameters;
template <class R, class Cls, class... Ps>
struct InjectionParameters<R (Cls::*)(Ps...)> {
    using Types = std::tuple<Ps...>;
};
template <class R, class Cls, class... Ps>
struct InjectionParameters<R (Cls::*)(Ps...) noexcept> {
    using Types = std::tuple<Ps...>;
};

// One parameter, resolved ahead of the call: references are kept as pointers,
// pointers, shared pointers and pointer lists as they are.
template <class P>
struct Resolved {
    using Plain = std::remove_cvref_t<P>;
    static constexpr bool byValue =
        std::is_pointer_v<Plain> || IsSharedPtr<Plain>::value || IsPointerVector<Plain>::value;
    using Stored = std::conditional_t<byValue, Plain, Plain*>;

    static Stored Get(DiContainer& container) {
        std::any storage;
        if constexpr (byValue) {
            return container.template ResolveParameter<Plain>(storage);
        } else {
            return &container.template ResolveParameter<Plain>(storage);
        }
    }
    static P Pass(Stored& stored) {
        if constexpr (byValue) {
            return stored;
        } else {
            return *stored;
        }
    }
};

template <class Part, class... Ps>
std::function<void(Part&)> MakePartInjection(DiContainer& container, std::tuple<Ps...>*) {
    using Tuple = std::tuple<typename Resolved<Ps>::Stored...>;
    // Braces: the parameters are resolved left to right, as a direct Inject does.
    auto resolved = std::make_shared<Tuple>(Tuple{Resolved<Ps>::Get(container)...});
    return [resolved](Part& part) {
        std::apply([&part](auto&... stored) { part.InjectServices(Resolved<Ps>::Pass(stored)...); }, *resolved);
    };
}

template <class T, class First, class... Rest>
constexpr std::size_t FirstBaseIndex() {
    if constexpr (std::is_base_of_v<First, T>) {
        return 0;
    } else {
        static_assert(sizeof...(Rest) > 0, "The part is not of a type this injector was made for");
        return 1 + FirstBaseIndex<T, Rest...>();
    }
}

}  // namespace Detail

template <class... Parts>
class PartInjector {
    static_assert(sizeof...(Parts) > 0, "Name the part types the injector serves");

public:
    PartInjector() = default;
    // Resolves now what every listed part's InjectServices needs; throws DiError, as
    // Resolve does, when a service is not bound.
    explicit PartInjector(DiContainer& container)
        : injections_(Make<Parts>(container)...), ready_(true) {}

    // Calls part.InjectServices(...) with the services resolved when the injector was made;
    // does nothing on a default-made injector.
    template <class T>
    void Inject(T& part) const {
        if (!ready_) return;
        constexpr std::size_t index = Detail::FirstBaseIndex<T, Parts...>();
        using Base = std::tuple_element_t<index, std::tuple<Parts...>>;
        std::get<index>(injections_)(static_cast<Base&>(part));
    }

    explicit operator bool() const { return ready_; }

private:
    template <class Part>
    static std::function<void(Part&)> Make(DiContainer& container) {
        static_assert(Detail::HasInjectServices<Part>, "A part must have an InjectServices method");
        using Types = typename Detail::InjectionParameters<decltype(&Part::InjectServices)>::Types;
        return Detail::MakePartInjection<Part>(container, static_cast<Types*>(nullptr));
    }

    std::tuple<std::function<void(Parts&)>...> injections_;
    bool ready_ = false;
};

}  // namespace Palquin::Platform::DI
