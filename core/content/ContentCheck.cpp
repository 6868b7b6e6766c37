/*
 * Checks the content of the game's tables, alone and against each other, and returns the faults
 * sorted by table and line. Checker first reads the tables, testing form, numbers and labels, and
 * keeps each parsed one by name. The later checks look tables up there and leave out work whose
 * table is absent. They share one problem list and one set of text keys, gathered when first
 * needed. The deck rules stand outside the class and serve both the opponents' decks and the
 * starter deck.
 */
#include "core/content/ContentCheck.h"

#include <algorithm>
#include <array>
#include <set>

#include "core/content/NamedContent.h"
#include "core/content/TableText.h"
#include "data/embedded.h"

namespace kolvex {

namespace {

// The form goes to TableText and supplies the name used in reports. The two column lists serve
// only the number check, and a column in neither is not tested there.
struct Layout {
    TableLayout form;
    std::vector<int> integer_columns;
    std::vector<int> list_columns;
};

// Both ends are included: span(5, 9) gives 5, 6, 7, 8 and 9.
std::vector<int> span(int from, int to) {
    std::vector<int> out;
    for (int c = from; c <= to; ++c) out.push_back(c);
    return out;
}

// The first list is taken by value and extended, so the caller's own is unchanged. join({1, 3},
// span(9, 18)) gives twelve columns.
std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The thirteen tables: header lines, label, separator, data columns, and the columns the parser reads
// as numbers.
const std::vector<Layout>& layouts() {
    // Tables are read in this order, but the final sort in run() goes by table name, so the order
    // does not show in the result.
    static const std::vector<Layout> all = {
        {{"card_data", 3, true, ',', 23}, join({3, 5, 7, 8, 10, 11, 12}, span(14, 21)), {6, 13}},
        {{"skill_data", 10, true, ',', 10}, join({1, 2, 3}, span(5, 9)), {}},
        {{"tutorial_data", 1, true, ',', 14}, {1, 2, 4, 5, 7, 9}, {3, 8, 12}},
        {{"gem_data", 2, true, ',', 7}, {5, 6}, {3, 4}},
        {{"face_data", 0, false, ',', 3}, {0, 1}, {}},
        {{"crypt_data", 0, false, ',', 3}, {2}, {}},
        {{"battle_data", 0, false, ';', 0}, {}, {}},
        {{"cpu_data", 2, true, ',', 24}, join({1, 3}, span(9, 18)), join(span(4, 8), span(19, 23))},
        {{"yougosyu_data", 0, false, ',', 3}, {}, {}},
        {{"word_data", 0, false, ',', 5}, {}, {2}},
        {{"text_data", 0, false, ',', 5}, {}, {2}},
        {{"big_word_data", 0, false, ',', 5}, {2}, {}},
        {{"battle_message_data", 0, false, ',', 4}, {}, {}},
    };
    return all;
}

// The colours a card may have. "grey" is a valid one that the deck rules leave out of their colour
// count.
constexpr std::array<const char*, 6> kColours = {"yellow", "blue", "red", "green", "purple", "grey"};
// A name's position is the gem_data row that must hold it, so the order matters.
constexpr std::array<const char*, 5> kJewels = {"topaz", "sapphire", "ruby", "emerald", "amethyst"};
constexpr int kJewelCount = 5;
constexpr int kCpuCount = 12;
constexpr int kFaceCount = 13;  // face 0 is the player's own, face n the face of CPU opponent n - 1
constexpr int kDeckSize = 25;
// The highest number allowed; the next copy is the fault.
constexpr int kSameCardLimit = 2;
constexpr int kColourLimit = 2;
constexpr int kConfigRows = 23;
constexpr int kGlossaryJapanese = 27;
constexpr int kGlossaryEnglish = 16;

// One Checker serves one run: run() adds to its members and does not clear them first. It holds
// references to the texts and rules, which must outlive it.
class Checker {
public:
    Checker(const TableTexts& texts, const ContentRules& rules) : texts_(texts), rules_(rules) {}

