#include "platform/worker/MessageChannel.h"

#include <utility>

namespace kolvex::platform {

bool MessageChannel::send(const Value& message) {
    // The copy is made before the lock: a large table copied once per battle should not hold up
    // the other side.
    Value copy = message;
    {
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        queue_.push_back(std::move(copy));
    }
    arrived_.notify_one();
    return true;
}

std::optional<Value> MessageChannel::try_receive() {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return std::nullopt;
    Value message = std::move(queue_.front());
    queue_.pop_front();
    return message;
}

std::optional<Value> MessageChannel::receive() {
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [this] { return !queue_.empty() || closed_; });
    if (queue_.empty()) return std::nullopt;
    Value message = std::move(queue_.front());
    queue_.pop_front();
    return message;
}

bool MessageChannel::message_available() const {
    std::lock_guard lock(mutex_);
    return !queue_.empty();
}

std::size_t MessageChannel::queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MessageChannel::set_handler(Handler handler) { handler_ = std::move(handler); }

std::size_t MessageChannel::poll() {
    std::size_t waiting = queued();  // later sends wait for the next frame
    std::size_t taken = 0;
    while (waiting-- > 0 && handler_) {
        std::optional<Value> message;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) break;
            message = std::move(queue_.front());
            queue_.pop_front();
        }
        // A copy of the handler: it may replace or remove itself while it runs.
        Handler handler = handler_;
        if (!handler(*message)) {
            std::lock_guard lock(mutex_);
            queue_.push_front(std::move(*message));
            break;
        }
        ++taken;
    }
    return taken;
}

void MessageChannel::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    arrived_.notify_all();
}

bool MessageChannel::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

}  // namespace kolvex::platform
