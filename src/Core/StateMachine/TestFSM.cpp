#include "Core/StateMachine/TestFSM.h"

#include "Core/Logs/LoggerWrapper.h"

namespace Palquin::Core::StateMachine {

void TestFSM::Build() {
    if (machine_) return;
    using Edges = std::map<CarEvent, Transition<CarState>>;
    auto print = [](const char* text) {
        return [text] { Logs::PlatformLogSink()(Logs::LogLevel::Info, text); };
    };
    states_.clear();
    states_.emplace_back(CarState::CarParked, Edges{{CarEvent::Ignite, {CarState::EngineRunning}}});
    states_.emplace_back(CarState::EngineRunning,
                         Edges{{CarEvent::Throttle, {CarState::CarMoving}}, {CarEvent::FuelOut, {CarState::PullOver}}},
                         print("OnEnter"), print("OnExit"));
    states_.emplace_back(CarState::CarMoving,
                         Edges{{CarEvent::ReachedDest, {CarState::Stop}}, {CarEvent::FuelOut, {CarState::PullOver}}});
    states_.emplace_back(CarState::Stop, Edges{{CarEvent::Ignite, {CarState::EngineRunning}}});
    states_.emplace_back(CarState::PullOver, Edges{{CarEvent::SpareGas, {CarState::InjectGas}},
                                                   {CarEvent::NoSpareGas, {CarState::CallEmegency}}});
    states_.emplace_back(CarState::CallEmegency);
    states_.emplace_back(CarState::InjectGas, Edges{{CarEvent::Ignite, {CarState::EngineRunning}}});
    machine_ = std::make_unique<FiniteStateMachine<CarState, CarEvent>>(states_, CarState::CarParked, true);
    machine_->Start();
}

void TestFSM::OnCarEventChange(int value) {
    Build();
    if (value < 0 || value > static_cast<int>(CarEvent::NoSpareGas)) return;
    machine_->Trigger(static_cast<CarEvent>(value));
}

void TestFSM::ForceSelect(Platform::UI::Dropdown* dropdown) {
    if (dropdown) OnCarEventChange(dropdown->value());
}

}  // namespace Palquin::Core::StateMachine
