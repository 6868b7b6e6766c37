#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/log/Log.h"

namespace kolvex::platform {

struct HttpClient::Request {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    std::string url;
    std::string body;
    std::string reply;
    bool too_large = false;
    Done done;
    Failed failed;

    static std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Request*>(user);
        const std::size_t n = size * count;
        if (self->reply.size() + n > kMaxReply) {
            self->too_large = true;
            return 0;  // aborts the transfer
        }
        self->reply.append(data, n);
        return n;
    }
};

namespace {

void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The address without its query, for log lines (field values are never logged).
std::string page_of(const std::string& url) { return url.substr(0, url.find('?')); }

}  // namespace

HttpClient::HttpClient(std::chrono::milliseconds timeout) : timeout_(timeout) {
    global_init();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto& [easy, req] : requests_) {
        curl_multi_remove_handle(multi, static_cast<CURL*>(easy));
        curl_easy_cleanup(static_cast<CURL*>(easy));
    }
    curl_multi_cleanup(multi);
}

std::uint64_t HttpClient::post_form(const std::string& url, const Fields& fields, Done done, Failed failed,
                                    std::chrono::milliseconds timeout) {
    auto req = std::make_unique<Request>();
    req->url = url;
    req->body = UrlVariables::encode(fields);
    req->done = std::move(done);
    req->failed = std::move(failed);
    return start(std::move(req), true, timeout);
}

std::uint64_t HttpClient::get(const std::string& url, Done done, Failed failed, std::chrono::milliseconds timeout) {
    auto req = std::make_unique<Request>();
    req->url = url;
    req->done = std::move(done);
    req->failed = std::move(failed);
    return start(std::move(req), false, timeout);
}

std::uint64_t HttpClient::start(std::unique_ptr<Request> req, bool post, std::chrono::milliseconds timeout) {
    req->id = next_id_++;
    req->easy = curl_easy_init();
    const std::uint64_t id = req->id;
    CURL* easy = req->easy;
    if (!easy || !multi_) {
        refused_.push_back(std::move(req));
        return id;
    }
    const long ms = static_cast<long>((timeout.count() > 0 ? timeout : timeout_).count());
    curl_easy_setopt(easy, CURLOPT_URL, req->url.c_str());
    if (post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, req->body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(req->body.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Request::on_data);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, req.get());
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        refused_.push_back(std::move(req));
        return id;
    }
    requests_.emplace(easy, std::move(req));
    return id;
}

void HttpClient::finish(Request& req, const std::string& reason, long status) {
    if (reason.empty()) {
        if (req.done) req.done(HttpReply{status, std::move(req.reply)});
        return;
    }
    Log::warning("http: " + page_of(req.url) + ": " + reason);
    if (req.failed) req.failed(reason);
}

void HttpClient::poll() {
    auto* multi = static_cast<CURLM*>(multi_);
    struct Finished {
        std::unique_ptr<Request> req;
        std::string reason;
        long status = 0;
    };
    std::vector<Finished> finished;
    for (auto& req : refused_) {
        if (req->easy) curl_easy_cleanup(req->easy);
        req->easy = nullptr;
        finished.push_back(Finished{std::move(req), "the request could not be started", 0});
    }
    refused_.clear();
    if (multi) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            const CURLcode result = msg->data.result;
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            curl_multi_remove_handle(multi, easy);
            auto it = requests_.find(easy);
            if (it == requests_.end()) {
                curl_easy_cleanup(easy);
                continue;
            }
            Finished f{std::move(it->second), {}, status};
            requests_.erase(it);
            if (f.req->too_large)
                f.reason = "the reply is larger than " + std::to_string(kMaxReply) + " bytes";
            else if (result == CURLE_OPERATION_TIMEDOUT)
                f.reason = "timed out";
            else if (result != CURLE_OK)
                f.reason = curl_easy_strerror(result);
            else if (status < 200 || status > 299)
                f.reason = "status " + std::to_string(status);
            curl_easy_cleanup(easy);
            f.req->easy = nullptr;
            finished.push_back(std::move(f));
        }
    }
    // Callbacks run once the multi handle is settled, so they may start new requests.
    for (auto& f : finished) finish(*f.req, f.reason, f.status);
}

}  // namespace kolvex::platform
