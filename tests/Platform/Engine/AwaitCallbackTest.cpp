/*
 * Turns callback-style operations into awaitable tasks and checks when the awaiting coroutine gets
 * its answer. A Screen awaits whatever its ask function returns; that function wraps a Service
 * operation with AwaitCallback, which hands the operation a done callback. The answer may come
 * before the operation ends, in a later frame, or from outside after it ended. The Service is a
 * local of the test and must outlive the operations that use it.
 */
#include "Platform/Engine/AwaitCallback.h"

#include "Platform/Engine/GameObject.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace Palquin::Platform::Engine {
namespace {

using Palquin::Testing::RuntimeFixture;

// An operation in the callback form the services and API clients use.
struct Service {
    std::function<void(std::string)> parked;  // an answer the service gives later, from elsewhere

    // Answers before any suspension, so the awaiting task can finish inside StartCoroutine.
    Routine AnswerAtOnce(int id, std::function<void(std::string)> done) {
        done("game " + std::to_string(id));
        co_return;
    }
    // Calls done twice on purpose: the first answer is the one the awaiting task must see.
    Routine AnswerNextFrame(int id, std::function<void(std::string)> done) {
        co_await NextFrame{};
        done("game " + std::to_string(id));
        done("a second answer is ignored");
    }
    // Ends without answering and leaves the callback in parked, so the end of the operation must
    // not be taken for an answer.
    Routine AnswerLater(std::function<void(std::string)> done) {
        parked = std::move(done);
        co_return;
    }
};

class Screen : public Component {
public:
    Service* service = nullptr;
    std::function<Task<std::string>(Screen&)> ask;
    std::optional<std::string> shown;

    // The assignment happens after the await completes, so an empty shown means the task is still
    // waiting.
    Routine Show() { shown = co_await ask(*this); }
};

TEST_F(RuntimeFixture, AwaitCallbackYieldsTheAnswerOfACallbackOperation) {
    struct Case {
        const char* name;
        std::function<Task<std::string>(Screen&)> ask;
        int framesToAnswer;  // -1: answered from outside after the operation ended
    };
    const Case cases[] = {
        {"answered before its task ends",
         [](Screen& s) {
             return AwaitCallback<std::string>([&s](auto done) { return s.service->AnswerAtOnce(7, std::move(done)); });
         },
         0},
        {"answered in a later frame",
         [](Screen& s) {
             return AwaitCallback<std::string>(
                 [&s](auto done) { return s.service->AnswerNextFrame(8, std::move(done)); });
         },
         1},
        {"answered after its task ended",
         [](Screen& s) {
             return AwaitCallback<std::string>([&s](auto done) { return s.service->AnswerLater(std::move(done)); });
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Service service;
        auto* screen = GameObject::Create("Screen")->AddComponent<Screen>();
        screen->service = &service;
        screen->ask = c.ask;
        screen->StartCoroutine(screen->Show());
        if (c.framesToAnswer == 0) {
            EXPECT_EQ(screen->shown, "game 7") << "no frame needed";
        } else if (c.framesToAnswer > 0) {
            EXPECT_FALSE(screen->shown);
            RunFrame();
            EXPECT_EQ(screen->shown, "game 8");
        } else {
            // The operation has already ended, yet three frames pass with no result. Once the
            // parked callback is called, the test gives the task one frame to resume.
            RunFrames(3);
            EXPECT_FALSE(screen->shown);
            service.parked("game 9");
            RunFrame();
            EXPECT_EQ(screen->shown, "game 9");
        }
        // Removes the screen before the next case, as it points to a service that lives for one
        // loop pass.
        Object::Destroy(screen->gameObject());
        RunFrame();
    }
}

TEST_F(RuntimeFixture, AnAnswerAfterTheAwaitingTaskIsGoneFindsNothingToResume) {
    Service service;
    auto* screen = GameObject::Create("Screen")->AddComponent<Screen>();
    screen->service = &service;
    screen->ask = [](Screen& s) {
        return AwaitCallback<std::string>([&s](auto done) { return s.service->AnswerLater(std::move(done)); });
    };
    screen->StartCoroutine(screen->Show());
    // The screen is destroyed while its task still waits. The callback survives in the service,
    // and calling it must not touch the destroyed task.
    Object::Destroy(screen->gameObject());
    RunFrame();
    ASSERT_TRUE(service.parked);
    service.parked("too late");  // the screen and its task are gone
    RunFrames(2);
}

}  // namespace
}  // namespace Palquin::Platform::Engine
