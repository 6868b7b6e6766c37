#pragma once
// The WebSocket layer's implementation behind WebSocket.h is a module of its own (WebSocket.cpp:
// the networking library and TLS), opened at the first Loop: a program that never makes one does
// not load TLS and its libraries. This is the table of its entry points; the public calls
// (WebSocket_front.cpp) reach them through it.
#include "platform/ws/WebSocket.h"

namespace kolvex::platform::ws {

struct Engine {
    Loop::Impl* (*make_loop)();
    void (*free_loop)(Loop::Impl*);
    std::size_t (*poll)(Loop::Impl&);
    void (*run)(Loop::Impl&);
    void (*stop)(Loop::Impl&);
    std::uint64_t (*after)(Loop::Impl&, std::chrono::milliseconds delay, std::function<void()> fn);
    void (*cancel)(Loop::Impl&, std::uint64_t timer);
    std::shared_ptr<Socket> (*connect)(Loop& loop, ClientOptions options, Handlers handlers);
    std::unique_ptr<Listener> (*listen)(Loop& loop, const std::string& address, std::uint16_t port,
                                        ServerOptions options, Listener::Accept accept, Listener::Opened opened,
                                        std::string* error);
};

}  // namespace kolvex::platform::ws

// The module's one exported symbol.
extern "C" const kolvex::platform::ws::Engine* kolvex_ws_engine();
