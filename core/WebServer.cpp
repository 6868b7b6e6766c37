#include "core/WebServer.h"

#include "core/S_d.h"

namespace kolvex {

platform::HttpClient& WebServer::http() {
    thread_local platform::HttpClient client;
    return client;
}

void WebServer::post(const std::string& page, const platform::HttpClient::Fields& fields, Done done, Failed failed,
                     std::chrono::milliseconds timeout) {
    http().post_form(
        S_d::domain() + page, fields,
        [done = std::move(done)](const platform::HttpReply& reply) {
            if (done) done(reply.variables());
        },
        [failed = std::move(failed)](const std::string& reason) {
            if (failed) failed(reason);
        },
        timeout);
}

void WebServer::poll() { http().poll(); }

}  // namespace kolvex
