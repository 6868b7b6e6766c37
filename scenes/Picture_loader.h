#pragma once
// Picture_loader: fetches one picture of the web server, the base address followed by a path and
// ".jpg" (news details, the share window). The path comes from the server, so only a path below
// the base of letters, digits, "_", "-", "." and "/" (no empty, "." or ".." segment, at most 200
// characters) is fetched; any other fails at once. `done` is called exactly once with the picture,
// or with null when it failed, could not be decoded or did not arrive within the time-out (counted
// on the animation clock); an answer after that is dropped. Destroying the loader or load() again
// drops the pending answer without a call.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Texture.h"

namespace kolvex {

class Picture_loader {
public:
    using Done = std::function<void(platform::TexturePtr picture)>;
    // Where the bytes come from: answers (true, bytes) or (false, "") exactly once or never.
    using Fetch = std::function<void(const std::string& url, std::function<void(bool ok, const std::string& bytes)>)>;
    static constexpr double timeout_seconds = 10;

    Picture_loader() = default;
    ~Picture_loader();
    Picture_loader(const Picture_loader&) = delete;
    Picture_loader& operator=(const Picture_loader&) = delete;

    void load(const std::string& path, Done done);
    void cancel();
    bool pending() const { return static_cast<bool>(token_); }

    static bool safe_path(const std::string& path);
    static std::string address(const std::string& path);
    // The thread's fetch; by default a GET through the web server's HTTP client. Empty restores it.
    static void set_fetch(Fetch fetch);

private:
    std::shared_ptr<Done> token_;
};

}  // namespace kolvex
