/*
 * Sends each post through the calling thread's HTTP client or, when one is set, through a
 * transport in its place. Both are thread-local, so a thread has to call poll() itself to receive
 * the replies to its own posts.
 */
#include "core/WebServer.h"

#include "core/S_d.h"

namespace kolvex {

namespace {
thread_local WebServer::Transport transport;
}  // namespace

void WebServer::set_transport(Transport t) { transport = std::move(t); }

platform::HttpClient& WebServer::http() {
    thread_local platform::HttpClient client;
    return client;
}

void WebServer::post(const std::string& page, const platform::HttpClient::Fields& fields, Done done, Failed failed,
                     std::chrono::milliseconds timeout) {
    // The time-out is not passed on here. The wrappers let a transport call back without testing
    // for empty callbacks.
    if (transport) {
        transport(
            page, fields, [done](const platform::UrlVariables& reply) { if (done) done(reply); },
            [failed](const std::string& reason) { if (failed) failed(reason); });
        return;
    }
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
