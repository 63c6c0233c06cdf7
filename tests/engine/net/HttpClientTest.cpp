#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "engine/tasks/OperationCanceled.h"

namespace {

using namespace Engine;
using namespace std::chrono_literals;

// A tiny HTTP server on 127.0.0.1 (a free port), one thread per connection:
//   /ok -> 200 "hello", /redirect -> 302 to /ok, /slow -> 200 after 1.5 s, /silent -> never answers.
// Stops and joins everything when destroyed.
class LocalServer {
public:
    LocalServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        const int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 16) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_acceptor = std::thread([this] { Accept(); });
    }
    ~LocalServer() {
        m_stop = true;
        if (m_acceptor.joinable()) m_acceptor.join();
        for (std::thread& t : m_connections) t.join();
        if (m_listen >= 0) ::close(m_listen);
    }

    bool Up() const { return m_port != 0; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int Requests() const { return m_requests; }

private:
    void Accept() {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd >= 0) m_connections.emplace_back([this, fd] { Serve(fd); });
        }
    }
    // Waits up to `ms`, ending early when the server stops.
    void Sleep(int ms) const {
        for (int waited = 0; waited < ms && !m_stop; waited += 10) std::this_thread::sleep_for(10ms);
    }
    void Serve(int fd) {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && !m_stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        ++m_requests;
        const std::string path = request.substr(
            request.find(' ') + 1, request.find(' ', request.find(' ') + 1) - request.find(' ') - 1);
        const bool head = request.rfind("HEAD", 0) == 0;
        std::string answer;
        if (path == "/ok" || path == "/slow") {
            if (path == "/slow") Sleep(1500);
            answer = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n";
            if (!head) answer += "hello";
        } else if (path == "/redirect") {
            answer = "HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        } else if (path == "/silent") {
            Sleep(10000);
        } else {
            answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
        if (!answer.empty() && !m_stop) ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        ::close(fd);
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_acceptor;
    std::vector<std::thread> m_connections;  // only the acceptor adds, only the destructor joins
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Up()); }

    // Steps frames (real time passing) until the task completes, for at most `limit`.
    template <class T>
    std::chrono::milliseconds Wait(const Task<T>& task, std::chrono::milliseconds limit = 5000ms) {
        const auto start = std::chrono::steady_clock::now();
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
        EXPECT_FALSE(task.IsCompleted()) << "sent off the main thread";
        Wait(task);
        ASSERT_TRUE(task.IsCompleted());
        const HttpResponse& r = task.Result();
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
        EXPECT_LT(took, 1400ms);
    }
    // Given the time, the slow one answers.
    Task<HttpResponse> patient = http.Send({.url = server.Url("/slow"), .timeoutMilliseconds = 4000});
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
    Wait(task, 100ms);
    EXPECT_FALSE(task.IsCompleted());
    source.Cancel();
    const auto took = Wait(task);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.Result(), OperationCanceled);
    EXPECT_LT(took, 2000ms) << "not the 8 s time-out";
    // The worker notices too and ends.
    const auto start = std::chrono::steady_clock::now();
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
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "its worker was stopped, not waited out";
}

}  // namespace
