/*
 * Turns a server path into a texture and hands it to a callback held in a shared token. load()
 * sets a time-out on the animation clock and a fetch racing each other, both holding the token
 * weakly. Whichever comes first empties it through deliver(), so the other finds nothing to call.
 * cancel() drops the token, which silences both.
 */
#include "scenes/Picture_loader.h"

#include <chrono>

#include "core/S_d.h"
#include "core/WebServer.h"
#include "platform/clock/Juggler.h"
#include "platform/display/TextureSource.h"
#include "platform/log/Log.h"
#include "platform/picture_path.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

thread_local Picture_loader::Fetch custom_fetch;

// The reply's status is not looked at here; a body that is no picture fails later, when it is
// decoded.
void http_fetch(const std::string& url, std::function<void(bool, const std::string&)> answer) {
    const auto ms = std::chrono::milliseconds(static_cast<long>(Picture_loader::timeout_seconds * 1000));
    WebServer::http().get(
        url, [answer](const platform::HttpReply& reply) { answer(true, reply.body); },
        [answer](const std::string&) { answer(false, ""); }, ms);
}

// Calls and forgets the pending callback of `token`, once.
void deliver(const std::weak_ptr<Picture_loader::Done>& weak, platform::TexturePtr picture) {
    auto token = weak.lock();
    if (!token || !*token) return;
    // Moved out and cleared before the call, so done may start another load() or destroy the
    // loader without being called twice.
    Picture_loader::Done done = std::move(*token);
    *token = nullptr;
    done(std::move(picture));
}

}  // namespace

Picture_loader::~Picture_loader() { cancel(); }

void Picture_loader::cancel() {
    if (token_) *token_ = nullptr;
    token_.reset();
}

bool Picture_loader::safe_path(const std::string& path) { return platform::is_picture_path(path); }

std::string Picture_loader::address(const std::string& path) { return S_d::domain() + path + ".jpg"; }

void Picture_loader::set_fetch(Fetch fetch) { custom_fetch = std::move(fetch); }

void Picture_loader::load(const std::string& path, Done done) {
    cancel();
    token_ = std::make_shared<Done>(std::move(done));
    std::weak_ptr<Done> weak = token_;
    if (!safe_path(path)) {
        platform::Log::warning("picture: refused the path \"" + path.substr(0, 60) + "\"");
        // Fails on the next clock step, as a fetch would, so callers see one order of events.
        Toolkit::clock().delayed_call(0, [weak] { deliver(weak, nullptr); });
        return;
    }
    // Not withdrawn when the picture arrives: it still fires after 10 seconds, finds the token
    // empty and does nothing.
    Toolkit::clock().delayed_call(timeout_seconds, [weak, path] {
        if (auto token = weak.lock(); token && *token) platform::Log::warning("picture: " + path + ": timed out");
        deliver(weak, nullptr);
    });
    auto answer = [weak](bool ok, const std::string& bytes) {
        if (!ok) {
            deliver(weak, nullptr);
            return;
        }
        auto source = platform::TextureSource::decode(bytes);
        deliver(weak, source ? platform::Texture::from_source(source) : nullptr);
    };
    const std::string url = address(path);
    if (custom_fetch) custom_fetch(url, answer);
    else http_fetch(url, answer);
}

}  // namespace kolvex
