/*
 * Opens libcurl at run time and fills a table of its functions, once per process. The first get()
 * does the work and later calls read the stored result, so a failed attempt is also final and is
 * not repeated.
 */
#include "platform/http/Curl_library.h"

#include "platform/Shared_library.h"
#include "platform/log/Log.h"

namespace kolvex::platform {

namespace {

struct Opened {
    Curl_library api;
    bool ok = false;
    std::string why;
};

Opened open_library() {
    Opened o;
    // The run-time name of the library the build found (its major version is its interface).
    Shared_library lib(KOLVEX_CURL_SONAME);
    Curl_library& a = o.api;
    // Kept out of the table because it is called just once, here.
    decltype(&::curl_global_init) global_init = nullptr;
    lib.resolve("curl_easy_init", a.easy_init);
    lib.resolve("curl_easy_cleanup", a.easy_cleanup);
    lib.resolve("curl_easy_setopt", a.easy_setopt);
    lib.resolve("curl_easy_getinfo", a.easy_getinfo);
    lib.resolve("curl_easy_strerror", a.easy_strerror);
    lib.resolve("curl_multi_init", a.multi_init);
    lib.resolve("curl_multi_cleanup", a.multi_cleanup);
    lib.resolve("curl_multi_add_handle", a.multi_add_handle);
    lib.resolve("curl_multi_remove_handle", a.multi_remove_handle);
    lib.resolve("curl_multi_perform", a.multi_perform);
    lib.resolve("curl_multi_info_read", a.multi_info_read);
    lib.resolve("curl_global_init", global_init);
    o.why = lib.why();
    // The ok() test comes first: global_init may still be null when a name did not resolve.
    if (lib.ok() && global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) o.why = "libcurl's global initialisation failed";
    o.ok = o.why.empty();
    if (!o.ok) Log::error("http: " + o.why);
    return o;
}

}  // namespace

const Curl_library* Curl_library::get(std::string* why) {
    // The language runs this initialiser once even when several threads arrive together, which
    // also keeps curl_global_init to a single call.
    static const Opened opened = open_library();
    if (!opened.ok && why) *why = opened.why;
    return opened.ok ? &opened.api : nullptr;
}

}  // namespace kolvex::platform
