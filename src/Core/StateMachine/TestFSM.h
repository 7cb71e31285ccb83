#pragma once

// The sample user of the state machine: a car driven from a drop-down list of
// its events, logging as it goes. The machine is built the first time the
// component runs (its first frame, or the first event before that).
//
//   fsm->ForceSelect(eventsDropdown);   // triggers the event chosen in the list
//
// Main thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "Core/StateMachine/FiniteStateMachine.h"
#include "Platform/Engine/Component.h"
#include "Platform/UI/Dropdown.h"

namespace Palquin::Core::StateMachine {

enum class CarState { CarParked = 0, EngineRunning = 1, CarMoving = 2, Stop = 3, PullOver = 4, CallEmegency = 5, InjectGas = 6 };
enum class CarEvent { Ignite = 0, Throttle = 1, ReachedDest = 2, FuelOut = 3, SpareGas = 4, NoSpareGas = 5 };

BOOST_DESCRIBE_ENUM(CarState, CarParked, EngineRunning, CarMoving, Stop, PullOver, CallEmegency, InjectGas)
BOOST_DESCRIBE_ENUM(CarEvent, Ignite, Throttle, ReachedDest, FuelOut, SpareGas, NoSpareGas)

class TestFSM : public Platform::Engine::Component {
public:
    // The index of an event, as the drop-down list holds them; others are ignored.
    void OnCarEventChange(int value);
    void ForceSelect(Platform::UI::Dropdown* dropdown);

    FiniteStateMachine<CarState, CarEvent>* machine() { return machine_.get(); }

protected:
    void Start() override { Build(); }

private:
    void Build();
    std::vector<StateDescriptor<CarState, CarEvent>> states_;
    std::unique_ptr<FiniteStateMachine<CarState, CarEvent>> machine_;
};

}  // namespace Palquin::Core::StateMachine
