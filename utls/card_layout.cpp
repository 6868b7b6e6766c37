/*
 * Works out what a card face consists of without drawing it. A table row becomes a FaceCard, an
 * optional override list supplies replacement numbers, and face_layers turns the two into an
 * ordered list of picture layers with positions, scales and tints. Separate helpers choose the
 * visible side from a skew, compute the rainbow colours and pick the related cards to show. No
 * state is kept here between calls.
 */
#include "utls/card_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Log.h"
#include "utls/ColorHSV.h"
#include "utls/card_rules.h"

namespace kolvex::card_layout {

using card_rules::cell_int;
using card_rules::cell_int_list;
using card_rules::cell_text;

std::uint32_t frame_tint(const std::string& colour) {
    if (colour == "red") return 0xF06050;
    if (colour == "yellow") return 0xF0B030;
    if (colour == "blue") return 0x5050C0;
    if (colour == "green") return 0x30B030;
    if (colour == "purple") return 0xB020B0;
    if (colour == "grey") return 0xA0A0A0;
    return 0x000000;
}

// Exactly edge-on, at plus or minus pi / 2, neither side is chosen and the result is empty. The
// angle is not wrapped first, so a full turn counts as back.
std::optional<Face> face_at_skew(double skew) {
    constexpr double half = std::numbers::pi / 2;
    if (skew > half || skew < -half) return Face::back;
    if (skew > -half && skew < half) return Face::front;
    return std::nullopt;
}

namespace {

// Expects [number, colour name]. Anything else gives an empty result, and face_layers then shows
// the card's own number in white.
std::optional<Shown> parse_shown(const Value& v) {
    if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_string()) return std::nullopt;
    return Shown{v[0].get<int>(), v[1].get<std::string>()};
}

}  // namespace

// Entries go by position: cost, skills, doll, attack, health. A short list leaves the rest unset:
// [[3, "red"], null, true] overrides the cost with a red 3, sets doll and leaves skills, attack
// and health alone.
std::optional<Override> parse_override(const Value& v) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_array()) {
        platform::Log::warning("Card", "state override is not a list: " + v.dump());
        return std::nullopt;
    }
    Override o;
    if (v.size() > 0) o.cost = parse_shown(v[0]);
    if (v.size() > 1 && v[1].is_array()) {
        // Set even for an empty list, so that an override to no skills differs from no override of
        // the skills.
        o.has_skills = true;
        for (const Value& s : v[1])
            if (s.is_number()) o.skills.push_back(s.get<int>());
    }
    if (v.size() > 2 && v[2].is_boolean()) o.doll = v[2].get<bool>();
    if (v.size() > 3) o.attack = parse_shown(v[3]);
    if (v.size() > 4) o.health = parse_shown(v[4]);
    return o;
}

FaceCard face_card_from_row(int id, const Value& row) {
    FaceCard c;
    c.id = id;
    c.colour = cell_text(row, card_column::color);
    c.type = cell_text(row, card_column::type);
    c.cost = cell_int(row, card_column::cost);
    c.soul = cell_int(row, card_column::soul);
    c.attack = cell_int(row, card_column::attack);
    c.health = cell_int(row, card_column::health);
    c.doll = cell_int(row, card_column::doll) == 1;
    c.art = cell_int(row, card_column::picture);
    c.rarity = cell_int(row, card_column::rarity);
    return c;
}

bool shows_composed_text(const FaceCard& card, int make_type) { return make_type == 2 || card.type == "skill"; }

namespace {

constexpr std::uint32_t kBadgeTint = 0x888888;
constexpr double kBadgeAlpha = 0.7;

// The glyphs of a big digit strip standing at (sx, sy), copied as mesh layers; only the first two
// digits of a longer value fit the badge.
void add_digits(std::vector<Layer>& out, const Shown& shown, double sx, double sy) {
    auto glyphs = glyph_layout::big_number(shown.value, shown.colour);
    if (glyphs.size() > 2) glyphs.resize(2);
    for (const auto& g : glyphs) out.push_back({g.key, sx + g.x, sy + g.y});
}

}  // namespace

