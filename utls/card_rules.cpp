/*
 * Turns table rows and battle facts into the numbers and the effect text of a card, keeping no
 * state between calls. For the numbers, printed values pass through value changes, then cost
 * codes, then the card's own cost skills, and are clamped and coloured only at the end. For the
 * text, a skill list is stripped of repeats, split into keywords and long texts, and laid out over
 * two pages by a line count. The cell readers at the bottom of both paths answer bad cells with
 * zero or empty values, so a damaged row does not stop an evaluation.
 */
#include "utls/card_rules.h"

#include "platform/Log.h"

#include <algorithm>
#include <array>
#include <string>
#include <set>

namespace kolvex::card_rules {

namespace {

void report(const char* what, long long id) {
    platform::Log::warning("card rules", std::string(what) + " " + std::to_string(id));
}

// ---- hand card values ----

// Cost change of the listed cost codes by the card's kind (monster, spell, other), and the codes
// that read the battle: a settle evaluates every hand card with the avatar's whole skill list in
// front of its own codes, so each code is one table read.
enum Code_reads : unsigned char { reads_nothing = 0, reads_units = 1, reads_hand = 2, reads_once = 3 };
// A code left at these defaults changes nothing, which is why unrelated avatar skills can pass
// through the table unharmed.
struct Code_change {
    signed char by_kind[3] = {0, 0, 0};
    Code_reads reads = reads_nothing;
};
// One more than the highest code listed below (485). A higher code needs a larger count, and the
// constexpr initialiser stops compiling if the two disagree.
constexpr std::size_t cost_code_count = 486;
constexpr std::array<Code_change, cost_code_count> cost_codes = [] {
    std::array<Code_change, cost_code_count> t{};
    // Changes are stored as signed char, so each must stay within -128 to 127.
    const auto all = [&t](std::size_t code, int change) {
        t[code].by_kind[0] = t[code].by_kind[1] = t[code].by_kind[2] = static_cast<signed char>(change);
    };
    t[24].by_kind[0] = -1;
    all(146, -1);
    t[25].reads = reads_units;
    t[93].by_kind[0] = -1;
    t[60].by_kind[0] = -2;
    t[333].by_kind[0] = 4;
    t[304].by_kind[0] = 2;
    t[129].by_kind[1] = 4;
    all(485, 4);
    t[306].reads = reads_once;  // -2, a single time per evaluation
    t[298].by_kind[1] = -1;
    all(106, 1);
    all(50, 1);
    t[61].reads = reads_hand;
    all(59, -1);
    all(51, -1);
    all(52, -3);
    all(49, -100);
    t[396].by_kind[0] = 2;
    return t;
}();

// Gives the signed amount to add to the cost, so four units on the board give -4. The caller owns
// seen_306 and must start it at false for each evaluation, because it is what limits code 306 to
// one reduction.
int read_change(Code_reads reads, const HandContext& ctx, bool& seen_306) {
    switch (reads) {
        case reads_units: return -ctx.units_on_board;
        case reads_hand: return -ctx.own_hand_size;
        case reads_once:
            if (seen_306) return 0;
            seen_306 = true;
            return -2;
        case reads_nothing: break;
    }
    return 0;
}

// The card's own cost skills as bits, by skill id: a settle evaluates every hand card, and a table
// read per listed skill replaces a chain of comparisons.
enum Own_cost_skill : unsigned char {
    // Each value is a separate bit, since hand_card_values gathers them with OR into one mask.
    own_61 = 1, own_366 = 2, own_183 = 4, own_357 = 8, own_479 = 16, own_475 = 32, own_426 = 64
};
// One more than the highest skill id in the table (479).
constexpr std::size_t own_cost_ids = 480;
constexpr std::array<unsigned char, own_cost_ids> own_cost_bits = [] {
    std::array<unsigned char, own_cost_ids> bits{};
    bits[61] = own_61;
    bits[366] = own_366;
    bits[183] = own_183;
    bits[357] = own_357;
    bits[479] = own_479;
    bits[475] = own_475;
    bits[426] = own_426;
    return bits;
}();

// The colour tells good from bad for the holder, so cost runs opposite to attack and health: a
// printed 3 shown as 1 is green for cost and blue for attack.
std::string_view colour_of(int value, int printed, bool cheaper_is_green) {
    if (value == printed) return "white";
    const bool above = value > printed;
    if (cheaper_is_green) return above ? "blue" : "green";
    return above ? "green" : "blue";
}

// ---- effect text ----

bool is_keyword(const Value& skill_data, int id) {
    // An id without a row is not a keyword, so compose_effect_text files it under long texts,
    // where skill_text logs it and gives an empty text.
    if (!skill_data.is_array() || id < 0 || static_cast<std::size_t>(id) >= skill_data.size()) return false;
    return cell_int(skill_data[static_cast<std::size_t>(id)], skill_column::keyword) == 1;
}

// Goes through the text once and does not look again at what it inserted, so `to` may itself
// contain `from`.
std::string replace_all(std::string s, char from, const std::string& to) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == from) out += to;
        else out += c;
    }
    return out;
}

