#include "platform/base/http.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/base/strings.h"

namespace pf {

namespace {

constexpr size_t kMaxWorkers = 4;

// Outlives the workers' object, so transfers still running can read it.
std::atomic<bool> gStopping{false};

// The background threads. They end with the process: pending requests are
// dropped and running transfers aborted, without completions, since the queues
// those would go to are being torn down as well.
class Workers {
public:
    static Workers& instance() {
        static Workers w;
        return w;
    }

    void submit(std::function<void()> job) {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        if (idle_ == 0 && threads_.size() < kMaxWorkers) {
            threads_.emplace_back([this] { run(); });
        } else {
            cv_.notify_one();
        }
    }

    ~Workers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_.store(true);
            gStopping.store(true);
            jobs_.clear();
        }
        cv_.notify_all();
        for (auto& t : threads_) t.join();
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            ++idle_;
            cv_.wait(lock, [this] { return stopping_.load() || !jobs_.empty(); });
            --idle_;
            if (stopping_.load()) return;
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    std::atomic<bool> stopping_{false};
};

struct Transfer {
    HttpResponse* response;
    size_t maxBytes;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->response->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->response->body.append(data, n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    // Each response in a redirect chain starts with its status line.
    if (line.starts_with("HTTP/")) {
        t->response->headers.clear();
        return n;
    }
    size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        t->response->headers.emplace_back(trim(line.substr(0, colon)),
                                          trim(line.substr(colon + 1)));
    }
    return n;
}

int onProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return gStopping.load() ? 1 : 0;
}

// Done on the caller's thread (the app's main thread, normally): OpenSSL keeps
// state from its start-up in the starting thread, which a short-lived worker
// thread would leak.
void initCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long millis(double seconds) {
    return seconds > 0 ? static_cast<long>(seconds * 1000.0) : 0;
}

}  // namespace

std::string HttpResponse::header(const std::string& name) const {
    for (const auto& [k, v] : headers) {
        if (equalsCaseInsensitive(k, name)) return v;
    }
    return {};
}

HttpResponse httpPerform(const HttpRequest& request) {
    initCurl();

    HttpResponse response;
    if (request.method != "GET" && request.method != "POST") {
        response.error = "unsupported method";
        return response;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot start a transfer";
        return response;
    }
    Transfer transfer{&response, request.maxResponseBytes};
    curl_slist* headers = nullptr;
    for (const auto& [k, v] : request.headers) {
        // A line break would let a value smuggle in headers of its own.
        if ((k + v).find_first_of("\r\n") != std::string::npos) continue;
        headers = curl_slist_append(headers, (k + ": " + v).c_str());
    }
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, millis(request.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, millis(request.connectTimeoutSeconds));
    if (request.httpOnly) {
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    }
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }
    CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
    } else {
        response.body.clear();
        response.headers.clear();
        response.error = transfer.tooLarge ? "answer too large" : curl_easy_strerror(rc);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

void httpSend(HttpRequest request, PostToQueue post, HttpCompletion done) {
    initCurl();
    Workers::instance().submit(
        [request = std::move(request), post = std::move(post), done = std::move(done)]() mutable {
            HttpResponse response = httpPerform(request);
            if (gStopping.load() || !done) return;
            if (post) {
                post([done = std::move(done), response = std::move(response)]() mutable {
                    done(std::move(response));
                });
            } else {
                done(std::move(response));
            }
        });
}

void httpGet(const std::string& url, PostToQueue post, HttpCompletion done, double timeoutSeconds) {
    HttpRequest r;
    r.url = url;
    r.timeoutSeconds = timeoutSeconds;
    httpSend(std::move(r), std::move(post), std::move(done));
}

void httpPost(const std::string& url, std::string body, const std::string& contentType,
              PostToQueue post, HttpCompletion done, double timeoutSeconds) {
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = std::move(body);
    if (!contentType.empty()) r.headers.emplace_back("Content-Type", contentType);
    r.timeoutSeconds = timeoutSeconds;
    httpSend(std::move(r), std::move(post), std::move(done));
}

}  // namespace pf
