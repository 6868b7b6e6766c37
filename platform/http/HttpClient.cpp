/*
 * Runs HTTP requests side by side on one libcurl multi handle without blocking the caller. start()
 * either hands a request to libcurl and files it in requests_, or puts it in refused_. poll() then
 * advances the transfers, gathers the ended and refused ones in a local list, and calls their
 * callbacks last. Nothing moves and no callback runs unless poll() is called.
 */
#include "platform/http/HttpClient.h"

#include "platform/http/Curl_library.h"
#include "platform/log/Log.h"

namespace kolvex::platform {

// Lives on the heap behind a unique_ptr, so its address stays the same as ownership moves between
// containers. libcurl holds raw pointers to it and to its body.
struct HttpClient::Request {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    std::string url;
    std::string body;
    std::string reply;
    bool too_large = false;
    std::string refusal;  // why it could not start
    Done done;
    Failed failed;

    // Called by libcurl for each piece of the body as it arrives. Returning a number other than n
    // makes libcurl end the transfer with a write error.
    static std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Request*>(user);
        const std::size_t n = size * count;
        // Checked before appending, so the stored reply never exceeds the limit; exactly 8388608
        // bytes still pass.
        if (self->reply.size() + n > kMaxReply) {
            self->too_large = true;
            return 0;  // aborts the transfer
        }
        self->reply.append(data, n);
        return n;
    }
};

namespace {

// The address without its query, for log lines (field values are never logged).
std::string page_of(const std::string& url) { return url.substr(0, url.find('?')); }

}  // namespace

// The library and the multi handle wait for the first request: every device has a client, and one
// that sends nothing (a battle, most tests) loads nothing.
HttpClient::HttpClient(std::chrono::milliseconds timeout) : timeout_(timeout) {}

HttpClient::~HttpClient() {
    if (!multi_) return;
    // Cannot be null here: multi_ is set only after the library has opened.
    const Curl_library& curl = *Curl_library::get();
    auto* multi = static_cast<CURLM*>(multi_);
    // Each easy handle leaves the multi handle before it is cleaned up, and the multi handle goes
    // last, as libcurl requires. No callback is called.
    for (auto& [easy, req] : requests_) {
        curl.multi_remove_handle(multi, static_cast<CURL*>(easy));
        curl.easy_cleanup(static_cast<CURL*>(easy));
    }
    curl.multi_cleanup(multi);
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

// A failure to start is queued rather than reported here, so the caller has the id before its
// failed callback can run.
std::uint64_t HttpClient::start(std::unique_ptr<Request> req, bool post, std::chrono::milliseconds timeout) {
    req->id = next_id_++;
    const std::uint64_t id = req->id;
    std::string why;
    const Curl_library* curl = Curl_library::get(&why);
    if (!curl) {
        req->refusal = "HTTP is unavailable (" + why + ")";
        refused_.push_back(std::move(req));
        return id;
    }
    if (!multi_) multi_ = curl->multi_init();
    req->easy = curl->easy_init();
    CURL* easy = req->easy;
    if (!easy || !multi_) {
        refused_.push_back(std::move(req));
        return id;
    }
    // Zero or less selects the client's default, 15000 ms unless the constructor was given
    // another. The same limit covers connecting and the whole transfer.
    const long ms = static_cast<long>((timeout.count() > 0 ? timeout : timeout_).count());
    curl->easy_setopt(easy, CURLOPT_URL, req->url.c_str());
    if (post) {
        curl->easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl does not copy the body, so req->body must stay unchanged until the transfer
        // ends. The explicit size lets it contain zero bytes.
        curl->easy_setopt(easy, CURLOPT_POSTFIELDS, req->body.c_str());
        curl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(req->body.size()));
    } else {
        curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
    curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms);
    // Keeps libcurl from using signals for its time-outs, which matters in a program with several
    // threads.
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Request::on_data);
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, req.get());
    if (curl->multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        refused_.push_back(std::move(req));
        return id;
    }
    // Keyed by the easy handle, since that is what libcurl reports on completion.
    requests_.emplace(easy, std::move(req));
    return id;
}

// An empty reason means success. The body is moved out, so req.reply is not to be used afterwards.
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
    const Curl_library* curl = multi ? Curl_library::get() : nullptr;  // a multi handle means it opened
    // Owns the request after it has left requests_ or refused_, so a callback that changes those
    // containers cannot destroy it.
    struct Finished {
        std::unique_ptr<Request> req;
        std::string reason;
        long status = 0;
    };
    std::vector<Finished> finished;
    for (auto& req : refused_) {
        if (req->easy) Curl_library::get()->easy_cleanup(req->easy);  // it has a handle: the library opened
        req->easy = nullptr;
        // refusal is empty when a handle could not be made or added, hence the general text.
        std::string reason = req->refusal.empty() ? "the request could not be started" : req->refusal;
        finished.push_back(Finished{std::move(req), std::move(reason), 0});
    }
    refused_.clear();
    if (multi) {
        int running = 0;
        curl->multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl->multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Copied now because msg is no longer valid once its handle is removed from the multi
            // handle.
            const CURLcode result = msg->data.result;
            long status = 0;
            curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            curl->multi_remove_handle(multi, easy);
            auto it = requests_.find(easy);
            if (it == requests_.end()) {
                curl->easy_cleanup(easy);
                continue;
            }
            Finished f{std::move(it->second), {}, status};
            requests_.erase(it);
            // Tested first: an oversized reply also ends with a curl error, whose text would hide
            // the real cause. The status counts only when the transfer itself succeeded.
            if (f.req->too_large)
                f.reason = "the reply is larger than " + std::to_string(kMaxReply) + " bytes";
            else if (result == CURLE_OPERATION_TIMEDOUT)
                f.reason = "timed out";
            else if (result != CURLE_OK)
                f.reason = curl->easy_strerror(result);
            else if (status < 200 || status > 299)
                f.reason = "status " + std::to_string(status);
            curl->easy_cleanup(easy);
            f.req->easy = nullptr;
            finished.push_back(std::move(f));
        }
    }
    // Callbacks run once the multi handle is settled, so they may start new requests.
    for (auto& f : finished) finish(*f.req, f.reason, f.status);
}

}  // namespace kolvex::platform
