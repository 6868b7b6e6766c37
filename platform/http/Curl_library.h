#pragma once
// libcurl, opened at the first HTTP request rather than linked: libcurl pulls in a tree of about
// thirty shared libraries (TLS, Kerberos, LDAP, SSH, compression), and loading them is most of the
// start of a program that never speaks HTTP (the developer CLI's battles, the test programs). The
// library is opened once per process and stays open; every entry point used is resolved up front,
// so a library that lacks one is refused as a whole rather than failing mid-request.
#include <curl/curl.h>

#include <string>

namespace kolvex::platform {

struct Curl_library {
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;

    // The opened and globally initialised library; nullptr when it cannot be opened or lacks an
    // entry point (the reason is logged once, and in why when given). Safe from any thread.
    static const Curl_library* get(std::string* why = nullptr);
};

}  // namespace kolvex::platform
