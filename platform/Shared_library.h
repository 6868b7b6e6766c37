#pragma once
// A shared library opened at run time by its run-time name, for the libraries only some programs
// or commands use (HTTP, the store file): a program that never needs one never loads it and its
// dependencies. The library stays open for the life of the process.
#include <string>

namespace kolvex::platform {

class Shared_library {
public:
    explicit Shared_library(const char* soname);
    bool ok() const { return handle_ != nullptr && why_.empty(); }
    // Why the library or one of its entry points is missing; "" while all is well.
    const std::string& why() const { return why_; }

    // Resolves one entry point into out; false, with why() naming it, when it is missing.
    template <typename F>
    bool resolve(const char* name, F& out) {
        out = reinterpret_cast<F>(symbol(name));
        return out != nullptr;
    }

private:
    void* symbol(const char* name);

    void* handle_ = nullptr;
    std::string soname_;
    std::string why_;
};

}  // namespace kolvex::platform