    std::vector<ContentProblem> run() {
        // All tables are read before the checks start, because the checks cross over: cards refer
        // to skills, and opponents refer to cards, gems and texts.
        for (const Layout& layout : layouts()) read(layout);
        check_cards();
        check_skills();
        check_gems();
        check_cpus();
        check_tutorial();
        check_faces();
        check_config();
        check_glossary();
        check_text_tables();
        check_starter_deck();
        std::stable_sort(problems_.begin(), problems_.end(),
                         [](const ContentProblem& a, const ContentProblem& b) {
                             if (a.table != b.table) return a.table < b.table;
                             return a.line < b.line;
                         });
        return problems_;
    }

private:
    void report(const std::string& table, int line, std::string message) {
        problems_.push_back({table, line, std::move(message)});
    }

    // Null means the table was not supplied. read() has reported that already, so callers return
    // without a report of their own.
    const TableText* table(const std::string& name) const {
        const auto found = tables_.find(name);
        return found == tables_.end() ? nullptr : &found->second;
    }

    void read(const Layout& layout) {
        const std::string& name = layout.form.name;
        const auto text = texts_.find(name);
        // A missing table is reported once and left out of tables_, which is how the later checks
        // notice it.
        if (text == texts_.end()) {
            report(name, 0, "table missing");
            return;
        }
        // The reference stays valid while further tables are added, because a std::map does not
        // move its entries. The pointers from table() depend on this too.
        const TableText& parsed = tables_.emplace(name, TableText(layout.form, text->second)).first->second;
        for (const auto& [line, fault] : parsed.faults()) report(name, line, fault);
        check_numbers(layout, parsed);
        if (layout.form.has_label) check_labels(parsed);
    }

    // A header line read as a row shows up as text in a number column; a row read as a header line
    // shows up as a header line that looks like data. Both mean a wrong header-line count.
    void check_numbers(const Layout& layout, const TableText& parsed) {
        const std::string& name = layout.form.name;
        for (std::size_t r = 0; r < parsed.rows().size(); ++r) {
            const int line = parsed.rows()[r].number;
            for (const int c : layout.integer_columns) {
                const std::string& f = parsed.field(r, static_cast<std::size_t>(c));
                // An empty field passes this test and the list test below; only text that is
                // present and not numeric is reported.
                if (!f.empty() && !is_integer_text(f)) {
                    report(name, line, "column " + std::to_string(c) + " \"" + f +
                                           "\" is not a number (a header line read as a row?)");
                }
            }
            for (const int c : layout.list_columns) {
                const std::string& f = parsed.field(r, static_cast<std::size_t>(c));
                if (!f.empty() && !is_integer_list_text(f)) {
                    report(name, line, "column " + std::to_string(c) + " \"" + f +
                                           "\" is not a list of numbers");
                }
            }
        }
    }

    void check_labels(const TableText& parsed) {
        const std::string& name = parsed.layout().name;
        for (const TableLine& row : parsed.rows()) {
            if (!is_integer_text(row.fields.front())) {
                report(name, row.number, "label \"" + row.fields.front() +
                                             "\" is not a row number (a header line read as a row?)");
            }
        }
        // With one header line too many, the first data row becomes the last header line, so that
        // is the one tested.
        if (!parsed.headers().empty()) {
            const TableLine& last = parsed.headers().back();
            // The layout counts columns without the label, so a skill_data header must have 11
            // fields to look like a row.
            const std::size_t want = static_cast<std::size_t>(parsed.layout().columns) + 1;
            if (is_integer_text(last.fields.front()) && last.fields.size() == want) {
                report(name, last.number, "header line looks like a data row (too many header lines?)");
            }
        }
    }

    // Gives 0 for a missing table as well as for one without rows, so a caller that needs the
    // difference must ask table().
    int rows(const char* name) const {
        const TableText* t = table(name);
        return t ? static_cast<int>(t->rows().size()) : 0;
    }

    int line_of(const TableText& t, std::size_t row) const { return t.rows()[row].number; }

