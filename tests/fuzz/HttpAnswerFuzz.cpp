// Answers of a web server: the input is sent back, byte for byte, to a GET and to the network
// check's HEAD request, from a server on this machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/Network.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpClient.h"
#include "fuzz/FuzzSupport.h"

namespace {

// A listening socket on 127.0.0.1 for the whole run; each request gets one connection served.
class OneShotServer {
public:
    OneShotServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is left at zero by the zeroed address, so the system picks a free one and
        // parallel runs do not collide.
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 4) != 0)
            __builtin_trap();
        // Reads back the port the system chose, which the URL needs.
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/probe";
    }
    const std::string& Url() const { return m_url; }

    // Answers the next connection with `answer` on a thread of its own.
    std::thread Answer(std::string answer) const {
        // The thread owns its copy of the answer and of the descriptor number, so it depends on no
        // local of the caller.
        return std::thread([fd = m_listen, answer = std::move(answer)] {
            pollfd p{fd, POLLIN, 0};
            // Bounded wait: if the client never connects, the thread ends after three seconds and
            // the caller's join returns.
            if (::poll(&p, 1, 3000) <= 0) return;
            const int client = ::accept(fd, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[1024];
            // Reads up to the blank line that ends the request headers, however the bytes are
            // split. A timeout or closed peer stops the reading, but the answer is still sent.
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd c{client, POLLIN, 0};
                if (::poll(&c, 1, 1000) <= 0) break;
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(client);
        });
    }

private:
    int m_listen = -1;
    std::string m_url;
};

template <class T>
void Wait(Engine::Runtime& rt, const Engine::Task<T>& task) {
    // Steps the runtime until the task completes. The five-second limit lies well above the
    // two-second request timeouts, so reaching it counts as a hang and traps.
    const auto start = std::chrono::steady_clock::now();
    while (!task.IsCompleted()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) __builtin_trap();
        rt.Step(1 / 60.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSupport::Setup();
    static const OneShotServer server;
    const std::string answer(FuzzSupport::Text(data, size));
    Engine::Runtime rt;

    std::thread serving = server.Answer(answer);
    Engine::Task<Engine::HttpResponse> get = rt.Module<Engine::HttpClient>().Send(
        {.url = server.Url(), .timeoutMilliseconds = 2000, .maxBodyBytes = 4096});
    Wait(rt, get);
    // The thread must be joined before `serving` is assigned again, since assigning over a
    // joinable std::thread terminates the process.
    serving.join();
    const Engine::HttpResponse& r = get.Result();
    // Whatever bytes came back, the body must respect the 4096-byte cap set in the request, and a
    // response that reports success must carry no error text.
    if (r.body.size() > 4096 || (r.Ok() && !r.error.empty())) __builtin_trap();

    // A connection serves one request, so the second client needs its own answering thread, given
    // the same bytes.
    serving = server.Answer(answer);
    Quillmont::Core::Network network(
        server.Url(), [] { return true; }, Quillmont::Core::Network::HttpProbe());
    network.SetTimeoutMilliseconds(2000);
    Engine::Task<bool> check = network.CheckInternetConnection();
    Wait(rt, check);
    serving.join();
    return 0;
}
