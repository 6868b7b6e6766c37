// The content checks: a sound set of tables passes, and each kind of authoring fault is reported with
// its table and line. The sound set is the shipped tables where this branch holds them, with small
// generated card, skill, CPU and tutorial tables that obey the rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/content/ContentCheck.h"
#include "core/content/TableText.h"
#include "data/embedded.h"

namespace kolvex {
namespace {

// The three UTF-8 bytes of the mark. line_starting steps over them by the literal length 3 and the
// NoByteOrderMark case erases exactly 3, so both depend on this size.
constexpr const char* kBom = "\xEF\xBB\xBF";

// Each row, the last one included, ends in CR LF, and the mark goes in front of the first. The
// cases that damage line ends or headers search for these exact bytes.
std::string lines(const std::vector<std::string>& rows) {
    std::string out = kBom;
    for (const std::string& row : rows) out += row + "\r\n";
    return out;
}

// Card k is a plain red monster, cards 40-42 other colours, 43 a red soul card, 44 a blue soul card,
// 45 a token; enough rows that every named id exists.
std::string card_row(int id) {
    // The defaults describe the plain red monster; the ids from 40 up then override single
    // properties. The deck cases pick these ids to break one rule at a time, so renumbering one
    // here changes what those cases test.
    std::string colour = "red";
    int soul = 0;
    int rarity = 1;
    if (id == 40) colour = "blue";
    if (id == 41) colour = "green";
    if (id == 42) colour = "grey";
    if (id == 43) soul = 1;
    // The comma operator keeps both assignments under the one if, so card 44 alone becomes blue
    // and soul here.
    if (id == 44) colour = "blue", soul = 1;
    if (id == 45) rarity = -1;
    const std::string n = std::to_string(id);
    // The row is the id plus 23 fields, the width DeckRules gives its TableText. The field after
    // the soul flag names a skill, 1 here. CardNamesMissingSkill finds card 7 by its literal text
    // up to that field and rewrites it to 600, so a changed field order or spelling must be
    // carried over to that case.
    return n + ",カード" + n + "," + colour + ",monster,2,Card " + n + "," + std::to_string(soul) +
           ",1,2,2,0,1,0,0,0," + n + "," + std::to_string(rarity) + ",0,0,0,0,0,1,-";
}

std::string card_table(int count) {
    std::vector<std::string> rows = {"id,名前,色", "col,0,1", "legend,-"};
    for (int id = 0; id < count; ++id) rows.push_back(card_row(id));
    return lines(rows);
}

std::string skill_table(int count) {
    std::vector<std::string> rows;
    for (int h = 0; h < 10; ++h) rows.push_back("header " + std::to_string(h) + ",説明");
    for (int id = 0; id < count; ++id) {
        rows.push_back(std::to_string(id) + ",効果,20,10,0,Effect,0,0,1,0,0");
    }
    return lines(rows);
}

// Cards 20-31 twice and 32 once: 25 red cards for a ruby deck.
std::string good_deck() {
    // The ids are joined by dots with none in front, and each takes two digits. The cases rely on
    // that: substr(3) drops one copy of card 20 and leaves 24 cards, substr(6) drops both copies
    // and leaves 23.
    std::string deck;
    for (int id = 20; id <= 32; ++id) {
        for (int copy = 0; copy < (id == 32 ? 1 : 2); ++copy) deck += (deck.empty() ? "" : ".") + std::to_string(id);
    }
    return deck;
}

// Only the third of the five decks comes from the caller; the other four stay sound, so a deck
// fault in this row can be pinned to level 3.
std::string cpu_row(int id, const std::string& level3_deck) {
    const std::string d = good_deck();
    return std::to_string(id) + ",名前,2,Name," + std::to_string(id + 1) + ",0,1,1.3,1.3.5,1.2.3.7," +
           "0,0,0,0,0,100,150,200,250,300," + d + "," + d + "," + level3_deck + "," + d + "," + d;
}

std::string cpu_table(const std::string& level3_deck_of_row_4) {
    std::vector<std::string> rows = {"id,名前", "col,0"};
    for (int id = 0; id < 12; ++id) rows.push_back(cpu_row(id, id == 4 ? level3_deck_of_row_4 : good_deck()));
    return lines(rows);
}

std::string tutorial_table() {
    return lines({"id,セリフ", "0,ようこそ,0,1,240.400,0,0,,0,,0,,,,Welcome",
                  "1,相手の番,0,0,,0,0,,0,,0,,,2.0.0.0.0,Opponent"});
}

// Holds a complete sound input as editable text. SetUp rebuilds it for each test, so a test may
// damage texts_ or rules_ freely before calling check(), and nothing carries over to the next one.
class ContentCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const EmbeddedTable& t : embedded_tables()) {
            // Embedded names carry a two-character prefix that the checks' table names lack:
            // C_gem_data becomes gem_data.
            std::string name(t.name.substr(2));
            texts_[name] = std::string(t.text);
        }
        // These assignments must follow the loop, so that the generated tables replace embedded
        // ones of the same name. The sizes are the smallest that pass: 378 cards end at id 377 and
        // 497 skills at id 496, the very ids reported as lacking when the tables are cut short.
        texts_["card_data"] = card_table(378);
        texts_["skill_data"] = skill_table(497);
        texts_["cpu_data"] = cpu_table(good_deck());
        texts_["tutorial_data"] = tutorial_table();
        // Jewel 2 is the ruby row, so the red cards 20-32 suit it. The loop below builds the same
        // 25 cards as good_deck(), as numbers instead of text; StarterDeckNot25 pops the single 32
        // to reach 24.
        rules_.starter.jewel = 2;
        rules_.starter.cards.clear();
        for (int id = 20; id <= 32; ++id) {
            rules_.starter.cards.push_back(id);
            if (id != 32) rules_.starter.cards.push_back(id);
        }
    }

    // Reads texts_ and rules_ as they stand at the call, so edits have to be made first.
    std::vector<ContentProblem> check() const {
        TableTexts views;
        for (const auto& [name, text] : texts_) views[name] = text;
        return check_content(views, rules_);
    }

    std::map<std::string, std::string> texts_;
    ContentRules rules_;
};

