#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/net/HttpRequest.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {

namespace Detail {
struct HttpJob;
}

// HTTP over libcurl as asynchronous tasks: each request runs on a worker thread of its own and the
// task resumes on the main thread, in the Tasks phase after the answer (or the failure) came, never
// inside `Send` itself.
//
//     HttpResponse r = co_await runtime.Module<HttpClient>().Send({.url = address, .method = Head});
//
// A failed exchange (no connection, a time-out, a refused address) is a response with `error` set,
// not an exception; cancelling the token ends the request at once and the co_await throws
// OperationCanceled. When the runtime goes, requests in flight are cancelled and their threads
// joined.
class HttpClient final : public RuntimeModule {
public:
    explicit HttpClient(Runtime& runtime);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    Task<HttpResponse> Send(HttpRequest request, CancellationToken token = {});

    // Requests whose worker has not finished yet.
    int InFlight() const;

private:
    static Task<HttpResponse> Run(std::shared_ptr<Detail::HttpJob> job, CancellationToken token);
    // Finished workers are joined and dropped when the next request starts.
    void Reap();

    mutable std::mutex m_mutex;
    std::vector<std::pair<std::shared_ptr<Detail::HttpJob>, std::thread>> m_workers;
};

}  // namespace Engine
