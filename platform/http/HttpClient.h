#pragma once
// The HTTP client: form-encoded POST requests on one libcurl multi handle, advanced by poll() once
// per frame on the device's thread. Completions and errors are called from poll(), never from
// another thread. Every request has a time-out that lands in the error path, and a status other than
// 2xx is an error too. Reply bodies are bounded in size.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/http/UrlVariables.h"

namespace kolvex::platform {

struct HttpReply {
    long status = 0;
    std::string body;
    UrlVariables variables() const { return UrlVariables::decode(body); }
};

class HttpClient {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    using Done = std::function<void(const HttpReply&)>;
    using Failed = std::function<void(const std::string& reason)>;
    static constexpr std::size_t kMaxReply = 8 * 1024 * 1024;

    explicit HttpClient(std::chrono::milliseconds timeout = std::chrono::seconds(15));
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a POST of the fields, form-encoded. Exactly one of done and failed is called later,
    // from poll(). A time-out of zero takes the client's default. Returns the request's id.
    std::uint64_t post_form(const std::string& url, const Fields& fields, Done done, Failed failed,
                            std::chrono::milliseconds timeout = std::chrono::milliseconds(0));

    // Starts a GET of the address (pictures); the reply body is the file. Same contract as post_form.
    std::uint64_t get(const std::string& url, Done done, Failed failed,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(0));

    // Advances every transfer without blocking and delivers what has finished.
    void poll();
    std::size_t pending() const { return requests_.size() + refused_.size(); }

private:
    struct Request;
    void finish(Request& req, const std::string& reason, long status);
    std::uint64_t start(std::unique_ptr<Request> req, bool post, std::chrono::milliseconds timeout);

    void* multi_ = nullptr;
    std::chrono::milliseconds timeout_;
    std::uint64_t next_id_ = 1;
    std::map<void*, std::unique_ptr<Request>> requests_;
    std::vector<std::unique_ptr<Request>> refused_;  // could not start; failed at the next poll
};

}  // namespace kolvex::platform
