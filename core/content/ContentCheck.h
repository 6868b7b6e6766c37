#pragma once
// The content checks over the embedded tables: the table text form, the cross-references between
// tables, the deck rules of the CPU decks and the starter deck, and the message keys the screens ask
// for. `kolvex-tool tables --check` runs them on the tables built into the program; the tests run
// them on broken copies. Each problem names its table and line (line 0: the table as a whole).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/content/NamedContent.h"

namespace kolvex {

class TableText;

struct ContentProblem {
    std::string table;  // "cpu_data"
    int line = 0;       // 1-based line in the table's file; 0 for the whole table
    std::string message;

    // "data/cpu_data.txt:7: ..." as a compiler would print it ("data/cpu_data.txt: ..." for line 0).
    std::string text() const;
};

// Tables by name without the "C_" prefix ("card_data" -> its text, byte-order mark included).
using TableTexts = std::map<std::string, std::string_view>;

// What the content is checked against besides the tables themselves.
struct ContentRules {
    StarterDeck starter = starter_deck();  // the first deck of a new save record
};

// Every problem found, in table order then line order; empty when the content is sound.
std::vector<ContentProblem> check_content(const TableTexts& tables, const ContentRules& rules = {});

// The same over the tables compiled into this program.
std::vector<ContentProblem> check_embedded_content();

// The deck rules a deck must obey to be built in the deck editor (25 cards, at most 2 copies of a
// card, no card of negative rarity, at most two colours besides grey, soul cards only of the Jewel's
// colour). cards holds one card id per copy; jewel is a Jewel table row. Returns one text per fault.
std::vector<std::string> deck_rule_faults(const std::vector<int>& cards, int jewel,
                                          const TableText& card_table, const TableText& gem_table);

}  // namespace kolvex
