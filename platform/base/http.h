// Plain HTTP GET and POST over libcurl on background threads; each completion is
// handed to a caller-supplied function that queues it where the caller wants it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pf {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    HttpHeaders headers;
    std::string body;              // sent with POST
    double timeoutSeconds = 30.0;  // the whole exchange
    double connectTimeoutSeconds = 10.0;
    bool httpOnly = true;  // refuse other schemes, on redirects too
    bool followRedirects = true;
    size_t maxResponseBytes = 16u << 20;  // a larger answer fails the request
};

struct HttpResponse {
    int status = 0;  // 0 when no answer arrived
    HttpHeaders headers;
    std::string body;
    std::string error;  // empty when an answer (of any status) arrived
    bool ok() const { return error.empty(); }
    // The first header of that name, compared case-insensitively; empty when absent.
    std::string header(const std::string& name) const;
};

// Receives a task and runs it later on the caller's queue (for example the main
// queue's async). An empty function runs completions on the background thread.
using PostToQueue = std::function<void(std::function<void()>)>;
using HttpCompletion = std::function<void(HttpResponse)>;

// Performs the request on a background thread, then posts `done` with the result.
void httpSend(HttpRequest request, PostToQueue post, HttpCompletion done);

void httpGet(const std::string& url, PostToQueue post, HttpCompletion done,
             double timeoutSeconds = 30.0);
void httpPost(const std::string& url, std::string body, const std::string& contentType,
              PostToQueue post, HttpCompletion done, double timeoutSeconds = 30.0);

// Performs the request on the calling thread; for code already in the background.
HttpResponse httpPerform(const HttpRequest& request);

}  // namespace pf
