#pragma once

// A small event-driven state machine over two value types (enumerations in
// practice). Trigger(event) follows the current state's edge for that event:
// exit action of the old state, the edge's action, then the enter action of the
// new state. Every step is logged under "FiniteStateMachine: " (only the
// warning about an event without an edge when verbose logging is off).
//
//   std::vector<StateDescriptor<Car, CarEvent>> states{
//       {Car::Parked, {{CarEvent::Ignite, {Car::Running}}}},
//       {Car::Running, {}, [] { log("OnEnter"); }, [] { log("OnExit"); }}};
//   FiniteStateMachine<Car, CarEvent> car(states, Car::Parked, true);
//   car.Start(); car.Trigger(CarEvent::Ignite);
//
// The machine keeps a reference to the caller's list: the list must outlive it
// and every state an edge targets (and the initial one) must be in it. A
// Trigger before Start, or an edge to a state the list lacks, throws
// std::logic_error instead of following a missing state. Runs on the calling
// thread, without locks.

#include <boost/describe/enum.hpp>
#include <boost/describe/enum_to_string.hpp>
#include <fmt/format.h>

#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Core/Logs/LoggerWrapper.h"

namespace Palquin::Core::StateMachine {

namespace Detail {
// Enumerations print as their names: the caller's to_string, else the names
// BOOST_DESCRIBE_ENUM gives them; the number only for a value without a name.
template <typename T>
std::string ValueText(const T& value) {
    if constexpr (requires { to_string(value); }) {
        return std::string(to_string(value));
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (boost::describe::has_describe_enumerators<T>::value) {
            if (const char* name = boost::describe::enum_to_string(value, nullptr)) return name;
        }
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (requires(std::ostream& os) { os << value; }) {
        std::ostringstream s;
        s << value;
        return s.str();
    } else {
        return "?";
    }
}
}  // namespace Detail

template <typename TState>
struct Transition {
    std::function<void()> action;
    TState state;

    Transition(TState target, std::function<void()> act = nullptr) : action(std::move(act)), state(target) {}
};

template <typename TState, typename TEvent>
struct StateDescriptor {
    TState id;
    std::function<void()> onEnter;
    std::function<void()> onExit;
    // Null (nullopt) for a state without edges.
    std::optional<std::map<TEvent, Transition<TState>>> transitions;

    explicit StateDescriptor(TState state) : id(state) {}
    StateDescriptor(TState state, std::optional<std::map<TEvent, Transition<TState>>> edges,
                    std::function<void()> enter = nullptr, std::function<void()> exit = nullptr)
        : id(state), onEnter(std::move(enter)), onExit(std::move(exit)), transitions(std::move(edges)) {}

    // "{id} @ StateDescriptor".
    std::string ToString() const { return fmt::format("{0} @ {1}", Detail::ValueText(id), "StateDescriptor"); }
};

template <typename TState, typename TEvent>
class FiniteStateMachine {
public:
    using Descriptor = StateDescriptor<TState, TEvent>;

    FiniteStateMachine(std::vector<Descriptor>& stateDescriptors, TState initialState, bool verboseLogging,
                       Logs::LogSink sink = {})
        : stateDescriptors_(stateDescriptors),
          initialState_(initialState),
          verboseLogging_(verboseLogging),
          sink_(sink ? std::move(sink) : Logs::PlatformLogSink()) {
        initialIndex_ = IndexOf(initialState);
    }

    // The first descriptor of the list with that id; null when none.
    Descriptor* FindStateDescriptor(const TState& state) {
        auto index = IndexOf(state);
        return index ? &stateDescriptors_[*index] : nullptr;
    }

    void Start() {
        if (!initialIndex_) throw std::logic_error("FiniteStateMachine: the initial state has no descriptor.");
        currentIndex_ = initialIndex_;
        isActive_ = true;
        Log(fmt::format("Start and enter state {0}", current()->ToString()), true, false);
        if (current()->onEnter) current()->onEnter();
    }

    void Stop() {
        isActive_ = false;
        Log(fmt::format("Stop {0}", CurrentText()), true, false);
    }

    void Resume() {
        isActive_ = true;
        Log(fmt::format("Resume {0}", CurrentText()), true, false);
    }

    void Trigger(const TEvent& event) {
        if (!currentIndex_) throw std::logic_error("FiniteStateMachine: Trigger before Start.");
        // Copied: the actions may change the caller's list.
        const Descriptor from = *current();
        if (!from.transitions) {
            Log(fmt::format("Internal transition for state {0}", Detail::ValueText(from.id)), true, false);
            return;
        }
        auto edge = from.transitions->find(event);
        if (edge == from.transitions->end()) {
            Log(fmt::format("No transition for event {0}", Detail::ValueText(event)), false, true);
            return;
        }
        const auto target = IndexOf(edge->second.state);
        if (!target) throw std::logic_error("FiniteStateMachine: a transition targets a state without a descriptor.");
        Log(fmt::format("Exit state {0}", from.ToString()), true, false);
        if (from.onExit) from.onExit();
        Log(fmt::format("Execute transition action {0}", Detail::ValueText(from.id)), true, false);
        if (edge->second.action) edge->second.action();
        currentIndex_ = IndexOf(edge->second.state);
        Log(fmt::format("Enter state {0}", current()->ToString()), true, false);
        if (current()->onEnter) current()->onEnter();
    }

    void Log(const std::string& value, bool isVerbose, bool isWarning) const {
        if (isVerbose && !verboseLogging_) return;
        sink_(isWarning ? Logs::LogLevel::Warning : Logs::LogLevel::Info, "FiniteStateMachine: " + value);
    }

    // Null until Start.
    const Descriptor* currentStateDescriptor() const { return currentIndex_ ? &stateDescriptors_[*currentIndex_] : nullptr; }
    const Descriptor* initialStateDescriptor() const {
        return initialIndex_ ? &stateDescriptors_[*initialIndex_] : nullptr;
    }
    bool isActive() const { return isActive_; }
    bool verboseLogging() const { return verboseLogging_; }

private:
    std::optional<std::size_t> IndexOf(const TState& state) const {
        for (std::size_t i = 0; i < stateDescriptors_.size(); ++i) {
            if (stateDescriptors_[i].id == state) return i;
        }
        return std::nullopt;
    }
    const Descriptor* current() const { return &stateDescriptors_[*currentIndex_]; }
    std::string CurrentText() const { return currentIndex_ ? current()->ToString() : std::string("null"); }

    std::vector<Descriptor>& stateDescriptors_;
    TState initialState_;
    bool verboseLogging_;
    Logs::LogSink sink_;
    std::optional<std::size_t> initialIndex_;
    std::optional<std::size_t> currentIndex_;
    bool isActive_ = false;
};

template <typename TState, typename TEvent>
class FiniteStateMachineBuilder {
public:
    std::vector<StateDescriptor<TState, TEvent>> stateDescriptors;

    // Adds a bare state (no actions, no edges).
    FiniteStateMachineBuilder& In(TState state) {
        stateDescriptors.emplace_back(state);
        return *this;
    }
};

}  // namespace Palquin::Core::StateMachine
