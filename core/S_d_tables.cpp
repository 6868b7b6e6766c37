// The start-up parse of the embedded tables into S_d.
#include "core/S_d.h"
#include "core/Settings.h"
#include "core/TableParser.h"
#include "data/embedded.h"
#include "platform/log/Log.h"

namespace kolvex {

namespace {

// Configuration rows whose value (column 1) is a setting of the installation.
void fill_configuration(Value& rows) {
    const Settings& s = Settings::current();
    const std::pair<int, const std::string*> rows_from_settings[] = {
        {7, &s.crypt_key}, {13, &s.crypt_marker}, {15, &s.notification_id},
        {16, &s.store_page_android}, {22, &s.store_page_other}};
    const int needed = 23;
    if (static_cast<int>(rows.size()) < needed) {
        platform::Log::warning("tables: the configuration table has " + std::to_string(rows.size()) +
                               " rows; padded to " + std::to_string(needed) + " so the settings rows exist");
        while (static_cast<int>(rows.size()) < needed) rows.push_back(Value::array({"", "", 0}));
    }
    for (const auto& [row, value] : rows_from_settings) rows[row][1] = *value;
}

void store_table(std::string_view field, Value rows) {
    if (field == "card_data") S_d::card_data(std::move(rows));
    else if (field == "skill_data") S_d::skill_data(std::move(rows));
    else if (field == "tutorial_data") S_d::tutorial_data(std::move(rows));
    else if (field == "gem_data") S_d::gem_data(std::move(rows));
    else if (field == "face_data") S_d::face_data(std::move(rows));
    else if (field == "crypt_data") S_d::crypt_data(std::move(rows));
    else if (field == "battle_data") S_d::battle_data(std::move(rows));
    else if (field == "cpu_data") S_d::cpu_data(std::move(rows));
    else if (field == "yougosyu_data") S_d::yougosyu_data(std::move(rows));
}

}  // namespace

void S_d::parse_tables() { parse_tables([](std::string_view name) { return embedded_table(name); }); }

void S_d::parse_tables(const TableSource& source) {
    for (const TableParser::Layout& layout : TableParser::layouts()) {
        if (!layout.parsed) continue;
        const std::string_view text = source(layout.embedded);
        if (text.empty()) platform::Log::warning("tables: " + std::string(layout.embedded) + " is not embedded; 0 rows");
        std::vector<TableParser::Problem> problems;
        Value rows = TableParser::parse(layout, text, &problems);
        for (const auto& p : problems) platform::Log::error("tables: " + p.text());
        if (layout.field == "crypt_data") fill_configuration(rows);
        if (layout.field == "yougosyu_data") TableParser::glossary_sort(rows);
        store_table(layout.field, std::move(rows));
    }
}

}  // namespace kolvex
