// The parsed tables of S_d: each table is parsed from its text when it is first read.
#include <array>
#include <cstdint>

#include "core/S_d.h"
#include "core/Settings.h"
#include "core/TableParser.h"
#include "data/embedded.h"
#include "platform/log/Log.h"

namespace kolvex {

// S_d::tables_version: moved by every set-up and by setting the card or skill table. Parsing a
// table at its first read does not move it: the set-up before already did.
constinit thread_local std::uint64_t s_d_detail::card_skill_version = 1;

namespace {

// Positions in TableParser::layouts(), which lists the nine parsed tables first.
namespace id {
enum : std::size_t { card, skill, tutorial, gem, face, crypt, battle, cpu, yougosyu, count };
}

// Configuration rows whose value (column 1) is a setting of the installation.
struct Settings_row {
    int row;
    std::string Settings::*value;
};
constexpr std::array<Settings_row, 5> kSettingsRows = {{{7, &Settings::crypt_key},
                                                        {13, &Settings::crypt_marker},
                                                        {15, &Settings::notification_id},
                                                        {16, &Settings::store_page_android},
                                                        {22, &Settings::store_page_other}}};

struct Tables {
    Tables() { rows.fill(Value::array()); }
    std::array<Value, id::count> rows;
    // Bit k: rows[k] is still to be parsed from source.
    std::uint32_t unread = 0;
    S_d::TableSource source;
    // The settings' values of the configuration rows, as they were when the tables were set up.
    std::array<std::string, kSettingsRows.size()> settings_rows;
};

Tables& tables() {
    thread_local Tables t;
    return t;
}

void fill_configuration(Value& rows, const Tables& t) {
    const int needed = 23;
    if (static_cast<int>(rows.size()) < needed) {
        platform::Log::warning("tables: the configuration table has " + std::to_string(rows.size()) +
                               " rows; padded to " + std::to_string(needed) + " so the settings rows exist");
        while (static_cast<int>(rows.size()) < needed) rows.push_back(Value::array({"", "", 0}));
    }
    for (std::size_t k = 0; k < kSettingsRows.size(); ++k) rows[kSettingsRows[k].row][1] = t.settings_rows[k];
}

// A new set-up of every table: the settings rows as they are now, and a new tables_version.
void start_set_up(Tables& t) {
    ++s_d_detail::card_skill_version;
    const Settings& s = Settings::current();
    for (std::size_t k = 0; k < kSettingsRows.size(); ++k) t.settings_rows[k] = s.*kSettingsRows[k].value;
}

// Parses one table from its text; its problems are logged now, when it is first needed.
void read_table(Tables& t, std::size_t table, std::string_view text) {
    const TableParser::Layout& layout = TableParser::layouts()[table];
    if (text.empty()) platform::Log::warning("tables: " + std::string(layout.embedded) + " is not embedded; 0 rows");
    std::vector<TableParser::Problem> problems;
    Value rows = TableParser::parse(layout, text, &problems);
    for (const auto& p : problems) platform::Log::error("tables: " + p.text());
    if (table == id::crypt) fill_configuration(rows, t);
    if (table == id::yougosyu) TableParser::glossary_sort(rows);
    t.rows[table] = std::move(rows);
}

const Value& table(std::size_t table) {
    Tables& t = tables();
    const std::uint32_t bit = 1u << table;
    if (t.unread & bit) {
        t.unread &= ~bit;
        read_table(t, table, t.source(TableParser::layouts()[table].embedded));
    }
    return t.rows[table];
}

void set_table(std::size_t table, Value rows) {
    Tables& t = tables();
    t.unread &= ~(1u << table);
    t.rows[table] = std::move(rows);
    if (table == id::card || table == id::skill) ++s_d_detail::card_skill_version;
}

}  // namespace

void S_d::parse_tables() { defer_tables([](std::string_view name) { return embedded_table(name); }); }

void S_d::parse_tables(const TableSource& source) {
    Tables& t = tables();
    start_set_up(t);
    t.unread = 0;
    t.source = nullptr;
    for (std::size_t k = 0; k < id::count; ++k) read_table(t, k, source(TableParser::layouts()[k].embedded));
}

void S_d::defer_tables(TableSource source) {
    Tables& t = tables();
    start_set_up(t);
    t.source = std::move(source);
    t.unread = (1u << id::count) - 1;
}

const Value& S_d::card_data() { return table(id::card); }
void S_d::card_data(Value value) { set_table(id::card, std::move(value)); }
const Value& S_d::skill_data() { return table(id::skill); }
void S_d::skill_data(Value value) { set_table(id::skill, std::move(value)); }
const Value& S_d::tutorial_data() { return table(id::tutorial); }
void S_d::tutorial_data(Value value) { set_table(id::tutorial, std::move(value)); }
const Value& S_d::gem_data() { return table(id::gem); }
void S_d::gem_data(Value value) { set_table(id::gem, std::move(value)); }
const Value& S_d::face_data() { return table(id::face); }
void S_d::face_data(Value value) { set_table(id::face, std::move(value)); }
const Value& S_d::crypt_data() { return table(id::crypt); }
void S_d::crypt_data(Value value) { set_table(id::crypt, std::move(value)); }
const Value& S_d::battle_data() { return table(id::battle); }
void S_d::battle_data(Value value) { set_table(id::battle, std::move(value)); }
const Value& S_d::cpu_data() { return table(id::cpu); }
void S_d::cpu_data(Value value) { set_table(id::cpu, std::move(value)); }
const Value& S_d::yougosyu_data() { return table(id::yougosyu); }
void S_d::yougosyu_data(Value value) { set_table(id::yougosyu, std::move(value)); }

}  // namespace kolvex
