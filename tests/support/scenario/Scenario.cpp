/*
 * Turns a JSON description into a battle held in the global tables and board, then drives the
 * rules engine over it one clock frame at a time. The constructor installs log sink, clock and
 * picture stores before build() fills the tables, the board and the engine, in that order. The
 * engine's hooks answer nothing: they count and record, and run() watches those records to see
 * when the chain has come to rest. Because board, tables, clock and sink are global, two scenarios
 * alive at once would overwrite each other, and the destructor clears what the next one must not
 * inherit.
 */
#include "support/scenario/Scenario.h"

#include <algorithm>
#include <sstream>

#include "battle/B_d.h"
#include "battle/Effect.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "core/G_d.h"
#include "core/S_d.h"
#include "platform/Log.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Texture.h"
#include "support/jewel_tables.h"
#include "utls/Card.h"
#include "utls/Sfmt.h"
#include "utls/Toolkit.h"

namespace kolvex::test {

namespace {

// [name, "", kind, cost, english, soul, skills, attack, health, doll, picture, -, -, -, number, rarity]
Value card_row(const std::string& name, const std::string& kind, int cost, const Value& skills, int attack,
               int health, bool doll, int rarity) {
    return Value::array({name, "", kind, cost, name, 0, skills, attack, health, doll, 0, 0, 0, 0, 0, rarity});
}

// A card's position in this list is its card number, so inserting a row in the middle would
// renumber the cards that test boards refer to.
Value default_cards() {
    Value cards = Value::array();
    cards.push_back(card_row("slime", "monster", 1, Value::array(), 1, 2, false, 0));    // 0
    cards.push_back(card_row("knight", "monster", 3, Value::array({2}), 3, 4, false, 0));  // 1
    cards.push_back(card_row("doll", "monster", 2, Value::array(), 2, 2, true, 0));      // 2
    cards.push_back(card_row("fire", "spell", 2, Value::array(), 0, 0, false, 0));       // 3
    cards.push_back(card_row("ogre", "monster", 5, Value::array(), 5, 5, false, 0));      // 4
    cards.push_back(card_row("sprite", "monster", 1, Value::array(), 1, 1, false, -1));   // 5: never picked
    return cards;
}

// A missing key, a value that is not a number and a v that is not an object all give the fallback,
// so a null side in a description reads as a side of defaults.
int get_int(const Value& v, const char* key, int fallback) {
    return v.is_object() && v.contains(key) && v[key].is_number() ? v[key].get<int>() : fallback;
}

// Elements that are not integers are skipped and the rest keep their order; a missing or
// unsuitable member gives an empty list.
std::vector<int> get_list(const Value& v, const char* key) {
    std::vector<int> out;
    if (v.is_object() && v.contains(key) && v[key].is_array())
        for (const Value& x : v[key])
            if (x.is_number_integer()) out.push_back(x.get<int>());
    return out;
}

std::string join(const std::vector<int>& list) {
    std::string s = "[";
    for (std::size_t i = 0; i < list.size(); ++i) s += (i ? "," : "") + std::to_string(list[i]);
    return s + "]";
}

}  // namespace

Scenario::Scenario(const std::string& description) {
    // Installed first, so that lines logged while the board is being built are kept too. The sink
    // holds this object's address, which is why the destructor removes it.
    platform::Log::set_sink([this](platform::Log::Level, std::string_view line) { log.emplace_back(line); });
    clock_ = std::make_unique<platform::Juggler>();
    Toolkit::set_clock(clock_.get());
    cards_ = std::make_shared<platform::AssetStore>("asset_manager_2");
    effects_ = std::make_shared<platform::AssetStore>("asset_manager");
    // Each clip gets ten small textures with two-digit numbers, "cip_00" to "cip_09" for the
    // first.
    for (const char* clip : {"cip", "wlight", "buff", "debuff", "blood", "explosion", "deathrattle", "bakuha", "summon"})
        for (int i = 0; i < harness_clip_frames; ++i)
            effects_->add_texture(std::string(clip) + "_" + (i < 10 ? "0" : "") + std::to_string(i),
                                  platform::Texture::solid(4, 4, 0xFFFFFF));
    G_d::asset_manager_2(cards_);
    G_d::asset_manager(effects_);
    build(Value::parse(description));
}

Scenario::~Scenario() {
    // The engine goes first, since its hooks and tracer point into this object. The board's
    // sprites and cards follow, and the global pointers are reset last, before the members they
    // refer to are destroyed.
    ability_.reset();
    clock_->purge();
    for (auto& side : B_d::field_A) side.fill(nullptr);
    for (auto& hand : B_d::hand_A) hand.clear();
    B_d::stock(Value::array());
    effect_.reset();
    G_d::asset_manager_2(nullptr);
    G_d::asset_manager(nullptr);
    S_d::random(nullptr);
    // Toolkit was handed a raw pointer to the clock this object owns, so it has to be withdrawn
    // before clock_ is freed.
    Toolkit::set_clock(nullptr);
    platform::Log::set_sink(nullptr);
}

// The order matters: the tables come before the sprites and cards, which are created from card
// numbers, and the engine comes last, when the board is complete.
void Scenario::build(const Value& d) {
    // Tables: the shipped ones on request, else the harness's small ones.
    if (d.value("tables", std::string()) == "shipped") {
        S_d::parse_tables();
    } else {
        Value cards = default_cards();
        if (d.contains("cards"))
            for (const auto& [key, row] : d["cards"].items()) {
                const std::size_t id = static_cast<std::size_t>(std::stoi(key));
                while (cards.size() <= id) cards.push_back(card_row("blank", "monster", 0, Value::array(), 0, 1, false, -1));
                // The first six elements are required; doll and rarity may be left out and then
                // become false and 0.
                cards[id] = card_row(row[0].get<std::string>(), row[1].get<std::string>(), row[2].get<int>(), row[3],
                                     row[4].get<int>(), row[5].get<int>(), row.size() > 6 && row[6].get<bool>(),
                                     row.size() > 7 ? row[7].get<int>() : 0);
            }
        S_d::card_data(cards);
        Value skills = Value::array();
        // Placeholder skills for ids 0 to 499. A description sets ability and timing alone: {"30":
        // [5, 1]} turns row 30 into ["s30", 5, 1, 0, "s"].
        for (int id = 0; id < 500; ++id) skills.push_back(Value::array({"s" + std::to_string(id), "", 0, 0, "s"}));
        if (d.contains("skills"))
            for (const auto& [key, row] : d["skills"].items()) {
                const std::size_t id = static_cast<std::size_t>(std::stoi(key));
                skills[id][1] = row[0];
                skills[id][2] = row[1];
            }
        S_d::skill_data(skills);
        set_jewel_and_face_tables();
    }
    S_d::ai(d.value("ai", true));
    S_d::replay(d.value("replay", false));
    S_d::tutorial(false);
    S_d::tumemasu(false);
    // A fixed seed, 1 unless given, makes the generator's draws repeat from run to run.
    S_d::random(std::make_shared<Sfmt>(d.value("seed", 1)));

    // Battle state.
    B_d::battle_reset();
    B_d::player(d.value("player", 0));
    B_d::now_turn(d.value("turn", 0));
    B_d::no_draw(d.value("no_draw", false));
    // Called before the cells are filled, because each unit copies its position and angle from
    // field_card_place_A.
    B_d::make_places();
    for (auto& side : B_d::field_A) side.fill(nullptr);
    for (auto& hand : B_d::hand_A) hand.clear();
    B_d::stock(Value::array());
    B_d::phase(Value::array());

    const Value sides = d.contains("sides") ? d["sides"] : Value::array();
    int next_unit = 1;
    for (int s = 0; s < 2; ++s) {
        const Value side = s < static_cast<int>(sides.size()) ? sides[static_cast<std::size_t>(s)] : Value::object();
        const std::size_t i = static_cast<std::size_t>(s);
        B_d::mana_now()[i] = get_int(side, "mana", 0);
        // Left out, the maximum equals the current mana: {"mana": 3} gives 3/3.
        B_d::mana_max()[i] = get_int(side, "mana_max", B_d::mana_now()[i]);
        B_d::static_mana()[i] = get_int(side, "static", 0);
        B_d::soul_now()[i] = get_int(side, "soul", 0);
        B_d::gem()[i] = get_int(side, "gem", 2);
        B_d::gem_level()[i] = get_int(side, "gem_level", 0);
        B_d::gem_used_time()[i] = get_int(side, "gem_used", 0);
        B_d::deck()[i] = get_list(side, "deck");
        B_d::player_life()[i] = get_int(side, "life", 25);
        auto avatar = std::make_shared<Player_sprite>(s, B_d::player_life()[i], s);
        avatar->default_skill = get_list(side, "skills");
        // The avatar gets no rebuild as the monsters do, so its current skills are copied from the
        // defaults here.
        avatar->skill = avatar->default_skill;
        avatar->damage = get_int(side, "damage", 0);
        avatar->attack = get_int(side, "attack", 0);
        // Slots 0 to 2 of a side hold monsters and slot 3 holds the avatar.
        B_d::field_A[i][3] = avatar;
        for (const int c : get_list(side, "poison")) B_d::field_type()[i][static_cast<std::size_t>(c)] = 2;

        const Value cells = side.is_object() && side.contains("cells") ? side["cells"] : Value::array();
        // Cells past the third are ignored. A null cell stays empty but keeps its place, so [null,
        // {"card": 0}] puts the slime on cell 1.
        for (std::size_t c = 0; c < 3 && c < cells.size(); ++c) {
            const Value& u = cells[c];
            if (!u.is_object()) continue;
            auto m = std::make_shared<Monster_sprite>(get_int(u, "card", 0), s);
            m->position_number = static_cast<int>(c);
            // Where the summon would have put it: on the cell, at the cell's angle.
            const Place& at = B_d::field_card_place_A[i][c];
            m->x = at.x;
            m->y = at.y;
            m->rotation = at.rotation;
            m->total_field_number = get_int(u, "id", next_unit);
            // Keeps next_unit above every id used so far: after units 1 and 2, a cell that names
            // id 7 moves it to 8. A named id below next_unit still uses up one number.
            next_unit = std::max(next_unit, m->total_field_number) + 1;
            if (u.contains("skills")) m->default_skill = get_list(u, "skills");
            // The fallback is the value the new sprite already has, so a cell needs to name just
            // what differs from its card.
            m->attack_default = get_int(u, "attack", m->attack_default);
            m->health_default = get_int(u, "health", m->health_default);
            m->damage = get_int(u, "damage", 0);
            m->dead = u.value("dead", false);
            m->doll = u.value("doll", m->doll);
            m->turn_count = get_int(u, "turn", 1);
            if (u.contains("status"))
                for (const Value& e : u["status"])
                    m->enchant_status.push_back({e[0].get<int>(), e[1].get<int>(), e[2].get<int>()});
            // A granted skill may carry a third number, which is -1 when left out.
            if (u.contains("granted"))
                for (const Value& e : u["granted"])
                    m->enchant_skill.push_back({e[0].get<int>(), e[1].get<int>(), e.size() > 2 ? e[2].get<int>() : -1});
            // Must follow the defaults, statuses and granted skills set above, since the unit's
            // current values are derived from them.
            m->rebuild_from_enchantments(true);
            B_d::field_A[i][c] = m;
        }
    }
    // Higher than any id on the board, whether given or counted.
    B_d::total_field_number(next_unit);
    int next_card = next_unit;
    for (int s = 0; s < 2; ++s) {
        const Value side = s < static_cast<int>(sides.size()) ? sides[static_cast<std::size_t>(s)] : Value::object();
        if (!side.is_object() || !side.contains("hand")) continue;
        for (const Value& h : side["hand"]) {
            // A hand entry is a bare card number or a [card, id] pair. With units 1 and 2 on the
            // board, the hand [4, 0] gets ids 3 and 4.
            const int card = h.is_array() ? h[0].get<int>() : h.get<int>();
            auto view = std::make_shared<Card>(card, 1, false, s);
            view->total_card_number = h.is_array() ? h[1].get<int>() : next_card;
            next_card = std::max(next_card, view->total_card_number) + 1;
            B_d::hand_A[static_cast<std::size_t>(s)].push_back(view);
        }
    }
    B_d::total_card_number(next_card);

    // The engine and its hooks.
    Battle_link link;
    // The hooks that ask somebody for something also raise choices_asked_, which makes run()
    // return. Hand-backs and battle ends are seen through handed_back and game_ends, and
    // add_history merely records.
    link.after_use_ability = [this] { ++handed_back; };
    link.game_end = [this](int loser) { game_ends.push_back(loser); };
    link.game_end_remove = [] { B_d::end(true); };
    link.next_replay = [this] { ++next_replays, ++choices_asked_; };
    link.execute_message = [this] { ++executes, ++choices_asked_; };
    link.effect_select = [this](int mode, const Value& mask, const Value& A) {
        effect_selects.push_back(Value::array({mode, mask, A}));
        ++choices_asked_;
    };
    link.ai_select = [this] { ++ai_selects, ++choices_asked_; };
    link.card_select = [this](int P) { card_selects.push_back(P), ++choices_asked_; };
    link.add_history = [this](int card_number) { histories.push_back(card_number); };
    effect_ = std::make_shared<Effect>();
    ability_ = std::make_unique<Ability>(link, effect_);
    // Engine and effect need each other: the engine is constructed with the effect, and the effect
    // then receives the engine's continuation.
    effect_->add_ability(ability_->continuation());
    ability_->tracer = [this](const Stack_event& e) {
        using K = Stack_event::Kind;
        // Each line is a kind word, a space and the details; trace_of() relies on that shape. For
        // a settle, the entry holds the end flag and then the none flag.
        switch (e.kind) {
            case K::push_front: trace_.push_back("push " + e.entry.dump()); break;
            case K::push_back: trace_.push_back("append " + e.entry.dump()); break;
            case K::run: trace_.push_back("run " + e.entry.dump()); break;
            case K::drop: trace_.push_back("drop " + e.entry.dump()); break;
            case K::settle:
                trace_.push_back("settle end=" + e.entry[0].dump() + " none=" + e.entry[1].dump());
                break;
            case K::draw: trace_.push_back("draw n=" + std::to_string(e.bound) + " -> " + std::to_string(e.result)); break;
        }
    };
}

bool Scenario::run(const std::function<void()>& start, int frame_limit) {
    // Both counters are read before start(), so earlier hand-backs and questions do not count,
    // while those made inside start() do. game_ends has no such snapshot: once a battle has ended,
    // a later run() returns after its start call.
    const int handed = handed_back;
    const int asked = choices_asked_;
    start();
    const char* why = nullptr;
    for (int f = 0; f <= frame_limit; ++f) {
        // Checked before the first frame as well, so a chain that finishes inside start() returns
        // without advancing the clock. A hand-back with entries still on the stack does not count
        // as rest.
        if (handed_back > handed && B_d::stock().empty()) return true;
        if (choices_asked_ > asked || !game_ends.empty() || ability_->finished()) return true;
        if (clock_->num_delayed_calls() == 0 && clock_->num_tweens() == 0 && clock_->num_animatables() == 0) {
            // Nothing can move the chain on: fine while the device waits for the opponent's entry,
            // otherwise a step ended without its continuation.
            if (B_d::taiki()) return true;
            why = "the chain stalled: nothing is pending and nobody was asked";
            break;
        }
        clock_->advance_frame();
    }
    std::ostringstream tail;
    // Shows the last 20 lines: of 50, those from index 30 on.
    const std::size_t from = trace_.size() > 20 ? trace_.size() - 20 : 0;
    for (std::size_t i = from; i < trace_.size(); ++i) tail << "  " << trace_[i] << "\n";
    // ADD_FAILURE marks the test as failed without leaving the function, so the caller still gets
    // false and can stop there.
    ADD_FAILURE() << (why ? why : "the battle did not come to rest within the frame limit") << " (" << frame_limit
                  << " frames)\nstack: " << B_d::stock().dump() << "\nstate: " << digest() << "\nlast trace lines:\n"
                  << tail.str();
    return false;
}

bool Scenario::run_entries(const Value& entries, int frame_limit) {
    return run(
        [&] {
            // Each push lands in front of the previous one, so the list is walked backwards: for
            // [A, B], B goes in first and A ends up on top.
            for (auto it = entries.rbegin(); it != entries.rend(); ++it) ability_->push_front(*it);
            ability_->next_play();
        },
        frame_limit);
}

bool Scenario::settle_down(int frame_limit) {
    // Since run() takes its snapshot here, hand-backs and questions from before this call are not
    // seen.
    return run([] {}, frame_limit);
}

void Scenario::stand_in(int num, std::function<bool(Ability&, Ability_step&)> fn) {
    // Each probe claims its own number and returns false for the rest, so several abilities can be
    // stood in for side by side.
    ability_->probe_cases.push_back(
        [num, fn = std::move(fn)](Ability& a, Ability_step& s) { return s.num == num && fn(a, s); });
}

void Scenario::frames(int n) { clock_->advance_frames(n); }

long long Scenario::frame() const { return clock_->frame_count(); }

std::vector<std::string> Scenario::trace_of(const std::string& kind) const {
    std::vector<std::string> out;
    // The added space keeps a kind from matching a longer word. "draw n=5 -> 2" comes back as "n=5
    // -> 2".
    for (const std::string& line : trace_)
        if (line.rfind(kind + " ", 0) == 0) out.push_back(line.substr(kind.size() + 1));
    return out;
}

// Reads global battle state and no member, so it needs no scenario object. Tests may compare the
// text, so a change of format shows up in them.
std::string Scenario::digest() {
    std::ostringstream o;
    for (int s = 0; s < 2; ++s) {
        const std::size_t i = static_cast<std::size_t>(s);
        const Player_sprite* avatar = B_d::avatar(s);
        // Mana reads as current/maximum+static, such as 3/3+0, and an "x" after the Jewel's cost
        // means it is not available.
        o << "S" << s << " life=" << (avatar ? avatar->life() : 0) << " mana=" << B_d::mana_now()[i] << "/"
          << B_d::mana_max()[i] << "+" << B_d::static_mana()[i] << " soul=" << B_d::soul_now()[i]
          << " gem=" << B_d::gem_cost()[i] << (B_d::gem_available()[i] ? "" : "x") << " limit=" << B_d::hand_limit()[i]
          << " avatar=" << join(avatar ? avatar->skill : std::vector<int>{}) << " hand=[";
        std::vector<Card*> hand;
        for (const auto& c : B_d::hand_A[i])
            if (c) hand.push_back(c.get());
        // Sorted by card id, so two hands with the same cards give the same text whatever their
        // order on screen.
        std::sort(hand.begin(), hand.end(), [](Card* a, Card* b) { return a->total_card_number < b->total_card_number; });
        for (std::size_t k = 0; k < hand.size(); ++k)
            o << (k ? "," : "") << hand[k]->total_card_number << ":" << hand[k]->card_number << ":" << hand[k]->cost;
        o << "] deck=" << join(B_d::deck()[i]);
        for (int c = 0; c < 3; ++c) {
            const Monster_sprite* m = B_d::monster(s, c);
            if (!m) {
                o << " | -";
                continue;
            }
            // An unhurt ogre with id 1 and no skills reads "#1 c4 5/5 d0 []".
            o << " | #" << m->total_field_number << " c" << m->card_number << " " << m->attack << "/" << m->health
              << " d" << m->damage << " " << join(m->skill);
        }
        o << "\n";
    }
    o << "stack=" << B_d::stock().dump();
    return o.str();
}

}  // namespace kolvex::test
