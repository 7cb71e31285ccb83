#include "Core/StateMachine/TestFSM.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Core/Logs/LoggerWrapper.h"
#include "Platform/Engine/GameObject.h"
#include "support/RuntimeFixture.h"

namespace {

using namespace Palquin::Core::StateMachine;

class TestFSMTest : public Palquin::Testing::RuntimeFixture {
protected:
    void SetUp() override {
        Palquin::Core::Logs::SetPlatformLogSink(
            [this](Palquin::Core::Logs::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { Palquin::Core::Logs::SetPlatformLogSink({}); }
    std::vector<std::string> lines;
};

TEST_F(TestFSMTest, CarFollowsTheChosenEvents) {
    auto* fsm = Palquin::Platform::Engine::GameObject::Create("Car")->AddComponent<TestFSM>();
    RunFrame();
    ASSERT_NE(fsm->machine(), nullptr);
    EXPECT_EQ(fsm->machine()->currentStateDescriptor()->id, CarState::CarParked);
    fsm->OnCarEventChange(static_cast<int>(CarEvent::Ignite));
    fsm->OnCarEventChange(static_cast<int>(CarEvent::Throttle));
    fsm->OnCarEventChange(99);  // not an event
    EXPECT_EQ(fsm->machine()->currentStateDescriptor()->id, CarState::CarMoving);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "OnEnter"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "OnExit"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "FiniteStateMachine: Enter state CarMoving @ StateDescriptor"),
              lines.end());
}

}  // namespace
