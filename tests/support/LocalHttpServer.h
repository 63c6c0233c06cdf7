/*
 * Serves a few fixed HTTP answers to clients under test from real sockets and threads. The
 * constructor listens and starts the acceptor thread, which hands each connection to a thread of
 * its own running Serve(). All of them watch m_stop and wait in short slices, so the destructor
 * can join them soon after setting it. Check Up() before using Url().
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// A tiny HTTP server on 127.0.0.1 (a free port), one thread per connection:
//   /ok -> 200 "hello", /redirect -> 302 to /ok, /slow -> 200 after 1.5 s, /silent -> never answers.
// Stops and joins everything when destroyed.
class LocalHttpServer {
public:
    LocalHttpServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, which getsockname reads back below.
        addr.sin_port = 0;
        const int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // On failure m_port stays 0, so Up() is false and no acceptor thread exists.
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 16) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_acceptor = std::thread([this] { Accept(); });
    }
    ~LocalHttpServer() {
        m_stop = true;
        // The acceptor is joined first, since it may still be adding to m_connections; the
        // listening socket is closed once nobody polls it.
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
            // The 20 ms limit lets the loop look at m_stop again even when no client comes.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd >= 0) m_connections.emplace_back([this, fd] { Serve(fd); });
        }
    }
    // Waits up to `ms`, ending early when the server stops.
    void Sleep(int ms) const {
        for (int waited = 0; waited < ms && !m_stop; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
        // Counted before the answer is sent, so a client holding its answer finds its request
        // included.
        ++m_requests;
        // Takes the text between the first two spaces: in "GET /ok HTTP/1.1" they are at 3 and 7,
        // giving substr(4, 3), "/ok".
        const std::string path = request.substr(
            request.find(' ') + 1, request.find(' ', request.find(' ') + 1) - request.find(' ') - 1);
        const bool head = request.rfind("HEAD", 0) == 0;
        std::string answer;
        if (path == "/ok" || path == "/slow") {
            if (path == "/slow") Sleep(1500);
            answer = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n";
            // A HEAD answer keeps Content-Length: 5 but carries no body.
            if (!head) answer += "hello";
        } else if (path == "/redirect") {
            answer = "HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        } else if (path == "/silent") {
            // Leaves `answer` empty: the connection is held for up to 10 s and then closed without
            // a byte sent.
            Sleep(10000);
        } else {
            answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
        // MSG_NOSIGNAL turns a send to a client that has gone into an error; otherwise SIGPIPE
        // could end the test process.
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

}  // namespace TestSupport