    void check_cards() {
        const TableText* cards = table("card_data");
        if (!cards) return;
        const int skill_rows = rows("skill_data");
        const int card_rows = static_cast<int>(cards->rows().size());
        for (std::size_t r = 0; r < cards->rows().size(); ++r) {
            const int line = line_of(*cards, r);
            // A card's id is its row position, not its label. Column 14 repeats the id, so a row
            // lost in the middle shows up on the rows after it.
            const int id = static_cast<int>(r);
            if (to_int(cards->field(r, 14)) != id) {
                report("card_data", line, "column 14 holds " + cards->field(r, 14) + ", the row is card " +
                                              std::to_string(id) + " (header lines or a lost row?)");
            }
            const std::string& colour = cards->field(r, 1);
            if (std::find(kColours.begin(), kColours.end(), colour) == kColours.end()) {
                report("card_data", line, "unknown colour \"" + colour + "\"");
            }
            const std::string& type = cards->field(r, 2);
            if (type != "monster" && type != "spell" && type != "skill") {
                report("card_data", line, "unknown card type \"" + type + "\"");
            }
            const int tier = to_int(cards->field(r, 21));
            if (tier < 0 || tier > 3) report("card_data", line, "price tier " + std::to_string(tier) + " is not 0 to 3");
            // Without this test a missing skill table would count as 0 rows, and each skill on
            // each card would be reported.
            if (table("skill_data")) {
                for (const int skill : to_int_list(cards->field(r, 6))) {
                    if (skill < 0 || skill >= skill_rows) {
                        report("card_data", line, "skill " + std::to_string(skill) + " is not in the skill table");
                    }
                }
            }
            const std::vector<int> related = to_int_list(cards->field(r, 13));
            // A first number of 0 means there are no related cards, so "0" is skipped, while
            // "12.0" has both 12 and 0 tested. This needs to_int_list to give at least one entry.
            if (related.front() != 0) {
                for (const int other : related) {
                    if (other < 0 || other >= card_rows) {
                        report("card_data", line, "related card " + std::to_string(other) + " is not in the table");
                    }
                }
            }
        }
        for (const NamedId& named : named_card_ids()) {
            if (named.id >= card_rows) {
                report("card_data", 0, "lacks card " + std::to_string(named.id) + " (" + named.role + ")");
            }
        }
    }

    void check_skills() {
        const TableText* skills = table("skill_data");
        if (!skills) return;
        // Whether each skill row's ability number has a case is the rules engine's to answer
        // (battle/Case_check, run by kolvex-tool tables --check).
        for (const NamedId& named : named_skill_ids()) {
            // The same bound as for the named cards: the id must be below the row count.
            if (named.id >= static_cast<int>(skills->rows().size())) {
                report("skill_data", 0, "lacks skill " + std::to_string(named.id) + " (" + named.role + ")");
            }
        }
    }

    void check_gems() {
        const TableText* gems = table("gem_data");
        if (!gems) return;
        if (gems->rows().size() != kJewelCount) {
            report("gem_data", 0, "has " + std::to_string(gems->rows().size()) + " rows, the Jewels are 5");
        }
        // A wrong row count does not stop the row checks. The second bound keeps r inside kJewels
        // when there are too many rows.
        for (std::size_t r = 0; r < gems->rows().size() && r < kJewelCount; ++r) {
            const int line = line_of(*gems, r);
            if (gems->field(r, 1) != kJewels[r]) {
                report("gem_data", line, "row " + std::to_string(r) + " must be " + kJewels[r]);
            }
            const std::vector<int> force = to_int_list(gems->field(r, 3));
            // The ids follow from the row: row 2 must hold 520 and 521, written "520.521".
            const int base = 500 + 10 * static_cast<int>(r);
            if (force.size() != 2 || force[0] != base || force[1] != base + 1) {
                report("gem_data", line, "Force ids must be " + std::to_string(base) + "." + std::to_string(base + 1));
            }
            const std::vector<int> costs = to_int_list(gems->field(r, 4));
            if (costs.size() != 2 || costs[0] < 0 || costs[1] < 0) {
                report("gem_data", line, "Force costs must be two numbers, unawakened and awakened");
            }
        }
    }

    bool has_text_key(const std::string& key) const { return text_keys_.count(key) != 0; }

