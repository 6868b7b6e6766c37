#pragma once
// The store's "rate this app" prompt. Where the platform has none, callers skip it at once.
namespace kolvex::platform {

class RatingPrompt {
public:
    virtual ~RatingPrompt() = default;
    virtual bool supported() const = 0;
    virtual void request() = 0;
};

}  // namespace kolvex::platform
