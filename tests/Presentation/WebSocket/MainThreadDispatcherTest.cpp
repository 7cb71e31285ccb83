// The main-thread dispatcher: per-frame limit, order, the enqueue filter, actions
// that queue or throw, the hub seam, and producers on several threads.

#include "Presentation/WebSocket/MainThreadDispatcher.h"

#include "Platform/Engine/GameObject.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::LogType;
using Palquin::Presentation::WebSocket::MainThreadDispatcher;

namespace {

class MainThreadDispatcherTest : public Palquin::Testing::RuntimeFixture {
protected:
    MainThreadDispatcher* dispatcher = GameObject::Create("Dispatcher")->AddComponent<MainThreadDispatcher>();
    std::vector<int> ran;

    void QueueNumbers(int from, int to) {
        for (int i = from; i < to; ++i) dispatcher->Enqueue([this, i] { ran.push_back(i); });
    }
};

std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i) out.push_back(i);
    return out;
}

}  // namespace

TEST_F(MainThreadDispatcherTest, ABurstIsSpreadOverFramesInArrivalOrder) {
    QueueNumbers(0, 120);
    RunFrame();
    EXPECT_EQ(ran, Range(0, 50));
    RunFrame();
    EXPECT_EQ(ran, Range(0, 100));
    RunFrame();
    EXPECT_EQ(ran, Range(0, 120));
    EXPECT_EQ(dispatcher->pendingCount(), 0u);
}

TEST_F(MainThreadDispatcherTest, AnEntryWithoutAnActionCountsTowardTheLimit) {
    dispatcher->maxDispatchPerUpdate = 3;
    QueueNumbers(0, 1);
    dispatcher->Enqueue(nullptr);
    QueueNumbers(1, 3);
    RunFrame();
    EXPECT_EQ(ran, Range(0, 2)) << "the empty entry took the third place of the frame";
    RunFrame();
    EXPECT_EQ(ran, Range(0, 3));
}

TEST_F(MainThreadDispatcherTest, TheFilterDecidesAtEnqueueAndItsSlotHoldsOne) {
    std::vector<MainThreadDispatcher::Key> seen;
    bool paused = true;
    dispatcher->SetOnEnqueue([&](const MainThreadDispatcher::Key& key) {
        seen.push_back(key);
        return !(key && *key == "OnUpdateTime" && paused);
    });
    EXPECT_TRUE(dispatcher->hasOnEnqueue());
    dispatcher->Enqueue([&] { ran.push_back(1); }, "OnUpdateTime");
    dispatcher->Enqueue([&] { ran.push_back(2); });
    dispatcher->Enqueue([&] { ran.push_back(3); }, "GameUpdated");
    EXPECT_EQ(dispatcher->pendingCount(), 2u) << "refused at once, not postponed";
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[1].has_value()) << "an entry without a key is asked about too";

    paused = false;  // the refused entry does not come back
    RunFrame();
    EXPECT_EQ(ran, (std::vector<int>{2, 3}));

    dispatcher->SetOnEnqueue([](const MainThreadDispatcher::Key&) { return false; });
    dispatcher->Enqueue([&] { ran.push_back(4); }, "OnUpdateTime");
    EXPECT_EQ(seen.size(), 3u) << "setting a filter replaces the earlier one";
    dispatcher->SetOnEnqueue(nullptr);
    EXPECT_FALSE(dispatcher->hasOnEnqueue());
    dispatcher->Enqueue([&] { ran.push_back(5); }, "OnUpdateTime");
    RunFrame();
    EXPECT_EQ(ran, (std::vector<int>{2, 3, 5}));
}

TEST_F(MainThreadDispatcherTest, WorkQueuedByAnActionRunsInTheSameFrameWhileTheLimitAllows) {
    struct Case {
        int before;     // entries queued ahead of the one that queues more
        bool sameFrame;
    };
    for (const Case& c : {Case{0, true}, Case{48, true}, Case{49, false}}) {
        SCOPED_TRACE(c.before);
        ran.clear();
        QueueNumbers(0, c.before);
        dispatcher->Enqueue([this] {
            ran.push_back(-1);
            dispatcher->Enqueue([this] { ran.push_back(-2); });
        });
        RunFrame();
        EXPECT_EQ(!ran.empty() && ran.back() == -2, c.sameFrame);
        RunFrame();
        EXPECT_EQ(ran.back(), -2);
        EXPECT_EQ(dispatcher->pendingCount(), 0u);
    }
}

TEST_F(MainThreadDispatcherTest, AThrowingActionEndsTheFrameAndIsLost) {
    AllowExceptionLogs();
    QueueNumbers(0, 2);
    dispatcher->Enqueue([] { throw std::runtime_error("handler broke"); });
    QueueNumbers(2, 4);
    RunFrame();
    EXPECT_EQ(ran, Range(0, 2));
    auto exceptions = Logs(LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("handler broke"), std::string::npos);
    RunFrame();
    EXPECT_EQ(ran, Range(0, 4));
    EXPECT_EQ(Logs(LogType::Exception).size(), 1u);
}

TEST_F(MainThreadDispatcherTest, TheHubSeamQueuesWithoutAKeyAndOutlivesTheDispatcher) {
    auto seam = dispatcher->HubDispatcher();
    std::vector<MainThreadDispatcher::Key> seen;
    dispatcher->SetOnEnqueue([&](const MainThreadDispatcher::Key& key) {
        seen.push_back(key);
        return true;
    });
    std::thread io([&] { seam([this] { ran.push_back(7); }); });
    io.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs on the calling thread";
    RunFrame();
    EXPECT_EQ(ran, (std::vector<int>{7}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].has_value());

    dispatcher->SetOnEnqueue(nullptr);
    runtime().DestroyImmediate(dispatcher->gameObject());
    seam([this] { ran.push_back(8); });  // a late callback of a connection still alive
    RunFrame();
    EXPECT_EQ(ran, (std::vector<int>{7}));
}

// Several producers at once, with the filter slot changed meanwhile: nothing is
// lost or duplicated, each producer's entries keep their order, and no frame
// runs more than the limit. Run under ThreadSanitizer in the race-checking build.
TEST_F(MainThreadDispatcherTest, ProducersOnSeveralThreadsKeepTheirOrder) {
    constexpr int producers = 4;
    constexpr int perProducer = 3000;
    std::vector<std::vector<int>> received(producers);

    // The filter slot is set and cleared meanwhile, as the clock guard does from the main thread.
    auto flipFilter = [&](int i) {
        if (i % 2) dispatcher->SetOnEnqueue([](const MainThreadDispatcher::Key&) { return true; });
        else dispatcher->SetOnEnqueue(nullptr);
    };
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&, p] {
            auto seam = dispatcher->HubDispatcher();
            for (int i = 0; i < perProducer; ++i) {
                if (i % 2) seam([&received, p, i] { received[p].push_back(i); });
                else dispatcher->Enqueue([&received, p, i] { received[p].push_back(i); }, "n");
            }
        });
    }

    int frames = 0;
    std::size_t total = 0;
    while (total < static_cast<std::size_t>(producers * perProducer) && frames < 2000) {
        std::size_t before = total;
        flipFilter(frames);
        RunFrame();
        ++frames;
        total = 0;
        for (auto& r : received) total += r.size();
        ASSERT_LE(total - before, 50u) << "frame " << frames;
    }
    for (auto& t : threads) t.join();
    RunFrames(producers * perProducer / 50 + 1);

    for (int p = 0; p < producers; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(received[p], Range(0, perProducer));
    }
    EXPECT_EQ(dispatcher->pendingCount(), 0u);
}
