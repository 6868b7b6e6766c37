#pragma once
// The installation's settings: the web server's base address, the backend endpoint with its API key
// and secret, the backend account password, the scrambling key and marker (configuration rows 7 and
// 13), the notification service id and the store pages (rows 15, 16 and 22), and the pages opened in
// the browser. The defaults point at the local stand-in servers on loopback.
//
// Read once per process, in this order, each layer overriding the one before:
//   the built-in defaults;
//   <program folder>/../etc/kolvex.json (the installation's file);
//   $XDG_CONFIG_HOME/kolvex/kolvex.json or ~/.config/kolvex/kolvex.json (the user's override);
//   the file named by $KOLVEX_SETTINGS (test harnesses that start the servers on free ports).
// A file that does not parse, an unknown key or a value of the wrong type is logged and ignored.
// Outside loopback the web server is reached over https and the backend over wss only.
// Secrets are never logged; nothing here prints a value.
#include <filesystem>
#include <string>

#include "platform/value.h"

namespace kolvex {

class Settings {
public:
    std::string web_base = "http://127.0.0.1:18080/kolvex/";
    std::string backend_endpoint = "ws://127.0.0.1:18081/kolvex/local0apikey";
    std::string backend_api_secret = "local0stand0in0api0secret0000000";
    std::string backend_password = "local-stand-in";
    // How long the backend service waits after a participant's link ended before it tells the other
    // one ("0": at once); a reconnect within it cancels the notice. Milliseconds, as digits.
    std::string backend_disconnect_grace_ms = "10000";
    // TLS of the backend: the service's PEM certificate chain and key (both set: it speaks wss
    // only), and an extra certificate the client trusts (a LAN's or a test's own; "" for none).
    std::string backend_tls_cert = "";
    std::string backend_tls_key = "";
    std::string backend_tls_ca = "";
    // Which backend client the game makes: "websocket" (the service) or "recording" (no network).
    std::string backend_client = "websocket";
    std::string crypt_key = "k7Vx2Qm9pL";
    std::string crypt_marker = "kvx";
    std::string notification_id = "kolvex-local";
    std::string store_page_android = "http://127.0.0.1:18080/kolvex/store.html";
    std::string store_page_other = "http://127.0.0.1:18080/kolvex/store.html";
    std::string terms_page = "http://127.0.0.1:18080/kolvex/terms.html";
    std::string rules_page = "http://127.0.0.1:18080/kolvex/rule_all.html";
    std::string league_page = "http://127.0.0.1:18080/kolvex/board/menutop.html";
    std::string seller_page = "http://127.0.0.1:18080/kolvex/seller.html";
    std::string support_mail = "support@kolvex.invalid";
    // The fixed texts a returning login sends as its password and, for a record from before the
    // device kept its own login secret, as its device token (the web server knows them too).
    std::string login_password = "kvx";
    std::string login_token = "kvxt";
    // The local web server's TLS certificate and private key (PEM files); empty: plain HTTP, which
    // it serves on loopback only.
    std::string web_tls_cert;
    std::string web_tls_key;
    std::string social_page = "http://127.0.0.1:18080/kolvex/social.html";

    // The settings of this process (loaded on first use).
    static const Settings& current();
    // Replaces them (tools and tests; call before the device threads start).
    static void install(Settings settings);
    // Loads the layers listed above.
    static Settings load();
    // Applies the keys of one settings object over base; problems are logged naming the source.
    static Settings apply(const Value& object, Settings base, const std::string& source);
    // Applies a settings file when it exists.
    static Settings apply_file(const std::filesystem::path& file, Settings base);

    // The backend's API key: the last path segment of the endpoint.
    std::string backend_api_key() const;

    // True for 127.0.0.0/8, ::1 and localhost.
    static bool is_loopback_url(const std::string& url);
};

}  // namespace kolvex
