#pragma once
// Requests to the game's web server: a form-encoded POST of text fields to domain() + page, with
// the reply read as URL-encoded variables. Each device (thread) has its own HTTP client, advanced by
// poll() once per frame from the main loop; completions and errors arrive from there.
#include <chrono>
#include <functional>
#include <string>

#include "platform/http/HttpClient.h"

namespace kolvex {

class WebServer {
public:
    using Done = std::function<void(const platform::UrlVariables& reply)>;
    using Failed = std::function<void(const std::string& reason)>;

    // Posts to S_d::domain() + page ("upload.php"). Either callback may be empty. A time-out of
    // zero takes the client's default.
    static void post(const std::string& page, const platform::HttpClient::Fields& fields, Done done = {},
                     Failed failed = {}, std::chrono::milliseconds timeout = std::chrono::milliseconds(0));
    static void poll();
    static platform::HttpClient& http();

    // Tests of the screens put their own server in place of HTTP on this thread (empty: HTTP
    // again). It is given each request and answers through the callbacks, now or later.
    using Transport = std::function<void(const std::string& page, const platform::HttpClient::Fields& fields,
                                         Done done, Failed failed)>;
    static void set_transport(Transport transport);
};

}  // namespace kolvex
