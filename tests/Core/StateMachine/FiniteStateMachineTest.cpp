#include "Core/StateMachine/FiniteStateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace Car {
enum class State { CarParked = 0, EngineRunning = 1, CarMoving = 2, Stop = 3, PullOver = 4, CallEmegency = 5, InjectGas = 6 };
enum class Event { Ignite = 0, Throttle = 1, ReachedDest = 2, FuelOut = 3, SpareGas = 4, NoSpareGas = 5 };

std::string_view to_string(State s) {
    static constexpr std::string_view names[] = {"CarParked", "EngineRunning", "CarMoving", "Stop",
                                                 "PullOver",  "CallEmegency",  "InjectGas"};
    return names[static_cast<int>(s)];
}
std::string_view to_string(Event e) {
    static constexpr std::string_view names[] = {"Ignite", "Throttle", "ReachedDest", "FuelOut", "SpareGas", "NoSpareGas"};
    return names[static_cast<int>(e)];
}
}  // namespace Car

namespace Named {
enum class Light { Off = 0, On = 1 };
enum class Press { Switch = 0, Hold = 1 };
BOOST_DESCRIBE_ENUM(Light, Off, On)
BOOST_DESCRIBE_ENUM(Press, Switch, Hold)
}  // namespace Named

namespace {

using namespace Palquin::Core::StateMachine;
using Palquin::Core::Logs::LogLevel;
using Car::Event;
using Car::State;
using Machine = FiniteStateMachine<State, Event>;
using Descriptor = StateDescriptor<State, Event>;
using Edges = std::map<Event, Transition<State>>;

class FiniteStateMachineTest : public ::testing::Test {
protected:
    Palquin::Core::Logs::LogSink Sink() {
        return [this](LogLevel level, const std::string& line) {
            lines.push_back((level == LogLevel::Warning ? "W " : "I ") + line);
        };
    }
    void SetUp() override {
        states.push_back(Descriptor(State::CarParked, Edges{{Event::Ignite, {State::EngineRunning, [this] { effects.push_back("ignite"); }}}},
                                    [this] { effects.push_back("enter parked"); }, [this] { effects.push_back("exit parked"); }));
        states.push_back(Descriptor(State::EngineRunning,
                                    Edges{{Event::Throttle, {State::CarMoving}}, {Event::Ignite, {State::EngineRunning}}},
                                    [this] { effects.push_back("OnEnter"); }, [this] { effects.push_back("OnExit"); }));
        states.push_back(Descriptor(State::CarMoving, Edges{{Event::ReachedDest, {State::Stop}}}));
        states.push_back(Descriptor(State::Stop));
    }
    std::vector<Descriptor> states;
    std::vector<std::string> effects;
    std::vector<std::string> lines;
};

TEST_F(FiniteStateMachineTest, TakenTransitionRunsExitActionThenEdgeActionThenEnterAction) {
    Machine car(states, State::CarParked, true, Sink());
    EXPECT_EQ(car.currentStateDescriptor(), nullptr) << "not started";
    car.Start();
    EXPECT_TRUE(car.isActive());
    car.Trigger(Event::Ignite);
    EXPECT_EQ(effects, (std::vector<std::string>{"enter parked", "exit parked", "ignite", "OnEnter"}));
    EXPECT_EQ(car.currentStateDescriptor()->id, State::EngineRunning);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "I FiniteStateMachine: Start and enter state CarParked @ StateDescriptor",
                         "I FiniteStateMachine: Exit state CarParked @ StateDescriptor",
                         "I FiniteStateMachine: Execute transition action CarParked",
                         "I FiniteStateMachine: Enter state EngineRunning @ StateDescriptor",
                     }));
}

TEST_F(FiniteStateMachineTest, SelfTransitionLeavesAndReentersTheState) {
    Machine car(states, State::EngineRunning, false, Sink());
    car.Start();
    effects.clear();
    car.Trigger(Event::Ignite);
    EXPECT_EQ(effects, (std::vector<std::string>{"OnExit", "OnEnter"}));
}

