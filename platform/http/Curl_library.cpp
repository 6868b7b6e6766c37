#include "platform/http/Curl_library.h"

#include <dlfcn.h>

#include "platform/log/Log.h"

namespace kolvex::platform {

namespace {

struct Opened {
    Curl_library api;
    bool ok = false;
    std::string why;
};

template <typename F>
bool resolve(void* handle, const char* name, F& out, std::string& why) {
    out = reinterpret_cast<F>(::dlsym(handle, name));
    if (!out && why.empty()) why = std::string("libcurl has no ") + name;
    return out != nullptr;
}

Opened open_library() {
    Opened o;
    // The run-time name of the library the build found (its major version is its interface).
    void* handle = ::dlopen(KOLVEX_CURL_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* e = ::dlerror();
        o.why = std::string("cannot open " KOLVEX_CURL_SONAME ": ") + (e ? e : "unknown error");
        Log::error("http: " + o.why);
        return o;
    }
    Curl_library& a = o.api;
    bool all = resolve(handle, "curl_easy_init", a.easy_init, o.why);
    all &= resolve(handle, "curl_easy_cleanup", a.easy_cleanup, o.why);
    all &= resolve(handle, "curl_easy_setopt", a.easy_setopt, o.why);
    all &= resolve(handle, "curl_easy_getinfo", a.easy_getinfo, o.why);
    all &= resolve(handle, "curl_easy_strerror", a.easy_strerror, o.why);
    all &= resolve(handle, "curl_multi_init", a.multi_init, o.why);
    all &= resolve(handle, "curl_multi_cleanup", a.multi_cleanup, o.why);
    all &= resolve(handle, "curl_multi_add_handle", a.multi_add_handle, o.why);
    all &= resolve(handle, "curl_multi_remove_handle", a.multi_remove_handle, o.why);
    all &= resolve(handle, "curl_multi_perform", a.multi_perform, o.why);
    all &= resolve(handle, "curl_multi_info_read", a.multi_info_read, o.why);
    decltype(&::curl_global_init) global_init = nullptr;
    all &= resolve(handle, "curl_global_init", global_init, o.why);
    if (all && global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        all = false;
        o.why = "libcurl's global initialisation failed";
    }
    if (!all) {
        Log::error("http: " + o.why);
        return o;  // the handle stays open: closing a half-initialised library gains nothing
    }
    o.ok = true;
    return o;
}

}  // namespace

const Curl_library* Curl_library::get(std::string* why) {
    static const Opened opened = open_library();
    if (!opened.ok && why) *why = opened.why;
    return opened.ok ? &opened.api : nullptr;
}

}  // namespace kolvex::platform
