#pragma once
// A one-way channel between the main thread and the worker. Each message is a plain value that the
// channel copies on send, so sender and receiver never share memory. Messages stay queued, in the
// order sent, until the receiving side reads them.
//
// Receiving on the worker: receive() blocks until a message arrives or the channel is closed.
// Receiving on the main thread: a handler is set once and poll() (called once per frame by the
// application loop) offers it the waiting messages, oldest first; the handler runs on the main
// thread only and answers whether it took the message. A message it leaves stays at the head of
// the queue, with everything after it, and is offered again at the next poll.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/value.h"

namespace kolvex::platform {

class MessageChannel {
public:
    // True: the message is taken. False: it stays queued (for instance while a battle is not yet
    // ready for the answer).
    using Handler = std::function<bool(const Value& message)>;

    MessageChannel() = default;
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;

    // Any thread. Queues a copy of the message; ignored (false) once the channel is closed.
    bool send(const Value& message);

    // Any thread. The oldest waiting message, or nothing when none waits.
    std::optional<Value> try_receive();

    // Worker side. Waits for the oldest message; nothing once the channel is closed and empty.
    std::optional<Value> receive();

    bool message_available() const;
    std::size_t queued() const;

    // Main thread. The handler poll() delivers to; it replaces any earlier one (nullptr: none).
    void set_handler(Handler handler);

    // Main thread. Offers the messages waiting now to the handler, oldest first, until it leaves
    // one; messages sent while the handler runs wait for the next poll. Without a handler the
    // messages stay queued. Returns how many were taken.
    std::size_t poll();

    // Wakes every waiting receiver; later sends are dropped. Messages already queued can still be
    // read. Called at program end so a blocked worker can finish.
    void close();
    bool closed() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Value> queue_;
    bool closed_ = false;
    Handler handler_;  // main thread only
};

}  // namespace kolvex::platform