TEST_F(FiniteStateMachineTest, LoggingFollowsTheVerboseSwitch) {
    struct Case {
        const char* what;
        bool verbose;
        State start;
        Event event;
        std::vector<std::string> expected;  // lines of the Trigger only
    };
    const Case cases[] = {
        {"quiet: an ignored event still warns", false, State::CarParked, Event::FuelOut,
         {"W FiniteStateMachine: No transition for event FuelOut"}},
        {"verbose: an ignored event warns", true, State::CarParked, Event::FuelOut,
         {"W FiniteStateMachine: No transition for event FuelOut"}},
        {"quiet: a taken transition logs nothing", false, State::CarParked, Event::Ignite, {}},
        {"quiet: a state without edges logs nothing", false, State::Stop, Event::Ignite, {}},
        {"verbose: a state without edges answers with an internal transition", true, State::Stop, Event::Throttle,
         {"I FiniteStateMachine: Internal transition for state Stop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine car(states, c.start, c.verbose, Sink());
        car.Start();
        lines.clear();
        effects.clear();
        const State before = car.currentStateDescriptor()->id;
        car.Trigger(c.event);
        EXPECT_EQ(lines, c.expected);
        if (c.event != Event::Ignite || c.start != State::CarParked) {
            EXPECT_EQ(car.currentStateDescriptor()->id, before);
            EXPECT_TRUE(effects.empty());
        }
    }
}

TEST_F(FiniteStateMachineTest, StopAndResumeOnlyToggleTheFlag) {
    Machine car(states, State::CarParked, true, Sink());
    car.Start();
    car.Stop();
    EXPECT_FALSE(car.isActive());
    car.Trigger(Event::Ignite);
    EXPECT_EQ(car.currentStateDescriptor()->id, State::EngineRunning) << "a stopped machine still follows its edges";
    car.Resume();
    EXPECT_TRUE(car.isActive());
    EXPECT_EQ(lines[1], "I FiniteStateMachine: Stop CarParked @ StateDescriptor");
    EXPECT_EQ(lines.back(), "I FiniteStateMachine: Resume EngineRunning @ StateDescriptor");
}

TEST_F(FiniteStateMachineTest, SecondStartEntersTheInitialStateAgain) {
    Machine car(states, State::CarParked, false, Sink());
    car.Start();
    car.Trigger(Event::Ignite);
    effects.clear();
    car.Start();
    EXPECT_EQ(car.currentStateDescriptor()->id, State::CarParked);
    EXPECT_EQ(effects, (std::vector<std::string>{"enter parked"}));
}

TEST_F(FiniteStateMachineTest, FindStateDescriptorReturnsTheFirstOfTwins) {
    states.push_back(Descriptor(State::CarParked));
    Machine car(states, State::CarParked, false, Sink());
    EXPECT_EQ(car.FindStateDescriptor(State::CarParked), &states[0]);
    EXPECT_EQ(car.FindStateDescriptor(State::PullOver), nullptr);
}

TEST_F(FiniteStateMachineTest, CallerFaultsThrowInsteadOfFollowingAMissingState) {
    Machine car(states, State::CarParked, false, Sink());
    EXPECT_THROW(car.Trigger(Event::Ignite), std::logic_error) << "Trigger before Start";
    states[2].transitions->emplace(Event::FuelOut, Transition<State>(State::InjectGas));
    car.Start();
    car.Trigger(Event::Ignite);
    car.Trigger(Event::Throttle);
    effects.clear();
    EXPECT_THROW(car.Trigger(Event::FuelOut), std::logic_error);
    EXPECT_EQ(car.currentStateDescriptor()->id, State::CarMoving) << "nothing half done";
    EXPECT_TRUE(effects.empty());
}

TEST(FiniteStateMachineBuilderTest, InAddsBareStatesInOrder) {
    FiniteStateMachineBuilder<State, Event> builder;
    builder.In(State::CarParked).In(State::Stop);
    ASSERT_EQ(builder.stateDescriptors.size(), 2u);
    EXPECT_EQ(builder.stateDescriptors[1].id, State::Stop);
    EXPECT_FALSE(builder.stateDescriptors[0].transitions.has_value());
    EXPECT_EQ(builder.stateDescriptors[0].ToString(), "CarParked @ StateDescriptor");
}

// Enumerations without a to_string of their own: their described names are logged.
TEST(FiniteStateMachineNames, DescribedEnumerationsAreLoggedByName) {
    std::vector<std::string> lines;
    auto sink = [&](LogLevel level, const std::string& line) {
        lines.push_back((level == LogLevel::Warning ? "W " : "I ") + line);
    };
    using Light = Named::Light;
    using Press = Named::Press;
    std::vector<StateDescriptor<Light, Press>> lights;
    lights.push_back({Light::Off, std::map<Press, Transition<Light>>{{Press::Switch, {Light::On}}}});
    lights.push_back({Light::On, std::map<Press, Transition<Light>>{}});
    FiniteStateMachine<Light, Press> machine(lights, Light::Off, true, sink);
    machine.Start();
    machine.Trigger(Press::Hold);
    machine.Trigger(Press::Switch);
    machine.Trigger(static_cast<Press>(9));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "I FiniteStateMachine: Start and enter state Off @ StateDescriptor",
                         "W FiniteStateMachine: No transition for event Hold",
                         "I FiniteStateMachine: Exit state Off @ StateDescriptor",
                         "I FiniteStateMachine: Execute transition action Off",
                         "I FiniteStateMachine: Enter state On @ StateDescriptor",
                         "W FiniteStateMachine: No transition for event 9",
                     }));
    EXPECT_EQ(lights[1].ToString(), "On @ StateDescriptor");
}

}  // namespace