// Layers are appended from the background up, each badge before its digits, so moving a block
// changes what covers what. opt.state may be null and is tested at each use.
std::vector<Layer> face_layers(const FaceCard& card, const FaceOptions& opt, const SizeOf& size_of) {
    std::vector<Layer> out;
    const bool large = opt.make_type == 2;
    const bool monster = card.type == "monster";
    const bool monster_like = monster || card.type == "skill";
    const Override* st = opt.state;
    const LayerKind frame_kind = large ? LayerKind::separate : LayerKind::mesh;

    out.push_back({"card_white", 0, 0, 1, frame_tint(card.colour), 1, frame_kind});
    out.push_back({"card_main", 0, 0, 1, 0xFFFFFF, 1, frame_kind});

    if (monster_like)
        out.push_back({"monster_card_" + std::to_string(card.art), 34, 36, 1.5, 0xFFFFFF, 1,
                       large ? LayerKind::art_mesh : LayerKind::mesh});
    else
        out.push_back({"spell_" + std::to_string(card.art), 34, 36, 0.5});

    // The card's own doll flag is enough by itself, so an override can add this mark but not take
    // it away.
    if (monster_like && ((st && st->doll) || card.doll)) out.push_back({"doll_card", 30, 32});

    if (monster) {
        out.push_back({"back_attack", -3, 102, 0.6, kBadgeTint, kBadgeAlpha});
        out.push_back({"back_health", 129, 102, 0.6, kBadgeTint, kBadgeAlpha});
        if (opt.make_type == 0 || large) {
            // Attack and health fall back separately: an override holding only an attack leaves
            // the card's own health in white.
            const Shown attack = st && st->attack ? *st->attack : Shown{card.attack, "white"};
            const Shown health = st && st->health ? *st->health : Shown{card.health, "white"};
            add_digits(out, attack, 32, 128);
            add_digits(out, health, 156, 128);
        }
    }

    // Skill cards and ids 297 to 299 inclusive get neither the cost badge nor its digits.
    const bool no_cost = card.type == "skill" || (card.id >= 297 && card.id <= 299);
    if (!no_cost) {
        out.push_back({"back_mana_cost", 126, 5, 0.6, kBadgeTint, kBadgeAlpha});
        if (opt.make_type == 0 || large) {
            const Shown cost = st && st->cost ? *st->cost : Shown{card.cost, "white"};
            add_digits(out, cost, 156, 30);
        }
    }

    // One mark per soul point, 24 px apart: a soul of 3 gives y = 32, 56 and 80, and zero gives
    // none.
    for (int k = 0; k < card.soul; ++k) out.push_back({"soul", 4, 32.0 + 24.0 * k, 0.9});

    if (card.rarity > 0) out.push_back({"rare_" + std::to_string(card.rarity), 81, 238});

    if (!shows_composed_text(card, opt.make_type)) {
        const std::string key = "card_effect_" + std::to_string(card.id);
        // The height is needed to centre the picture vertically. At h = 60 the English one starts
        // at 203 - 33 = 170 and the other at 198 - 30 = 168. A picture of unknown size adds no
        // layer.
        if (auto s = size_of(key)) {
            if (opt.english) out.push_back({key, 9, 203 - 1.1 * s->h / 2, 1.1});
            else out.push_back({key, 17, 198 - s->h / 2});
        }
    }

    const std::string name = "card_name_" + std::to_string(card.id);
    if (!opt.english) {
        out.push_back({name, 4, 7, 0.65});
    } else {
        // Long English names shrink so that they never pass 135 px.
        const double w = size_of(name).value_or(Size{}).w;
        // k is a percentage of the full 0.7 scale. A width of 300 would give 210 px, so k =
        // floor(13500 / 210) = 64 and the name is drawn at scale 0.448, 134.4 px wide; rounding
        // down keeps it within the limit. The smaller k also lowers the name, from y = 9 to
        // 10.125. An unknown width counts as 0 and keeps full scale.
        double k = 100;
        if (0.7 * w > 135) k = std::floor(13500 / (0.7 * w));
        out.push_back({name, 4, 7 + 200 / k, 0.007 * k});
    }
    return out;
}

// Colours repeat every 3000 counts, so 3010 gives the same one as 10.
std::uint32_t rainbow_colour(int counter) {
    const auto rgb = ColorHSV::HSVtoRGB(counter % 3000, 251, 511);
    return static_cast<std::uint32_t>(ColorHSV::RGBtoHex(rgb[0], rgb[1], rgb[2]));
}

std::vector<std::uint32_t> rainbow_frames() {
    std::vector<std::uint32_t> out;
    int counter = 0;
    // The step comes before the colour, so the first frame is at kRainbowStep rather than 0, and
    // the last is the first count past kRainbowEnd. With a step of 100 and an end of 250 the
    // frames would be 100, 200 and 300.
    do {
        counter += kRainbowStep;
        out.push_back(rainbow_colour(counter));
    } while (counter <= kRainbowEnd);
    return out;
}

// The skills are tested in a fixed order and the first two return at once: a card holding both 425
// and 135 follows only the 425 rule, even when that finds nothing. The histories are read from
// their ends.
std::vector<Related> related_cards(const std::vector<int>& skills, const std::vector<int>& destroyed,
                                   const std::vector<int>& used, const Value& card_data) {
    auto holds = [&](int id) { return std::find(skills.begin(), skills.end(), id) != skills.end(); };
    // An id outside the table, or a table that is not a list, yields a null row instead of a bad
    // index.
    auto row = [&](int id) -> Value {
        if (!card_data.is_array() || id < 0 || static_cast<std::size_t>(id) >= card_data.size()) return Value();
        return card_data[static_cast<std::size_t>(id)];
    };
    std::vector<Related> out;
    if (holds(425)) {
        if (!destroyed.empty()) out.push_back({destroyed.back(), 142, -66});
        return out;
    }
    if (holds(213)) {
        for (auto it = used.rbegin(); it != used.rend(); ++it) {
            if (cell_text(row(*it), card_column::type) == "spell") {
                out.push_back({*it, 142, -66});
                break;
            }
        }
        return out;
    }
    if (holds(135)) {
        // Collects up to three different cards of cost 2 or less, at x = 142, 213 and 284. If
        // destroyed is 5, 9, 5, 7 and only 9 costs more than 2, the result is 7 and then 5: 9 is
        // skipped and the earlier 5 is a duplicate.
        for (auto it = destroyed.rbegin(); it != destroyed.rend() && out.size() < 3; ++it) {
            if (cell_int(row(*it), card_column::cost) > 2) continue;
            const bool shown = std::any_of(out.begin(), out.end(), [&](const Related& r) { return r.card_id == *it; });
            if (shown) continue;
            out.push_back({*it, 142 + 71.0 * static_cast<double>(out.size()), -66});
        }
    }
    return out;
}

}  // namespace kolvex::card_layout
