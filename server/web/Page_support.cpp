/*
 * Gives the page handlers their settings, form lookup and clock text. The settings functions run
 * on the caller's lock and transaction.
 */
#include "server/web/Page_support.h"

#include <ctime>

#include "server/web/Web_service.h"

namespace kolvex::web {

namespace {

std::string config_default(const std::string& key) {
    if (key == "battle_match") return "[1,2,3,4,5,4,3,2,1,0,1,2,0,0,0,0,0,0,0,0,0,0,0,0]";
    return "1";  // season 1; every app version from 1 on is allowed
}

}  // namespace

std::string config_value(Db& db, const std::string& key) {
    auto s = db.prepare("SELECT value FROM config WHERE key = ?1");
    s.bind(1, key);
    return s.step() ? s.text(0) : config_default(key);
}

// Inserts or overwrites, so a key keeps a single row.
void set_config_value(Db& db, const std::string& key, const std::string& value) {
    db.prepare("INSERT INTO config(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2")
        .bind(1, key)
        .bind(2, value)
        .run();
}

// The last of several equal names wins. The pointer goes into the form and is null only when the
// name is absent; an empty value still counts as found.
const std::string* field_of(const Form& form, const std::string& name) {
    const std::string* found = nullptr;
    for (const auto& [k, v] : form)
        if (k == name) found = &v;
    return found;
}

// Local time without a zone; localtime_r keeps pool threads from sharing a buffer.
std::string server_time_text() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

}  // namespace kolvex::web
