#pragma once
// A background worker: one thread running a module's entry function, which talks to the rest of
// the program only through the channels handed to it as named shared properties before start.
// The program entry owns the one worker; the game never stops it, but destroying the Worker (at
// program end) closes its channels, asks the entry to stop and joins the thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/worker/MessageChannel.h"
#include "platform/worker/WorkerScope.h"

namespace kolvex::platform {

class Worker {
public:
    using Entry = std::function<void(WorkerScope&)>;

    explicit Worker(Entry entry);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Before start only; later calls are logged and ignored.
    void set_shared_property(const std::string& name, std::shared_ptr<MessageChannel> channel);

    // Starts the thread once; later calls do nothing. An exception escaping the entry is logged
    // and ends the worker (the channels stay usable but no one answers).
    void start();
    bool running() const { return thread_.joinable(); }

    // Closes every handed channel, asks the entry to stop and waits for it. Idempotent.
    void stop();

private:
    Entry entry_;
    std::map<std::string, std::shared_ptr<MessageChannel>> properties_;
    std::unique_ptr<WorkerScope> scope_;
    std::thread thread_;
};

}  // namespace kolvex::platform
