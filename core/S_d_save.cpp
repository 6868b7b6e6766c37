// The save record: one JSON object stored as text under "all_data_none" in the local store named by
// save_place. Every access parses the whole record and every write stores the whole record in one
// transaction.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "core/S_d.h"
#include "core/S_d_fields.h"
#include "platform/log/Log.h"
#include "platform/outside_json.h"
#include "platform/store/KeyValueStore.h"

namespace kolvex {

namespace {

constexpr int kKeptAside = 3;  // unreadable records kept, newest first

// The name for the next record moved aside. Only the newest few are kept: older ones are removed
// here, so a device that keeps failing neither grows its store nor scans a long list.
std::string next_aside_name(platform::KeyValueStore& store, const std::string& place) {
    const std::string prefix = std::string(S_d::kRecordProperty) + ".unreadable-";
    std::vector<long long> taken;
    for (const std::string& name : store.properties(place)) {
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 12 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        taken.push_back(std::stoll(digits));
    }
    std::sort(taken.begin(), taken.end());
    while (taken.size() >= static_cast<std::size_t>(kKeptAside)) {
        store.remove(place, prefix + std::to_string(taken.front()));
        taken.erase(taken.begin());
    }
    return prefix + std::to_string(taken.empty() ? 1 : taken.back() + 1);
}

// Reads and parses the record. A record that does not parse (or is not an object) is moved aside
// under a new name, never deleted, and the device then counts as having no record: the start scene
// registers again and the repair rule rebuilds the rest.
bool read_record(Value& out) {
    platform::KeyValueStore& store = S_d::local_store();
    const std::string place = S_d::save_place();
    const auto text = store.get(place, S_d::kRecordProperty);
    if (!text || text->empty()) return false;
    // The record is ours, but a damaged file is as good as outside input.
    std::optional<Value> parsed = platform::parse_outside_json(*text, {64u << 20, 64});
    if (parsed && parsed->is_object()) {
        out = std::move(*parsed);
        return true;
    }
    const std::string aside = next_aside_name(store, place);
    if (store.rename(place, S_d::kRecordProperty, aside))
        platform::Log::error("save record: the stored record does not parse; kept aside as \"" + aside +
                             "\" in store \"" + place + "\"; starting without a record");
    else
        platform::Log::error("save record: the stored record does not parse and could not be moved aside");
    return false;
}

}  // namespace

bool S_d::has_local_store() { return fields().local_store != nullptr; }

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

namespace {

// A balance after a change: never below 0 and never past what a 32-bit count holds.
std::int64_t changed_balance(const Value& stored, int change) {
    const std::int64_t sum = static_cast<std::int64_t>(NumberText::value_to_int(stored)) + change;
    return std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max());
}

}  // namespace

void S_d::change_money(int change) { save_data({{"money", changed_balance(load_data("money"), change)}}); }

void S_d::change_apple(int change) { save_data({{"apple", changed_balance(load_data("apple"), change)}}); }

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