    void check_cpus() {
        const TableText* cpus = table("cpu_data");
        if (!cpus) return;
        if (cpus->rows().size() != kCpuCount) {
            report("cpu_data", 0, "has " + std::to_string(cpus->rows().size()) + " rows, the opponents are 12");
        }
        // Must come before the loop, which consults the key set and have_text_tables_; neither
        // means anything until the keys are gathered.
        collect_text_keys();
        const TableText* cards = table("card_data");
        const TableText* gems = table("gem_data");
        for (std::size_t r = 0; r < cpus->rows().size(); ++r) {
            const int line = line_of(*cpus, r);
            const int jewel = to_int(cpus->field(r, 1));
            if (jewel < 0 || jewel >= kJewelCount) report("cpu_data", line, "Jewel " + std::to_string(jewel) + " is not 0 to 4");
            const int face = to_int(cpus->field(r, 3));
            if (face < 0 || face >= kFaceCount) report("cpu_data", line, "avatar " + std::to_string(face) + " is not 0 to 12");
            // The offsets turn a level into its columns: 4, 14 and 19 for level 1, and 8, 18 and
            // 23 for level 5. These hold the codes, the gold and the deck.
            for (int level = 1; level <= 5; ++level) {
                for (const int code : to_int_list(cpus->field(r, static_cast<std::size_t>(level + 3)))) {
                    const std::string key = "t_cpu_skill_" + std::to_string(code);
                    // With a text table missing, a key could belong to that table, so absent keys
                    // are not reported then.
                    if (have_text_tables_ && !has_text_key(key)) {
                        report("cpu_data", line, "level " + std::to_string(level) + " code " + std::to_string(code) +
                                                     ": no text " + key);
                    }
                }
                if (to_int(cpus->field(r, static_cast<std::size_t>(level + 13))) < 0) {
                    report("cpu_data", line, "level " + std::to_string(level) + ": first-win gold below 0");
                }
                // The deck rules use the Jewel as a row index into gem_data, so a value out of
                // range must not reach them. Only the deck check is skipped, as it comes last in
                // the loop.
                if (!cards || !gems || jewel < 0 || jewel >= kJewelCount) continue;
                const std::vector<int> deck = to_int_list(cpus->field(r, static_cast<std::size_t>(level + 18)));
                for (const std::string& fault : deck_rule_faults(deck, jewel, *cards, *gems)) {
                    report("cpu_data", line, "level " + std::to_string(level) + " deck: " + fault);
                }
            }
        }
    }

    void check_tutorial() {
        const TableText* steps = table("tutorial_data");
        const TableText* cards = table("card_data");
        if (!steps || !cards) return;
        const int card_rows = static_cast<int>(cards->rows().size());
        for (std::size_t r = 0; r < steps->rows().size(); ++r) {
            const int card = to_int(steps->field(r, 7));
            if (card < 0 || card >= card_rows) {
                report("tutorial_data", line_of(*steps, r), "card " + std::to_string(card) + " is not in the card table");
            }
            const std::string& entry = steps->field(r, 12);
            const std::vector<int> move = to_int_list(entry);
            // An entry holds one number alone or a full set of five: "0" and "3.1.0.0.2" pass,
            // "3.1" is reported.
            if (move.size() != 1 && move.size() != 5) {
                report("tutorial_data", line_of(*steps, r), "opponent entry \"" + entry + "\" is not [code, side, a, b, c]");
            }
        }
    }

    void check_faces() {
        const TableText* faces = table("face_data");
        if (!faces) return;
        // More rows than faces are accepted; only a shortage is a fault.
        if (faces->rows().size() < kFaceCount) {
            report("face_data", 0, "has fewer rows than the 13 avatar faces");
        }
        for (std::size_t r = 0; r < faces->rows().size(); ++r) {
            // The filter drops the line's last character; an empty word would refuse every name.
            if (faces->field(r, 2).empty()) {
                report("face_data", line_of(*faces, r), "refused word is empty (it would refuse every name)");
            }
        }
    }

    void check_config() {
        const TableText* config = table("crypt_data");
        if (!config) return;
        // The checks below use fixed rows up to 22, so a shorter table is reported and left at
        // that.
        if (config->rows().size() < kConfigRows) {
            report("crypt_data", 0, "has " + std::to_string(config->rows().size()) + " rows, rows up to 22 are read");
            return;
        }
        for (const std::size_t r : {7u, 13u}) {
            const std::string& value = config->field(r, 1);
            // A space is refused too, since the character must be above it. Bytes of non-ASCII
            // text fail whether char is signed or not, being either negative or above 127.
            const bool printable = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
                return c > ' ' && c < 127;
            });
            if (!printable) report("crypt_data", line_of(*config, r), "placeholder must be printable ASCII, not empty");
        }
        for (const std::size_t r : {15u, 16u, 22u}) {
            if (config->field(r, 1).empty()) report("crypt_data", line_of(*config, r), "value is empty");
        }
    }