// The shown form of a skill's text: "@" is a comma, "_" a line break.
std::string skill_text(const Value& skill_data, int id, bool english) {
    if (!skill_data.is_array() || id < 0 || static_cast<std::size_t>(id) >= skill_data.size()) {
        report("skill id without a row:", id);
        return {};
    }
    const std::string raw = cell_text(skill_data[static_cast<std::size_t>(id)], english ? 4 : 0);
    return replace_all(replace_all(raw, '@', ","), '_', "\n");
}

}  // namespace

int cell_int(const Value& row, std::size_t column) {
    if (!row.is_array() || column >= row.size()) return 0;
    const Value& v = row[column];
    // Integers are read first; other numbers lose their fraction toward zero, so 2.7 reads as 2.
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number()) return static_cast<int>(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return 0;
}

std::string cell_text(const Value& row, std::size_t column) {
    if (!row.is_array() || column >= row.size()) return {};
    const Value& v = row[column];
    return v.is_string() ? v.get<std::string>() : std::string();
}

std::vector<int> cell_int_list(const Value& row, std::size_t column) {
    std::vector<int> out;
    if (!row.is_array() || column >= row.size() || !row[column].is_array()) return out;
    // An entry of the wrong kind becomes 0 instead of being dropped, so the others keep their
    // positions; in a skill list 0 means no skill and is removed later.
    for (const Value& v : row[column]) out.push_back(v.is_number() ? v.get<int>() : 0);
    return out;
}

