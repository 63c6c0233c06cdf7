/*
 * Tests Network's connection check at two levels. NetworkTest hands it an online flag and a
 * scripted probe on a manual clock, so timing is exact and every request is recorded.
 * NetworkHttpTest uses the real HTTP probe against a local server in real time. In both, a pending
 * check moves on only while the test steps the runtime.
 */
#include "core/Network.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tasks/Tasks.h"
#include "engine/time/Clock.h"
#include "support/LocalHttpServer.h"

namespace {

using Quillmont::Core::Network;

// A runtime on a manual wall clock, stepped a frame per 100 ms.
struct NetworkTest : ::testing::Test {
    // Declared before rt, whose initialiser uses it; members are built in this order.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>(100.0);
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
    std::vector<std::string> requests;
    bool online = true;
    std::vector<bool> answers;  // one per request; the last repeats

    Network Make() {
        // The callbacks capture the fixture, so a change to online or answers after Make still
        // takes effect, and the Network must not outlive the test.
        return Network(
            "http://probe.test/", [this] { return online; },
            [this](std::string url, int timeout) -> Engine::Task<bool> {
                requests.push_back(url + " " + std::to_string(timeout));
                // The request is already recorded, so size() is its number counted from 1. With
                // {false, false, true}, request 3 reads index 2, and request 4 reads min(4, 3) - 1
                // = 2 again.
                const bool answer =
                    answers.empty() ? true : answers[std::min(requests.size(), answers.size()) - 1];
                return Answer(answer);
            });
    }
    // A static coroutine with its own parameter: once suspended, it refers to neither the lambda
    // nor the fixture.
    static Engine::Task<bool> Answer(bool answer) {
        // Shorter than one 100 ms frame, so a single frame is enough for the answer to arrive.
        co_await Engine::Tasks::Delay(50);
        co_return answer;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the step, so that the frame already sees the new time.
            clock->AdvanceMilliseconds(100);
            rt.Step(0.1f);
        }
    }
};

TEST_F(NetworkTest, OfflineAnswersFalseAtOnceWithoutARequest) {
    Network network = Make();
    online = false;
    Engine::Task<bool> check = network.IsSuccessNetwork();
    // Complete without a single frame having run.
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_FALSE(check.Result());
    EXPECT_TRUE(requests.empty());

    online = true;
    Engine::Task<bool> real = network.IsSuccessNetwork();
    Frames(1);
    ASSERT_TRUE(real.IsCompleted());
    EXPECT_TRUE(real.Result());
    EXPECT_EQ(requests, (std::vector<std::string>{"http://probe.test/ 5000"}));
}

TEST_F(NetworkTest, WaitingRaisesConnectedOnceAboutASecondAfterTheFirstGoodCheck) {
    Network network = Make();
    int connected = 0;
    auto subscription = network.OnConnected().Subscribe([&] { ++connected; });
    network.WaitForConnection();
    // Ten frames make 1.0 s, still too early; the eleventh, at 1.1 s, raises the event.
    Frames(10);
    EXPECT_EQ(connected, 0);
    Frames(1);
    EXPECT_EQ(connected, 1);
    // Three more seconds bring neither another event nor another request: waiting ends with the
    // first success.
    Frames(30);
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(NetworkTest, WaitingRetriesEverySecondUntilACheckSucceeds) {
    Network network = Make();
    answers = {false, false, true};
    int connected = 0;
    auto subscription = network.OnConnected().Subscribe([&] { ++connected; });
    network.WaitForConnection();
    // Four seconds leave room for more than three tries, so a count of exactly 3 also shows that
    // the retries stop.
    Frames(40);
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_EQ(connected, 1);
}

TEST_F(NetworkTest, WithoutAProbeAddressNothingIsAskedAndTheInternetIsUnreachable) {
    // Both callbacks would say yes, so the false result cannot come from either of them.
    Network network(
        "", [] { return true; },
        [this](std::string, int) -> Engine::Task<bool> {
            requests.push_back("asked");
            return Answer(true);
        });
    Engine::Task<bool> check = network.CheckInternetConnection();
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_FALSE(check.Result());
    EXPECT_TRUE(requests.empty());
}

}  // namespace

namespace {

using namespace std::chrono_literals;

// The real request against a server on this machine, on real time.
struct NetworkHttpTest : ::testing::Test {
    TestSupport::LocalHttpServer server;
    Engine::Runtime rt;

    bool Check(const std::string& path, int timeoutMilliseconds) {
        Network network(
            server.Url(path), [] { return true; }, Network::HttpProbe());
        network.SetTimeoutMilliseconds(timeoutMilliseconds);
        Engine::Task<bool> check = network.IsSuccessNetwork();
        const auto start = std::chrono::steady_clock::now();
        // The 5 s limit lies well above the longest timeout used, 2 s, and keeps a check that
        // never completes from hanging the test.
        while (!check.IsCompleted() && std::chrono::steady_clock::now() - start < 5s) {
            rt.Step(1 / 60.0f);
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_TRUE(check.IsCompleted());
        // The result is read only once the task has completed.
        return check.IsCompleted() && check.Result();
    }
};

TEST_F(NetworkHttpTest, OnlyAPrompt200CountsAsConnected) {
    ASSERT_TRUE(server.Up());
    EXPECT_TRUE(Check("/ok", 2000));
    EXPECT_FALSE(Check("/redirect", 2000));  // a captive network
    EXPECT_FALSE(Check("/slow", 300));
    EXPECT_FALSE(Check("/silent", 300));
    // One request per check; a retry, or a redirect followed back to this server, would push the
    // count past 4.
    EXPECT_EQ(server.Requests(), 4);
}

}  // namespace