    void check_glossary() {
        const TableText* glossary = table("yougosyu_data");
        if (!glossary) return;
        int japanese = 0;
        int english = 0;
        for (std::size_t r = 0; r < glossary->rows().size(); ++r) {
            const std::string& description = glossary->field(r, 2);
            // A first column beginning with 'e' makes the row English; anything else counts as
            // Japanese.
            const bool is_english = glossary->field(r, 0).front() == 'e';
            (is_english ? english : japanese) += 1;
            const auto at = std::count(description.begin(), description.end(), '@');
            const auto breaks = std::count(description.begin(), description.end(), '_');
            // An English description may hold one "@" and one "_", a Japanese one neither. So
            // "a@b_c" passes in an English row and is reported in a Japanese one.
            if (is_english ? (at > 1 || breaks > 1) : (at + breaks > 0)) {
                report("yougosyu_data", line_of(*glossary, r), "description's \"@\" or \"_\" is not shown as meant");
            }
            if (glossary->field(r, 1).empty()) report("yougosyu_data", line_of(*glossary, r), "empty search key");
        }
        // Both counts must match, so a row entered under the wrong language is found even when the
        // total of 43 is right.
        if (japanese != kGlossaryJapanese || english != kGlossaryEnglish) {
            report("yougosyu_data", 0, "holds " + std::to_string(japanese) + " Japanese and " +
                                           std::to_string(english) + " English rows, not 27 and 16");
        }
    }

    // Key column and English column of each text table, and the prefix its keys carry.
    struct TextTable {
        const char* name;
        std::size_t key_column;
        std::size_t english_column;
        const char* prefix;
    };
    static constexpr std::array<TextTable, 4> kTextTables = {{
        {"word_data", 1, 3, "w_"},
        {"text_data", 1, 3, "t_"},
        {"big_word_data", 1, 3, "b_"},
        {"battle_message_data", 1, 2, "message_"},
    }};

    // Runs once, though both check_cpus() and check_text_tables() call it; a second pass would
    // report each key as a duplicate. The four tables share one set, so a key found in two of them
    // is also reported.
    void collect_text_keys() {
        if (collected_) return;
        collected_ = true;
        have_text_tables_ = true;
        for (const TextTable& spec : kTextTables) {
            const TableText* t = table(spec.name);
            if (!t) {
                // The remaining tables are still gathered so that their duplicates are found. The
                // flag only stops reports of absent keys.
                have_text_tables_ = false;
                continue;
            }
            for (std::size_t r = 0; r < t->rows().size(); ++r) {
                std::string key = t->field(r, spec.key_column);
                // Keys in battle_message_data are stored without the prefix, so it is added here:
                // "5" becomes "message_5", the form in which keys are looked up.
                if (std::string_view(spec.prefix) == "message_") key = spec.prefix + key;
                if (!text_keys_.insert(key).second) {
                    report(spec.name, line_of(*t, r), "key " + key + " appears twice");
                }
            }
        }
    }

    void check_text_tables() {
        // Does nothing if the opponents' check has gathered the keys, but is needed here because
        // that check returns early without cpu_data.
        collect_text_keys();
        for (const TextTable& spec : kTextTables) {
            const TableText* t = table(spec.name);
            if (!t) continue;
            for (std::size_t r = 0; r < t->rows().size(); ++r) {
                const int line = line_of(*t, r);
                const std::string& key = t->field(r, spec.key_column);
                const std::string_view prefix = spec.prefix;
                // The message table is exempt, because its keys get their prefix only when they
                // are gathered.
                if (prefix != "message_" && key.compare(0, prefix.size(), prefix) != 0) {
                    report(spec.name, line, "key " + key + " does not begin with " + std::string(prefix));
                }
                if (t->field(r, spec.english_column).empty()) {
                    report(spec.name, line, "key " + key + " has no English text");
                }
                // Only these two tables hold atlas sets in column 2. In battle_message_data that
                // column is the English text.
                if (prefix == "w_" || prefix == "t_") {
                    for (const int set : to_int_list(t->field(r, 2))) {
                        if (set < 0 || set > 2) report(spec.name, line, "atlas set " + std::to_string(set) + " is not 0 to 2");
                    }
                }
            }
        }
        // If a table is missing, its named keys would all be reported as well, burying the one
        // real problem.
        if (!have_text_tables_) return;
        for (const std::string& key : named_message_keys()) {
            if (!has_text_key(key)) {
                // The prefix decides which table the report names; a key with none of the three is
                // put down to the message table.
                const char* home = key.rfind("w_", 0) == 0   ? "word_data"
                                   : key.rfind("t_", 0) == 0 ? "text_data"
                                   : key.rfind("b_", 0) == 0 ? "big_word_data"
                                                             : "battle_message_data";
                report(home, 0, "no row for the message key " + key);
            }
        }
    }

