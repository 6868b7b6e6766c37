/*
 * Runs the entry function on one thread, over a scope holding a copy of the channels registered
 * before start(). A non-null scope_ marks the worker as started; stop() keeps it, so a stopped
 * worker does not start again.
 */
#include "platform/worker/Worker.h"

#include <exception>
#include <utility>

#include "platform/log/Log.h"

namespace kolvex::platform {

Worker::Worker(Entry entry) : entry_(std::move(entry)) {}

Worker::~Worker() { stop(); }

void Worker::set_shared_property(const std::string& name, std::shared_ptr<MessageChannel> channel) {
    if (scope_) {
        Log::warning(std::string("worker") + ": " + "shared property \"" + name + "\" set after start: ignored");
        return;
    }
    properties_[name] = std::move(channel);
}

void Worker::start() {
    if (scope_) return;
    scope_ = std::make_unique<WorkerScope>(properties_);
    if (!entry_) {
        Log::error(std::string("worker") + ": " + "no entry function: the worker does not run");
        return;
    }
    WorkerScope* scope = scope_.get();
    thread_ = std::thread([entry = entry_, scope] {
        try {
            entry(*scope);
        } catch (const std::exception& e) {
            Log::error(std::string("worker") + ": " + std::string("entry ended by an exception: ") + e.what());
        } catch (...) {
            Log::error(std::string("worker") + ": " + "entry ended by an unknown exception");
        }
    });
}

void Worker::stop() {
    // The flag is raised before the channels close, so an entry that the closing wakes from
    // receive() already sees stop_requested() as true.
    if (scope_) scope_->request_stop();
    for (auto& [name, channel] : properties_) {
        if (channel) channel->close();
    }
    if (thread_.joinable()) thread_.join();
}

}  // namespace kolvex::platform
