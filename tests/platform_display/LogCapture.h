#pragma once
// Counts captured log lines that contain a text, over the team's log capture, so a test can assert
// that bad input was reported, and reported once.
#include <sstream>
#include <string>

#include "platform/log/Log.h"

namespace kolvex::platform::testing {

class LogCapture {
public:
    int count(const std::string& part) const {
        std::istringstream lines(capture_.all());
        int n = 0;
        for (std::string line; std::getline(lines, line);)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }

private:
    platform::LogCapture capture_;
};

}  // namespace kolvex::platform::testing
