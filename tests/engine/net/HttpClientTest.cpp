/*
 * Sends requests through a runtime's HttpClient, mostly to a local test server, and checks
 * answers, failures, time-outs and cancellation. Requests run off the main thread, so the tests
 * step frames through Wait until the task completes, then read its result. Time limits are
 * measured on the steady clock, not in game time.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "engine/tasks/OperationCanceled.h"
#include "support/LocalHttpServer.h"

namespace {

using namespace Engine;
using namespace std::chrono_literals;

using LocalServer = TestSupport::LocalHttpServer;

// Members are destroyed in reverse order, so the runtime and its client go before the server. The
// client reference is taken from the runtime and has to stay declared after it.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Up()); }

    // Steps frames (real time passing) until the task completes, for at most `limit`.
    template <class T>
    std::chrono::milliseconds Wait(const Task<T>& task, std::chrono::milliseconds limit = 5000ms) {
        const auto start = std::chrono::steady_clock::now();
        // Running out of time is not reported, so callers check IsCompleted themselves. The short
        // sleep gives the worker real time to progress, as a step only advances game time by 1/60
        // s.
        while (!task.IsCompleted() && std::chrono::steady_clock::now() - start < limit) {
            rt.Step(1 / 60.0f);
            std::this_thread::sleep_for(2ms);
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                     start);
    }

    LocalServer server;
    Runtime rt;
    HttpClient& http = rt.Module<HttpClient>();
};

TEST_F(HttpClientTest, AnswersComeBackOnTheMainThreadWithTheirStatus) {
    struct Case {
        const char* path;
        HttpRequest::Method method;
        bool follow;
        long status;
        const char* body;
    };
    const Case cases[] = {
        {"/ok", HttpRequest::Method::Get, false, 200, "hello"},
        {"/ok", HttpRequest::Method::Head, false, 200, ""},
        {"/redirect", HttpRequest::Method::Head, false, 302, ""},  // a captive network: not connected
        {"/redirect", HttpRequest::Method::Get, true, 200, "hello"},
        {"/missing", HttpRequest::Method::Get, false, 404, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Task<HttpResponse> task =
            http.Send({.url = server.Url(c.path), .method = c.method, .followRedirects = c.follow});
        // No frame has been stepped since Send, so a completed task here would mean the request
        // had blocked the caller.
        EXPECT_FALSE(task.IsCompleted()) << "sent off the main thread";
        Wait(task);
        ASSERT_TRUE(task.IsCompleted());
        const HttpResponse& r = task.Result();
        // A 302 or 404 is still an answer: the error stays empty and only the status, through Ok,
        // tells it from a success.
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.Ok(), c.status == 200);
    }
}

TEST_F(HttpClientTest, ASlowOrSilentServerTimesOut) {
    for (const char* path : {"/slow", "/silent"}) {
        SCOPED_TRACE(path);
        Task<HttpResponse> task = http.Send({.url = server.Url(path), .timeoutMilliseconds = 300});
        const auto took = Wait(task);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_TRUE(task.Result().timedOut);
        EXPECT_FALSE(task.Result().Ok());
        EXPECT_NE(task.Result().error, "");
        // Leaves over a second of slack past the 300 ms limit, yet stays far below the 5 s at
        // which Wait itself gives up.
        EXPECT_LT(took, 1400ms);
    }
    // Given the time, the slow one answers.
    Task<HttpResponse> patient = http.Send({.url = server.Url("/slow"), .timeoutMilliseconds = 4000});
    // Wait's default 5 s is longer than the request's 4 s, so the request settles before the
    // waiting ends.
    Wait(patient);
    ASSERT_TRUE(patient.IsCompleted());
    EXPECT_TRUE(patient.Result().Ok());
}

TEST_F(HttpClientTest, NothingListeningOrAnAddressThatIsNoWebPageFails) {
    // A port nobody listens on: the server's, once it is gone.
    std::string closed;
    {
        LocalServer gone;
        closed = gone.Url("/ok");
    }
    for (const std::string& url : {closed, std::string("file:///etc/hostname"), std::string("not a url")}) {
        SCOPED_TRACE(url);
        Task<HttpResponse> task = http.Send({.url = url, .timeoutMilliseconds = 2000});
        Wait(task);
        ASSERT_TRUE(task.IsCompleted());
        // Status 0 means no HTTP answer came at all, and the flag below keeps this kind of failure
        // apart from a time-out.
        EXPECT_EQ(task.Result().status, 0);
        EXPECT_NE(task.Result().error, "");
        EXPECT_FALSE(task.Result().timedOut);
        EXPECT_TRUE(task.Result().body.empty());
    }
}

TEST_F(HttpClientTest, CancellingEndsTheRequestAtOnce) {
    CancellationTokenSource source;
    Task<HttpResponse> task =
        http.Send({.url = server.Url("/silent"), .timeoutMilliseconds = 8000}, source.Token());
    // This wait is meant to run out: it shows the request still pending, so that the cancel hits
    // one under way.
    Wait(task, 100ms);
    EXPECT_FALSE(task.IsCompleted());
    source.Cancel();
    const auto took = Wait(task);
    ASSERT_TRUE(task.IsCompleted());
    // A cancelled task counts as completed, but asking for its result throws instead of giving a
    // response.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.Result(), OperationCanceled);
    EXPECT_LT(took, 2000ms) << "not the 8 s time-out";
    // The worker notices too and ends.
    const auto start = std::chrono::steady_clock::now();
    // The task can end before its worker does. No frames are stepped here, so the count has to
    // fall by the worker's own doing.
    while (http.InFlight() > 0 && std::chrono::steady_clock::now() - start < 2s)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(http.InFlight(), 0);
}

TEST_F(HttpClientTest, TheRuntimeGoingCancelsWhatIsInFlight) {
    const auto start = std::chrono::steady_clock::now();
    {
        Runtime other;
        CancellationTokenSource source;
        Task<HttpResponse> task = other.Module<HttpClient>().Send(
            {.url = server.Url("/silent"), .timeoutMilliseconds = 8000}, source.Token());
        other.Step(1 / 60.0f);
        task.Forget();
    }
    // The task and the source go out of scope before the runtime, and the source is never
    // cancelled, so ending the request falls to the runtime's destruction. The clock covers that
    // too: waiting for the request's own limit would take about 8 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "its worker was stopped, not waited out";
}

}  // namespace
