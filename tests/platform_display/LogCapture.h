#pragma once
// Collects log lines while alive, so a test can assert that bad input was reported.
#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace kolvex::platform::testing {

class LogCapture {
public:
    LogCapture() {
        previous_ = Log::set_sink([this](Log::Level, std::string_view line) { lines_.emplace_back(line); });
    }
    ~LogCapture() { Log::set_sink(previous_); }
    const std::vector<std::string>& lines() const { return lines_; }
    int count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines_)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

private:
    std::vector<std::string> lines_;
    Log::Sink previous_;
};

}  // namespace kolvex::platform::testing