// Gives an empty string for no problems. Comparing against "" therefore makes a failing test print
// each problem instead of a bare count.
std::string all(const std::vector<ContentProblem>& problems) {
    std::string out;
    for (const ContentProblem& p : problems) out += p.text() + "\n";
    return out;
}

TEST_F(ContentCheckTest, SoundTablesPass) {
    EXPECT_EQ(all(check()), "");
}

// Replaces the first occurrence of from in text.
void replace(std::string& text, const std::string& from, const std::string& to) {
    // A missing search text fails the test by name instead of leaving the table sound without
    // notice, which matters because many cases search the shipped tables, whose wording can
    // change. The assertion leaves only this helper; the caller runs on.
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The line number (1-based) of the first line that begins with prefix.
int line_starting(const std::string& text, const std::string& prefix) {
    int line = 1;
    std::size_t start = text.rfind(kBom, 0) == 0 ? 3 : 0;
    while (start < text.size()) {
        if (text.compare(start, prefix.size(), prefix) == 0) return line;
        start = text.find('\n', start);
        if (start == std::string::npos) break;
        ++start;
        ++line;
    }
    return -1;
}

// Removes the first line that begins with prefix, its CR LF included.
void erase_line(std::string& text, const std::string& prefix) {
    // The search includes the LF before the line, so the first line of a text can never match.
    // With that LF at 10 and the line's own at 20, characters 11 to 20 go: ten of them, 20 - 10.
    // If no LF follows, the erase runs to the end of the text.
    const auto at = text.find("\n" + prefix);
    ASSERT_NE(at, std::string::npos) << prefix;
    text.erase(at + 1, text.find('\n', at + 1) - at);
}

struct BrokenCase {
    const char* name;
    std::function<void(std::map<std::string, std::string>&, ContentRules&)> breaks;
    const char* table;
    std::function<int(const std::map<std::string, std::string>&)> line;  // expected line
    const char* says;
};

// GoogleTest finds this overload by argument lookup and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenContent : public ContentCheckTest, public ::testing::WithParamInterface<BrokenCase> {};

// The expected line is worked out after the damage, since a break may move lines. One break can
// upset several rules, so other problems are allowed; table, line and wording must however all
// match on the same problem.
TEST_P(BrokenContent, IsReportedWithTableAndLine) {
    const BrokenCase& c = GetParam();
    c.breaks(texts_, rules_);
    const int want_line = c.line(texts_);
    const auto problems = check();
    bool found = false;
    for (const ContentProblem& p : problems) {
        if (p.table == c.table && p.line == want_line && p.message.find(c.says) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << "expected " << c.table << ":" << want_line << ": ..." << c.says << "\ngot:\n"
                       << all(problems);
}

// Wraps a fixed number in the signature BrokenCase::line expects and ignores the tables. Its
// return type is deduced, so it has to be defined ahead of its uses.
auto at_line(int n) {
    return [n](const std::map<std::string, std::string>&) { return n; };
}
auto whole_table() { return at_line(0); }
// The line of the CPU row labelled 4 (the one whose level 3 deck the cases break).
auto cpu_row_4() {
    return [](const std::map<std::string, std::string>& t) { return line_starting(t.at("cpu_data"), "4,"); };
}
// Rebuilds the whole CPU table with this deck as row 4's level 3 deck. The lambda holds its own
// copy of the string because it runs long after the argument is gone.
auto set_deck(std::string deck) {
    return [deck](std::map<std::string, std::string>& t, ContentRules&) { t["cpu_data"] = cpu_table(deck); };
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenContent,
    ::testing::Values(
        // Header lines: one too few makes the last header line card 0; one too many hides a row.
        BrokenCase{"CardHeaderTooFew",
                   [](auto& t, auto&) { replace(t["card_data"], "legend,-\r\n", ""); },
                   "card_data", at_line(3), "header line looks like a data row"},
        BrokenCase{"GemHeaderTooMany",
                   [](auto& t, auto&) { replace(t["gem_data"], "\r\n0,", "\r\n列,名前\r\n0,"); },
                   "gem_data", at_line(3), "is not a row number"},
        BrokenCase{"SkillHeaderTooMany",
                   [](auto& t, auto&) { replace(t["skill_data"], "header 0,説明\r\n", ""); },
                   "skill_data", at_line(10), "header line looks like a data row"},
        // Line ends.
        BrokenCase{"CrOnlyLineBreak",
                   [](auto& t, auto&) { replace(t["face_data"], "\r\n", "\r"); },
                   "face_data", at_line(1), "CR-only"},
        BrokenCase{"BlankLineBetweenRows",
                   [](auto& t, auto&) { replace(t["yougosyu_data"], "\r\n", "\r\n\r\n"); },
                   "yougosyu_data", at_line(2), "blank line"},
        BrokenCase{"LineWithoutCr",
                   [](auto& t, auto&) { replace(t["crypt_data"], "\r\n", "\n"); },
                   "crypt_data", at_line(1), "without its carriage return"},
        BrokenCase{"NoByteOrderMark",
                   [](auto& t, auto&) { t["gem_data"].erase(0, 3); },
                   "gem_data", at_line(1), "byte-order mark"},
        BrokenCase{"CommaInsideText",
                   [](auto& t, auto&) { replace(t["word_data"], "Deck,", "Deck, my,"); },
                   "word_data", at_line(1), "has 6 fields"},
        // Ids the rules name.
        BrokenCase{"CardTableTooShort",
                   [](auto& t, auto&) { t["card_data"] = card_table(377); },
                   "card_data", whole_table(), "lacks card 377"},
        BrokenCase{"SkillTableTooShort",
                   [](auto& t, auto&) { t["skill_data"] = skill_table(400); },
                   "skill_data", whole_table(), "lacks skill 496"},
        BrokenCase{"CardNamesMissingSkill",
                   [](auto& t, auto&) { replace(t["card_data"], "\r\n7,カード7,red,monster,2,Card 7,0,1,", "\r\n7,カード7,red,monster,2,Card 7,0,600,"); },
                   "card_data", at_line(11), "skill 600 is not in the skill table"},
        // CPU decks.
        BrokenCase{"CpuDeckShort", set_deck(good_deck().substr(3)), "cpu_data", cpu_row_4(), "level 3 deck: holds 24 cards"},
        BrokenCase{"CpuDeckThreeCopies", set_deck(good_deck().substr(3) + ".21"), "cpu_data", cpu_row_4(), "more than 2 copies of card 21"},
        BrokenCase{"CpuDeckThreeColours", set_deck("40.41." + good_deck().substr(6)), "cpu_data", cpu_row_4(), "more than two colours (blue, green, red)"},
        BrokenCase{"CpuDeckSoulOfOtherColour", set_deck("44." + good_deck().substr(3)), "cpu_data", cpu_row_4(), "soul card 44 is blue, the Jewel is red"},
        BrokenCase{"CpuDeckWithToken", set_deck("45." + good_deck().substr(3)), "cpu_data", cpu_row_4(), "card 45 has a negative rarity"},
        BrokenCase{"CpuDeckUnknownCard", set_deck("999." + good_deck().substr(3)), "cpu_data", cpu_row_4(), "card 999 is not in the card table"},
        BrokenCase{"CpuBonusWithoutText",
                   [](auto& t, auto&) { replace(t["cpu_data"], ",1.2.3.7,", ",1.2.3.8,"); },
                   "cpu_data", at_line(3), "no text t_cpu_skill_8"},
        BrokenCase{"ElevenCpus",
                   [](auto& t, auto&) { replace(t["cpu_data"], "\r\n11,", "\r\n,"); },
                   "cpu_data", whole_table(), "has 11 rows"},
        // The starter deck and the message keys.
        BrokenCase{"StarterDeckNot25",
                   [](auto&, auto& r) { r.starter.cards.pop_back(); },
                   "card_data", whole_table(), "starter deck: holds 24 cards"},
        BrokenCase{"MessageKeyMissing",
                   [](auto& t, auto&) { replace(t["word_data"], ",w_kettei,", ",w_kettei_old,"); },
                   "word_data", whole_table(), "no row for the message key w_kettei"},
        BrokenCase{"PromptMissing",
                   [](auto& t, auto&) { replace(t["battle_message_data"], ",32,", ",320,"); },
                   "battle_message_data", whole_table(), "no row for the message key message_32"},
        BrokenCase{"KeyTwice",
                   [](auto& t, auto&) { replace(t["text_data"], ",t_sound,", ",t_option,"); },
                   "text_data", at_line(2), "key t_option appears twice"},
        // Other tables' own rules.
        BrokenCase{"EmptyRefusedWord",
                   [](auto& t, auto&) { replace(t["face_data"], ",ばか\r\n", ",\r\n"); },
                   "face_data", at_line(1), "refused word is empty"},
        BrokenCase{"GlossaryRowLost",
                   [](auto& t, auto&) { erase_line(t["yougosyu_data"], "eHaste,"); },
                   "yougosyu_data", whole_table(), "holds 27 Japanese and 15 English rows"},
        BrokenCase{"JewelsOutOfOrder",
                   [](auto& t, auto&) { replace(t["gem_data"], "ルビー,ruby", "ルビー,rubyx"); },
                   "gem_data", at_line(5), "row 2 must be ruby"},
        BrokenCase{"EmptyScrambleKey",
                   [](auto& t, auto&) { replace(t["crypt_data"], "scramble_key,FROM_SETTINGS,", "scramble_key,,"); },
                   "crypt_data", at_line(8), "placeholder must be printable ASCII"},
        BrokenCase{"TutorialOpponentEntryCut",
                   [](auto& t, auto&) { replace(t["tutorial_data"], "2.0.0.0.0", "2.0.0"); },
                   "tutorial_data", at_line(3), "is not [code, side, a, b, c]"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// Uses no fixture, so the generated tables and the rules set up above have no part in the result.
TEST(ShippedContent, PassesEveryCheck) {
    std::string problems;
    for (const ContentProblem& p : check_embedded_content()) problems += p.text() + "\n";
    EXPECT_EQ(problems, "");
}

// Cards 20-30 twice make 22 reds; two blue 40s and the grey 42 bring the deck to 25, with red and
// blue as its only counted colours. Replacing the last card keeps the size, so exactly one fault,
// the third colour, is expected.
TEST(DeckRules, GreyCardsAreFreeOfColourRules) {
    // Two colours plus grey soul cards: grey counts as no colour and its soul cost is free.
    const TableText cards({"card_data", 3, true, ',', 23}, card_table(60));
    const TableText gems({"gem_data", 2, true, ',', 7}, embedded_table("C_gem_data"));
    std::vector<int> deck;
    for (int id = 20; id <= 30; ++id) deck.insert(deck.end(), {id, id});
    deck.insert(deck.end(), {40, 40, 42});
    EXPECT_TRUE(deck_rule_faults(deck, 2, cards, gems).empty());
    deck.back() = 41;  // a green card is a third colour
    EXPECT_EQ(deck_rule_faults(deck, 2, cards, gems).size(), 1u);
}

// The filler line ",," yields no row but still counts as a line, so the row labelled 4 has index 1
// and line number 5. field() takes that index, not the id, and counts columns after the id, hence
// "b" at (1, 0). Neither the space after the 4 nor the jump from id 0 to 4 is a fault at this
// level.
TEST(TableTextReader, KeepsFieldsAndSkipsFillerLines) {
    const TableText t({"gem_data", 2, true, ',', 2}, lines({"h1", "h2", "0,a,1", ",,", "4 ,b,2"}));
    ASSERT_EQ(t.rows().size(), 2u);
    EXPECT_EQ(t.field(1, 0), "b");
    EXPECT_EQ(t.rows()[1].number, 5);
    EXPECT_TRUE(t.faults().empty());
    EXPECT_TRUE(is_integer_text("4 "));
    EXPECT_FALSE(is_integer_text("id"));
    EXPECT_EQ(to_int_list("500.501"), (std::vector<int>{500, 501}));
}

}  // namespace
}  // namespace kolvex
