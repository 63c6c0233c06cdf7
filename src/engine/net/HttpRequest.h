#pragma once

#include <cstddef>
#include <string>

namespace Engine {

// One HTTP request for HttpClient. Only http and https addresses are fetched.
struct HttpRequest {
    enum class Method { Head, Get };

    std::string url;
    Method method = Method::Get;
    // The whole exchange, connecting included; past it the request fails as timed out.
    int timeoutMilliseconds = 5000;
    // Off by default: a captive network answers with a redirect, and that answer is the news.
    bool followRedirects = false;
    // A longer body fails the request rather than filling memory.
    std::size_t maxBodyBytes = 1u << 20;
};

// What came back. `error` is empty when an answer arrived (whatever its status).
struct HttpResponse {
    long status = 0;  // 0 when no answer arrived
    std::string body;
    std::string error;
    bool timedOut = false;

    // An answer with status 200.
    bool Ok() const { return error.empty() && status == 200; }
};

}  // namespace Engine
