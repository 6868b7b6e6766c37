#pragma once
// What a worker's entry function sees of the program that started it: the named shared properties
// (the channels it was handed before start) and the stop request made at program end.
#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "platform/worker/MessageChannel.h"

namespace kolvex::platform {

class WorkerScope {
public:
    explicit WorkerScope(std::map<std::string, std::shared_ptr<MessageChannel>> properties)
        : properties_(std::move(properties)) {}

    // The channel handed over under this name, or nullptr when there is none.
    std::shared_ptr<MessageChannel> shared_property(const std::string& name) const {
        auto it = properties_.find(name);
        return it == properties_.end() ? nullptr : it->second;
    }

    // True once the owner is shutting the worker down; long computations should check it.
    bool stop_requested() const { return stop_.load(std::memory_order_acquire); }

    void request_stop() { stop_.store(true, std::memory_order_release); }

private:
    const std::map<std::string, std::shared_ptr<MessageChannel>> properties_;
    std::atomic<bool> stop_{false};
};

}  // namespace kolvex::platform
