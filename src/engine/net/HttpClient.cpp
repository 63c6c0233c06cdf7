#include "engine/net/HttpClient.h"

#include <atomic>

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include "engine/tasks/OperationCanceled.h"
#include "engine/tasks/Tasks.h"

namespace Engine {

struct Detail::HttpJob {
    HttpRequest request;
    HttpResponse response;
    std::atomic<bool> done{false};
    std::atomic<bool> cancel{false};
    bool tooLarge = false;
};

namespace {

#ifndef __EMSCRIPTEN__
// libcurl's one-time set-up, before the first handle; it is not undone, as other code may use it.
void InitCurlOnce() {
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)initialised;
}

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& job = *static_cast<Detail::HttpJob*>(user);
    const std::size_t bytes = size * count;
    if (job.response.body.size() + bytes > job.request.maxBodyBytes) {
        job.tooLarge = true;
        return 0;  // aborts the transfer
    }
    job.response.body.append(data, bytes);
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Detail::HttpJob*>(user)->cancel.load() ? 1 : 0;
}

#else
void InitCurlOnce() {}
#endif

// Ends the worker's request when the waiting task goes, whether it finished, was cancelled or was
// destroyed with its runtime.
struct CancelOnExit {
    std::shared_ptr<Detail::HttpJob> job;
    ~CancelOnExit() { job->cancel = true; }
};

#ifdef __EMSCRIPTEN__
void Perform(Detail::HttpJob& job) {
    job.response.error = "HTTP is not available in the browser build";
}
#else
void Perform(Detail::HttpJob& job) {
    HttpResponse& out = job.response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        out.error = "could not start a request";
        return;
    }
    const HttpRequest& r = job.request;
    curl_easy_setopt(curl, CURLOPT_URL, r.url.c_str());
    // Addresses may come from settings or a server: nothing but the web.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(r.timeoutMilliseconds > 0 ? r.timeoutMilliseconds : 1));
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    if (r.method == HttpRequest::Method::Head) curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &job);

    const CURLcode code = job.cancel ? CURLE_ABORTED_BY_CALLBACK : curl_easy_perform(curl);
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
    } else if (job.tooLarge) {
        out.error = "the answer is longer than " + std::to_string(r.maxBodyBytes) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        out.error = "cancelled";
    } else {
        out.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        out.error = curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
}
#endif

}  // namespace

HttpClient::HttpClient(Runtime&) {
    InitCurlOnce();
}

HttpClient::~HttpClient() {
    std::vector<std::pair<std::shared_ptr<Detail::HttpJob>, std::thread>> workers;
    {
        std::lock_guard lock(m_mutex);
        workers.swap(m_workers);
    }
    for (auto& [job, thread] : workers) job->cancel = true;
    for (auto& [job, thread] : workers) {
        if (thread.joinable()) thread.join();
    }
}

int HttpClient::InFlight() const {
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const auto& [job, thread] : m_workers) n += job->done ? 0 : 1;
    return n;
}

void HttpClient::Reap() {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_workers, [](auto& worker) {
        if (!worker.first->done) return false;
        worker.second.join();
        return true;
    });
}

Task<HttpResponse> HttpClient::Send(HttpRequest request, CancellationToken token) {
    Reap();
    auto job = std::make_shared<Detail::HttpJob>();
    job->request = std::move(request);
    if (token.IsCancellationRequested()) job->cancel = true;
#ifdef __EMSCRIPTEN__
    // No worker threads in the browser: the answer is known at once.
    Perform(*job);
    job->done = true;
#else
    {
        std::lock_guard lock(m_mutex);
        m_workers.emplace_back(job, std::thread([job] {
                                   Perform(*job);
                                   job->done = true;
                               }));
    }
#endif
    return Run(std::move(job), std::move(token));
}

Task<HttpResponse> HttpClient::Run(std::shared_ptr<Detail::HttpJob> job, CancellationToken token) {
    CancelOnExit guard{job};
    // Never answered inside Send, even when the worker is already done: callers always get the
    // answer in a later frame, whatever the race with the worker.
    TaskWait sent = Tasks::NextFrame(token);
    co_await std::move(sent);
    // Checked in every Tasks phase, so the answer is picked up on the main thread. A named wait, not
    // a temporary of the co_await: GCC 12 destroys such temporaries (the lambda, the token) a second
    // time when a waiting task is destroyed with its runtime.
    TaskWait answered = Tasks::WaitUntil([job] { return job->done.load(); }, token);
    co_await std::move(answered);
    // The worker wrote the response before it set `done`, and touches it no more.
    co_return std::move(job->response);
}

}  // namespace Engine
