// The save record: one JSON object stored as text under "all_data_none" in the local store named by
// save_place. Every access parses the whole record and every write stores the whole record in one
// transaction.
#include <chrono>

#include "core/NumberText.h"
#include "core/S_d.h"
#include "core/S_d_fields.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

namespace kolvex {

namespace {

// Reads and parses the record. A record that does not parse (or is not an object) is moved aside
// under a new name, never deleted, and the device then counts as having no record: the start scene
// registers again and the repair rule rebuilds the rest.
bool read_record(Value& out) {
    platform::KeyValueStore& store = S_d::local_store();
    const std::string place = S_d::save_place();
    const auto text = store.get(place, S_d::kRecordProperty);
    if (!text || text->empty()) return false;
    Value parsed = Value::parse(*text, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) {
        out = std::move(parsed);
        return true;
    }
    std::string aside;
    for (int n = 1;; ++n) {
        aside = std::string(S_d::kRecordProperty) + ".unreadable-" + std::to_string(n);
        if (!store.get(place, aside)) break;
    }
    if (store.rename(place, S_d::kRecordProperty, aside))
        platform::Log::error("save record: the stored record does not parse; kept aside as \"" + aside +
                             "\" in store \"" + place + "\"; starting without a record");
    else
        platform::Log::error("save record: the stored record does not parse and could not be moved aside");
    return false;
}

}  // namespace

platform::KeyValueStore& S_d::local_store() {
    auto& store = fields().local_store;
    if (!store) store = std::make_shared<platform::KeyValueStore>(platform::KeyValueStore::default_folder());
    return *store;
}

void S_d::local_store(std::shared_ptr<platform::KeyValueStore> store) { fields().local_store = std::move(store); }

bool S_d::has_save_record() {
    Value record;
    return read_record(record);
}

void S_d::write_record(const Value& record) {
    if (!record.is_object()) {
        platform::Log::error("save record: refusing to store a record that is not an object");
        return;
    }
    local_store().set(save_place(), kRecordProperty, record.dump());
}

void S_d::save_data(const SavePairs& pairs) {
    Value record;
    if (!read_record(record)) {
        platform::Log::error("save record: save_data without a record; nothing written");
        return;
    }
    for (const auto& [key, value] : pairs) record[key] = value;
    local_store().set(save_place(), kRecordProperty, record.dump());
}

Value S_d::load_data(const std::string& key) {
    Value record;
    if (!read_record(record)) return nullptr;
    const auto it = record.find(key);
    return it == record.end() ? Value() : *it;
}

Value S_d::load_record() {
    Value record;
    return read_record(record) ? record : Value();
}

void S_d::change_money(int change) {
    save_data({{"money", static_cast<std::int64_t>(NumberText::value_to_int(load_data("money"))) + change}});
}

void S_d::change_apple(int change) {
    save_data({{"apple", static_cast<std::int64_t>(NumberText::value_to_int(load_data("apple"))) + change}});
}

void S_d::set_rate(int value) { save_data({{"rate", value}}); }

namespace {

std::int64_t milliseconds_since_start() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void S_d::set_time() { time(milliseconds_since_start()); }

void S_d::get_time() {
    const std::int64_t now = milliseconds_since_start();
    add_trace(std::to_string(now - time()));
    time(now);
}

}  // namespace kolvex