    void check_starter_deck() {
        const TableText* cards = table("card_data");
        const TableText* gems = table("gem_data");
        if (!cards || !gems) return;
        for (const std::string& fault : deck_rule_faults(rules_.starter.cards, rules_.starter.jewel, *cards, *gems)) {
            report("card_data", 0, "starter deck: " + fault);
        }
    }

    const TableTexts& texts_;
    const ContentRules& rules_;
    std::map<std::string, TableText> tables_;
    std::vector<ContentProblem> problems_;
    std::set<std::string> text_keys_;
    bool collected_ = false;
    bool have_text_tables_ = false;
};

}  // namespace

std::string ContentProblem::text() const {
    const std::string file = "data/" + table + ".txt";
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

// Returns one text for each broken rule and an empty list for a valid deck. The Jewel must be a
// row of gem_table, as it is used as an index without a test.
std::vector<std::string> deck_rule_faults(const std::vector<int>& cards, int jewel,
                                          const TableText& card_table, const TableText& gem_table) {
    std::vector<std::string> faults;
    if (cards.size() != kDeckSize) {
        faults.push_back("holds " + std::to_string(cards.size()) + " cards, a deck holds 25");
    }
    const int card_rows = static_cast<int>(card_table.rows().size());
    const std::string jewel_colour = gem_table.field(static_cast<std::size_t>(jewel), 2);
    std::map<int, int> copies;
    std::vector<std::string> colours;
    for (const int id : cards) {
        if (id < 0 || id >= card_rows) {
            faults.push_back("card " + std::to_string(id) + " is not in the card table");
            // An unknown card is left out of the remaining rules, because it has no row to read a
            // colour or rarity from.
            continue;
        }
        const auto row = static_cast<std::size_t>(id);
        // Testing for exactly the third copy reports a card once, even when the deck holds four or
        // five of it.
        if (++copies[id] == kSameCardLimit + 1) {
            faults.push_back("more than 2 copies of card " + std::to_string(id));
        }
        if (to_int(card_table.field(row, 15)) < 0) {
            faults.push_back("card " + std::to_string(id) + " has a negative rarity");
        }
        const std::string& colour = card_table.field(row, 1);
        // Grey cards fit any deck: they skip both the count of colours and the soul card rule
        // below.
        if (colour == "grey") continue;
        // Each colour is kept once, in the order the deck first shows it, which is also the order
        // in the message.
        if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
        // A value other than 0 in column 5 makes a soul card, which must have the Jewel's colour.
        // Other cards may bring in a second colour.
        if (to_int(card_table.field(row, 5)) != 0 && colour != jewel_colour) {
            faults.push_back("soul card " + std::to_string(id) + " is " + colour + ", the Jewel is " + jewel_colour);
        }
    }
    if (colours.size() > kColourLimit) {
        std::string list;
        // The comma goes in front of each name except the first, giving "yellow, blue, red".
        for (const std::string& c : colours) list += (list.empty() ? "" : ", ") + c;
        faults.push_back("more than two colours (" + list + ")");
    }
    return faults;
}

std::vector<ContentProblem> check_content(const TableTexts& tables, const ContentRules& rules) {
    // The Checker lives only for this expression, so the references it holds stay valid, and the
    // problems are returned as a copy.
    return Checker(tables, rules).run();
}

std::vector<ContentProblem> check_embedded_content() {
    TableTexts tables;
    for (const EmbeddedTable& table : embedded_tables()) {
        std::string_view name = table.name;
        // The layouts here use bare names, so "C_" has to go or the tables would be reported as
        // missing. A table that no layout names is not looked at.
        if (name.substr(0, 2) == "C_") name.remove_prefix(2);
        tables.emplace(std::string(name), table.text);
    }
    return check_content(tables);
}

}  // namespace kolvex