std::size_t text_length(const std::string& utf8) {
    std::size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the three bytes of
    // "、" count as one.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

HandValues hand_card_values(const HandCard& card, const HandContext& ctx) {
    // The view only refers to the card's buffs and lists, which is enough because the card
    // outlives this call.
    return hand_card_values(HandCardView{card.type, card.cost_default, card.attack_default, card.health_default,
                                         card.buffs, card.cost_change, card.skills},
                            ctx);
}

HandValues hand_card_values(const HandCardView& card, const HandContext& ctx) {
    int cost = card.cost_default;
    int attack = card.attack_default;
    int health = card.health_default;

    if (card.buffs.is_array()) {
        // Changes apply in list order, and a replacing one discards what came before it for that
        // stat: attack 2 with +1, then replace by 5, then +2 ends at 7. A null stat leaves the
        // running value as it is.
        for (const Value& b : card.buffs) {
            if (!b.is_array() || b.size() < 3) {
                platform::Log::warning("card rules", "value change is not [flag, attack, health]: " + b.dump());
                continue;
            }
            const bool replace = b[0].is_boolean() ? b[0].get<bool>() : false;
            if (b[1].is_number()) attack = replace ? b[1].get<int>() : attack + b[1].get<int>();
            if (b[2].is_number()) health = replace ? b[2].get<int>() : health + b[2].get<int>();
        }
    }

    bool seen_306 = false;
    // Index into by_kind; a type other than "monster" or "spell" takes the third slot.
    const std::size_t kind = card.type == "monster" ? 0 : card.type == "spell" ? 1 : 2;
    for (const int code : card.cost_change) {
        // The list also carries avatar skills that have no cost rule, so ids beyond the table are
        // skipped without a log line. A code listed twice counts twice, except 306.
        if (code < 0 || static_cast<std::size_t>(code) >= cost_code_count) continue;
        const Code_change& c = cost_codes[static_cast<std::size_t>(code)];
        cost += c.by_kind[kind];
        if (c.reads != reads_nothing) [[unlikely]]
            cost += read_change(c.reads, ctx, seen_306);
    }

    // The card's own cost skills, found in one pass over its list (each counts once).
    unsigned own = 0;
    // OR makes a repeated skill count once, unlike the repeated codes above.
    for (const int id : card.skills)
        if (id >= 0 && static_cast<std::size_t>(id) < own_cost_ids) own |= own_cost_bits[static_cast<std::size_t>(id)];
    const bool has_61 = own & own_61, has_366 = own & own_366, has_183 = own & own_183, has_357 = own & own_357,
               has_479 = own & own_479, has_475 = own & own_475, has_426 = own & own_426;
    if (has_61) cost -= ctx.own_hand_size;
    if (has_366 && ctx.owners_turn) cost -= ctx.used_card_this_turn;
    if (has_183 && ctx.own_avatar_life <= 10) cost -= 5;
    if (has_357) {
        for (const DestroyedMonster& d : ctx.destroyed)
            if (d.owner == ctx.owner && !d.doll) cost -= 1;
    }
    // Counts the destroyed non-doll monsters of both sides and gives one health for each full
    // three, so seven give 2. The other two skills that read this list count the owner's monsters
    // only.
    if (has_479) {
        int non_dolls = 0;
        for (const DestroyedMonster& d : ctx.destroyed)
            if (!d.doll) ++non_dolls;
        health += non_dolls / 3;
    }
    if (has_475) {
        for (const DestroyedMonster& d : ctx.destroyed)
            if (d.owner == ctx.owner && d.doll && d.printed_health <= 2) cost -= 1;
    }
    if (has_426) cost -= 3 * ctx.own_occupied_cells;

    HandValues out;
    // Clamping waits until every change is in, so a passing negative cost is not lost: printed 3
    // with -100 and +4 is -93 and shows 0. The colours compare the clamped value, so a printed 0
    // that is reduced further stays white.
    out.cost = std::max(cost, 0);
    out.health = std::max(health, 1);
    out.attack = std::max(attack, 0);
    out.cost_color = colour_of(out.cost, card.cost_default, true);
    out.attack_color = colour_of(out.attack, card.attack_default, false);
    out.health_color = colour_of(out.health, card.health_default, false);
    return out;
}

// Reads the same two tables as hand_card_values, so a new entry there is noticed here as well.
// Code 306 also gives true, although its change uses no battle fact.
bool hand_card_reads_context(const HandCardView& card) {
    for (const int code : card.cost_change)
        if (code >= 0 && static_cast<std::size_t>(code) < cost_code_count &&
            cost_codes[static_cast<std::size_t>(code)].reads != reads_nothing)
            return true;
    for (const int id : card.skills)
        if (id >= 0 && static_cast<std::size_t>(id) < own_cost_ids && own_cost_bits[static_cast<std::size_t>(id)] != 0)
            return true;
    return false;
}

void hide_variant_skills(std::vector<int>& skills) {
    struct Variant {
        int hidden;
        int common;
    };
    static constexpr Variant kVariants[] = {{470, 473}, {471, 473}, {472, 473},
                                            {481, 484}, {482, 484}, {483, 484}};
    // The common text goes to the end of the list, not into the variant's place: {470, 5, 471}
    // becomes {5, 473, 473}.
    for (const Variant& v : kVariants) {
        auto it = std::find(skills.begin(), skills.end(), v.hidden);
        if (it == skills.end()) continue;
        skills.erase(it);
        skills.push_back(v.common);
    }
}

EffectPages compose_effect_text(std::vector<int> skills, const Value& skill_data, bool english,
                                bool hide_variants) {
    // Must come before the repeat check below, since two variants can turn into the same common
    // id.
    if (hide_variants) hide_variant_skills(skills);

    // Repeated keywords show once (20 and 21 may repeat); long texts always show; 0 is "no skill".
    std::vector<int> kept;
    std::set<int> shown_keywords;
    for (int id : skills) {
        if (shown_keywords.count(id)) continue;
        if (is_keyword(skill_data, id) && id != 20 && id != 21) shown_keywords.insert(id);
        kept.push_back(id);
    }
    std::erase(kept, 0);

    std::vector<std::string> keywords;
    std::vector<std::string> long_texts;
    for (int id : kept) {
        if (is_keyword(skill_data, id)) keywords.push_back(skill_text(skill_data, id, english));
        else long_texts.push_back(skill_text(skill_data, id, english));
    }

    std::string block;
    int lines = 0;
    if (!keywords.empty()) {
        // Counts the first keyword line and the blank line that follows the block.
        lines = 2;
        const std::size_t n = keywords.size();
        if (english) {
            int on_line = 0;
            for (std::size_t i = 0; i < n; ++i) {
                // Breaks before the fourth, seventh and later such keywords, so a full last line
                // adds no empty one. The ", " is already written by then and stays at the end of
                // the line above.
                if (on_line == 3) {
                    block += "\n";
                    ++lines;
                    on_line = 0;
                }
                block += keywords[i];
                ++on_line;
                if (i + 1 < n) block += ", ";
            }
        } else {
            // The length test counts the whole block, so once it reaches 11 characters every
            // further keyword stands on a line of its own.
            for (std::size_t i = 0; i < n; ++i) {
                bool starts_line = false;
                // With keywords of four characters, the first two share a line (0 + 4, then 5 + 4
                // with the separator), and the third meets 10 + 4 and moves to a new line.
                if (text_length(block) + text_length(keywords[i]) >= 11) {
                    block += "\n";
                    ++lines;
                    starts_line = true;
                }
                block += keywords[i];
                if (i + 1 < n && !starts_line) block += "、";
            }
        }
    }

    EffectPages pages;
    for (std::size_t t = 0; t < long_texts.size(); ++t) {
        const std::string& text = long_texts[t];
        const int n = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        // A long text costs its own lines plus a blank one, out of 8. After one keyword line (2),
        // a text of three lines brings the count to 6; a one-line text still fits at 8, but a
        // two-line text would make 9 and opens page 2. From then on even short texts go there,
        // which keeps the skill order.
        if (lines + n + 1 > 8 || !pages.page2.empty()) {
            pages.page2 += text;
            if (t + 1 < long_texts.size()) pages.page2 += "\n\n";
        } else {
            if (!block.empty()) block += "\n\n";
            lines += n + 1;
            block += text;
        }
    }
    pages.page1 = std::move(block);
    return pages;
}

EffectPages card_effect_text(int card_id, const Value& card_data, const Value& skill_data, bool english) {
    if (!card_data.is_array() || card_id < 0 || static_cast<std::size_t>(card_id) >= card_data.size()) {
        report("card id without a row:", card_id);
        return {};
    }
    // Leaves hide_variants at false, so variant skills print their own texts here.
    return compose_effect_text(cell_int_list(card_data[static_cast<std::size_t>(card_id)], card_column::skills), skill_data,
                               english);
}

}  // namespace kolvex::card_rules
