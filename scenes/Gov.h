#pragma once
// Gov: the options screen's wrapper of the platform's share sheet. check() tells whether a sheet
// exists; tweet() opens it with the share text and the download link (a setting) and reports the
// outcome to tweet_end of the screen exactly once (the sheet's own time-out reports a failure).
#include <memory>

namespace kolvex {

class Optioning;

class Gov {
public:
    explicit Gov(Optioning& option);
    ~Gov();

    bool check() const;
    void tweet();

    Optioning& option;

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kolvex
