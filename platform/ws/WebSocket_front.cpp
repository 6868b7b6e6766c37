// The public calls of the WebSocket layer, passed to its implementation module (WebSocket.cpp),
// which is opened with the first Loop.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/Shared_library.h"
#include "platform/ws/WebSocket_engine.h"

namespace kolvex::platform::ws {

namespace {

struct Opened {
    const Engine* engine = nullptr;
    std::string why;
};

Opened open_module() {
    Opened o;
    // The module the build made beside the programs (as the assets are found, by the build's path).
    Shared_library lib(KOLVEX_WS_MODULE);
    decltype(&::kolvex_ws_engine) entry = nullptr;
    lib.resolve("kolvex_ws_engine", entry);
    o.why = lib.why();
    if (entry) o.engine = entry();
    return o;
}

// The implementation; throws when its module cannot be opened (a broken installation: no
// WebSocket can work, and the caller learns why).
const Engine& engine() {
    static const Opened opened = open_module();
    if (!opened.engine) throw std::runtime_error("the WebSocket module is unavailable: " + opened.why);
    return *opened.engine;
}

}  // namespace

Loop::Loop() : impl_(engine().make_loop()) {}
Loop::~Loop() { engine().free_loop(impl_); }
std::size_t Loop::poll() { return engine().poll(*impl_); }
void Loop::run() { engine().run(*impl_); }
void Loop::stop() { engine().stop(*impl_); }
std::uint64_t Loop::after(std::chrono::milliseconds delay, std::function<void()> fn) {
    return engine().after(*impl_, delay, std::move(fn));
}
void Loop::cancel(std::uint64_t timer) { engine().cancel(*impl_, timer); }

std::shared_ptr<Socket> connect(Loop& loop, ClientOptions options, Handlers handlers) {
    return engine().connect(loop, std::move(options), std::move(handlers));
}

std::unique_ptr<Listener> Listener::listen(Loop& loop, const std::string& address, std::uint16_t port,
                                           ServerOptions options, Accept accept, Opened opened, std::string* error) {
    return engine().listen(loop, address, port, std::move(options), std::move(accept), std::move(opened), error);
}

std::string UpgradeRequest::header(const std::string& name) const {
    const auto same = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const auto& [n, v] : headers)
        if (same(n, name)) return v;
    return {};
}

}  // namespace kolvex::platform::ws
