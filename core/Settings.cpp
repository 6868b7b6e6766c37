/*
 * Gathers the settings in layers and keeps one copy for the process. load() passes a Settings
 * value through apply_file() for each location, which parses the file and hands the object to
 * apply(); there the recognised keys overwrite single members and the rest keep the earlier
 * layer's value. current() runs load() once, under a lock, unless install() has already supplied a
 * value.
 */
#include "core/Settings.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

#include "platform/log/Log.h"
#include "platform/outside_json.h"

namespace kolvex {

namespace {

// Built on first use, so it is ready even when a static initialiser elsewhere asks for the
// settings.
std::mutex& settings_lock() {
    static std::mutex m;
    return m;
}

// Empty until the first current() or install(). Access it only while holding settings_lock().
std::optional<Settings>& installed() {
    static std::optional<Settings> s;
    return s;
}

struct Field {
    const char* key;
    std::string Settings::*member;
};

// The only link between JSON keys and members: a member without an entry here cannot be set from a
// file, and its key is logged as unknown.
const Field kFields[] = {
    {"web_base", &Settings::web_base},
    {"backend_endpoint", &Settings::backend_endpoint},
    {"backend_api_secret", &Settings::backend_api_secret},
    {"backend_password", &Settings::backend_password},
    {"backend_disconnect_grace_ms", &Settings::backend_disconnect_grace_ms},
    {"backend_client", &Settings::backend_client},
    {"backend_tls_cert", &Settings::backend_tls_cert},
    {"backend_tls_key", &Settings::backend_tls_key},
    {"backend_tls_ca", &Settings::backend_tls_ca},
    {"crypt_key", &Settings::crypt_key},
    {"crypt_marker", &Settings::crypt_marker},
    {"notification_id", &Settings::notification_id},
    {"store_page_android", &Settings::store_page_android},
    {"store_page_other", &Settings::store_page_other},
    {"terms_page", &Settings::terms_page},
    {"rules_page", &Settings::rules_page},
    {"league_page", &Settings::league_page},
    {"seller_page", &Settings::seller_page},
    {"support_mail", &Settings::support_mail},
    {"login_password", &Settings::login_password},
    {"login_token", &Settings::login_token},
    {"web_tls_cert", &Settings::web_tls_cert},
    {"web_tls_key", &Settings::web_tls_key},
    {"social_page", &Settings::social_page},
};

std::string host_of(const std::string& url) {
    const auto scheme = url.find("://");
    std::string rest = scheme == std::string::npos ? url : url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    const auto at = rest.rfind('@');
    if (at != std::string::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') return rest.substr(1, rest.find(']') - 1);
    return rest.substr(0, rest.find(':'));
}

// Outside loopback a plain scheme is raised to its secure form.
void secure_scheme(std::string& url, const char* plain, const char* secure, const char* key) {
    const std::string prefix = std::string(plain) + "://";
    if (url.rfind(prefix, 0) == 0 && !Settings::is_loopback_url(url)) {
        url = std::string(secure) + "://" + url.substr(prefix.size());
        platform::Log::warning(std::string("settings: ") + key + " is outside loopback; using " + secure);
    }
}

// The link exists on Linux; where it cannot be read the path is empty and load() skips the
// installation's file.
std::filesystem::path program_folder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

bool Settings::is_loopback_url(const std::string& url) {
    const std::string host = host_of(url);
    if (host == "localhost" || host == "::1") return true;
    // A dotted IPv4 address in 127.0.0.0/8; a name that merely starts with "127." is not one.
    int octets = 0;
    std::size_t i = 0;
    int first = -1;
    while (i <= host.size()) {
        std::size_t j = i;
        int value = 0;
        while (j < host.size() && host[j] >= '0' && host[j] <= '9' && j - i < 3) value = value * 10 + (host[j++] - '0');
        if (j == i || value > 255) return false;
        if (first < 0) first = value;
        ++octets;
        if (j == host.size()) break;
        if (host[j] != '.') return false;
        i = j + 1;
    }
    return octets == 4 && first == 127;
}

// Trailing slashes go first, otherwise the last segment would be empty: "a/b/key//" gives "key".
std::string Settings::backend_api_key() const {
    std::string path = backend_endpoint;
    while (!path.empty() && path.back() == '/') path.pop_back();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

// Works on its own copy of base, and a bad entry costs only itself: the remaining keys are still
// applied.
Settings Settings::apply(const Value& object, Settings base, const std::string& source) {
    if (!object.is_object()) {
        platform::Log::error("settings: " + source + " does not hold a JSON object; ignored");
        return base;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Field* field = nullptr;
        for (const auto& f : kFields)
            if (it.key() == f.key) field = &f;
        if (!field) {
            platform::Log::warning("settings: " + source + ": unknown key \"" + it.key() + "\" ignored");
            continue;
        }
        if (!it.value().is_string()) {
            platform::Log::warning("settings: " + source + ": \"" + it.key() + "\" is not a text; ignored");
            continue;
        }
        base.*(field->member) = it.value().get<std::string>();
    }
    // Done after the loop, so the outcome does not depend on the order of the keys. Values handed
    // straight to install() do not pass through here.
    secure_scheme(base.web_base, "http", "https", "web_base");
    secure_scheme(base.backend_endpoint, "ws", "wss", "backend_endpoint");
    if (!base.web_base.empty() && base.web_base.back() != '/') base.web_base += '/';
    return base;
}

// A missing file is normal and silent; a file that is too large or does not parse is logged. In
// each case base comes back unchanged, so the earlier layers survive.
Settings Settings::apply_file(const std::filesystem::path& file, Settings base) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return base;
    constexpr std::uintmax_t kMaxBytes = 1u << 20;
    // When the size cannot be read, file_size returns the largest possible value, so that case is
    // refused here as well. A file of exactly 1048576 bytes is still accepted.
    if (std::filesystem::file_size(file, ec) > kMaxBytes || ec) {
        platform::Log::error("settings: " + file.string() + " is larger than a settings file can be; ignored");
        return base;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    const std::optional<Value> parsed = platform::parse_outside_json(text, {kMaxBytes, 16}, &why);
    if (!parsed) {
        platform::Log::error("settings: " + file.string() + " is not valid JSON (" + why + "); ignored");
        return base;
    }
    return apply(*parsed, std::move(base), file.string());
}

Settings Settings::load() {
    Settings s;
    const auto folder = program_folder();
    if (!folder.empty()) s = apply_file(folder / ".." / "etc" / "kolvex.json", std::move(s));
    std::filesystem::path user;
    // A variable set to an empty text counts as unset. With neither usable, user stays empty and
    // apply_file() returns the settings as they were.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        user = std::filesystem::path(xdg) / "kolvex" / "kolvex.json";
    else if (const char* home = std::getenv("HOME"); home && *home)
        user = std::filesystem::path(home) / ".config" / "kolvex" / "kolvex.json";
    s = apply_file(user, std::move(s));
    if (const char* file = std::getenv("KOLVEX_SETTINGS"); file && *file) {
        std::error_code ec;
        // Unlike the other locations this one was asked for by name, so its absence is logged
        // before apply_file() passes over it.
        if (!std::filesystem::is_regular_file(file, ec))
            platform::Log::error(std::string("settings: KOLVEX_SETTINGS names no file: ") + file);
        s = apply_file(file, std::move(s));
    }
    return s;
}

// The lock is held during load(), so threads arriving together share one load; load() must
// therefore not call current(), as the mutex is not recursive. The returned reference outlives the
// lock and points at the stored object.
const Settings& Settings::current() {
    std::lock_guard<std::mutex> guard(settings_lock());
    if (!installed()) installed() = load();
    return *installed();
}

// Overwrites the stored object in place, so references from current() see the new values. Called
// before the first current(), it keeps the files from being read at all.
void Settings::install(Settings settings) {
    std::lock_guard<std::mutex> guard(settings_lock());
    installed() = std::move(settings);
}

}  // namespace kolvex
