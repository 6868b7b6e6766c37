// Battle: the action log, its check of outside entries and the dispatcher.
#include <array>
#include <limits>
#include <string>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Monster_sprite.h"
#include "battle/battle_log.h"
#include "core/S_d.h"
#include "scenes/Battle.h"
#include "scenes/Battle_touch.h"
#include "scenes/Battle_tutorial.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

// An item of an outside entry: a whole number that fits the 32 bits the rules read it as. The
// stored number is read in place: comparing the value with a bound would build a value per bound.
bool is_int(const Value& v) {
    if (const auto* n = v.get_ptr<const Value::number_integer_t*>())
        return *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max();
    if (const auto* u = v.get_ptr<const Value::number_unsigned_t*>())
        return *u <= static_cast<Value::number_unsigned_t>(std::numeric_limits<int>::max());
    return false;
}
// Item i of an entry whose item i passed is_int.
int as_int(const Value& e, std::size_t i) {
    const Value& x = e[i];
    if (const auto* n = x.get_ptr<const Value::number_integer_t*>()) return static_cast<int>(*n);
    if (const auto* u = x.get_ptr<const Value::number_unsigned_t*>()) return static_cast<int>(*u);
    return 0;
}

const Card* hand_card(int side, int id) {
    for (const auto& c : B_d::hand_A[static_cast<std::size_t>(side)])
        if (c && c->total_card_number == id) return c.get();
    return nullptr;
}

bool fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

bool card_type_is(const Card& card, const char* type) {
    const Value& cards = S_d::card_data();
    const auto n = static_cast<std::size_t>(card.card_number);
    if (card.card_number < 0 || !cards.is_array() || n >= cards.size()) return false;
    const Value& row = cards[n];
    return row.is_array() && row.size() > 2 && row[2].is_string() && row[2].get_ref<const std::string&>() == type;
}

// The paying side can afford the card as it stands in the hand now.
bool affordable(int side, const Card& card) {
    return card.cost <= B_d::check_mana(side) && card.soul <= B_d::soul_now()[static_cast<std::size_t>(side)];
}

}  // namespace

bool Battle::check_entry(const Value& e, std::string* why) {
    if (!e.is_array() || e.empty() || !is_int(e[0])) return fail(why, "not an entry");
    const int code = as_int(e, 0);
    if (code == 13 || code == 14) {
        if (e.size() != 2 || !is_int(e[1]) || (as_int(e, 1) != 0 && as_int(e, 1) != 1))
            return fail(why, "an end entry names no side");
        return true;
    }
    if (code < 1 || code > 11) return fail(why, "unknown code " + std::to_string(code));
    if (e.size() != 5 || !is_int(e[1])) return fail(why, "not five items");
    const int side = as_int(e, 1);
    if (side != 0 && side != 1) return fail(why, "side out of range");
    if (code == 8) {
        if (!e[2].is_array()) return fail(why, "no card list");
        for (const Value& id : e[2])
            if (!is_int(id) || !hand_card(side, id.get<int>())) return fail(why, "a listed card is not in hand");
        return true;
    }
    for (std::size_t i = 2; i < 5; ++i)
        if (!is_int(e[i])) return fail(why, "an item is not a number");
    const int a = as_int(e, 2), b = as_int(e, 3), c = as_int(e, 4);
    const int mover = B_d::mover();
    const bool actor = code != 2 && code != 6 && code != 9;
    if (actor && side != mover) return fail(why, "not the side to move");
    switch (code) {
        case 1:
        case 11: {
            const Card* card = hand_card(side, a);
            if (!card) return fail(why, "the card is not in that side's hand");
            if (!card_type_is(*card, "monster")) return fail(why, "not a monster card");
            if (!affordable(side, *card)) return fail(why, "not affordable");
            if (code == 11) return true;
            if (c < 0 || c > 2) return fail(why, "cell out of range");
            if (B_d::monster(side, c)) return fail(why, "the cell is taken");
            return true;
        }
        case 2: return true;
        case 3:
            if (a < 0 || a > 2 || c < 0 || c > 2 || b != side) return fail(why, "cell out of range");
            if (!B_d::monster(side, a)) return fail(why, "no unit to move");
            if (B_d::monster(side, c)) return fail(why, "the cell is taken");
            return true;
        case 4:
            if (a < 0 || a > 3 || c < 0 || c > 3 || b != 1 - side) return fail(why, "place out of range");
            if (!B_d::field_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(a)])
                return fail(why, "no attacker");
            if (!B_d::field_A[static_cast<std::size_t>(b)][static_cast<std::size_t>(c)]) return fail(why, "no target");
            return true;
        case 5:
            if (a != 0 && a != 3) return fail(why, "place out of range");
            // A power without target is [5, P, 0, -1, -1], or [5, P, 3, P, -1] as the CPU writes it.
            if (!(c == -1 && (b == -1 || b == side)) && (b < 0 || b > 1 || c < 0 || c > 3))
                return fail(why, "target out of range");
            if (!B_d::gem_available()[static_cast<std::size_t>(side)]) return fail(why, "the Jewel is spent");
            if (B_d::gem_cost()[static_cast<std::size_t>(side)] > B_d::check_mana(side)) return fail(why, "not affordable");
            return true;
        case 6:
            if (b == -1) return c == -1 ? true : fail(why, "target out of range");
            if (b < 0 || b > 1 || c < 0) return fail(why, "target out of range");
            return true;
        case 7: {
            const Card* card = hand_card(mover, a);
            if (!card) return fail(why, "the card is not in the mover's hand");
            if (!card_type_is(*card, "spell")) return fail(why, "not a spell card");
            if (!affordable(mover, *card)) return fail(why, "not affordable");
            if (!(b == 0 && c == 0) && (b < 0 || b > 1 || c < 0 || c > 3)) return fail(why, "target out of range");
            return true;
        }
        case 9:
            if (a != -1 && !hand_card(side, a)) return fail(why, "the card is not in that side's hand");
            return true;
        case 10:
            if (B_d::gem_cost()[static_cast<std::size_t>(side)] > B_d::check_mana(side)) return fail(why, "not affordable");
            if (B_d::soul_now()[static_cast<std::size_t>(side)] < 2) return fail(why, "not enough soul");
            return true;
        default: return fail(why, "unknown code");
    }
}

void Battle::write(const Value& entry) { write(Value(entry)); }

void Battle::write(Value&& entry) {
    legal_memo_on_ = false;  // the entry runs: what was listed no longer holds
    B_d::phase().push_back(std::move(entry));
    network_message();
}

void Battle::network_message(bool start) {
    if (start) return;  // the online start hand-off: no peer yet
    if (status_tween) status_pulse(false);
    status_tween = false;
    if (B_d::total_sprite()) B_d::turn_end_change(0);
    // Online the tail goes to the peer first; every mode then runs the entry here.
    if (online()) send_tail();
    execute_message();
}

void Battle::execute_message() {
    Value& phase = B_d::phase();
    if (!phase.is_array() || static_cast<int>(phase.size()) <= B_d::now_phase()) return;
    S_d::exe(true);
    B_d::effect_exe(false);
    B_d::selecting_exe(false);
    B_d::message_change(-1);
    B_d::taiki(false);
    B_d::enemy_pick_reset(true);
    remove_selectable();
    if (touch) touch->close_effect_touch();
    if (tutorial) tutorial->hide_finger();
    // The executors read only the entry's numbers (and a discard's card list): they are taken now,
    // so the entry itself is not copied for the wait.
    const Value& e = phase[static_cast<std::size_t>(B_d::now_phase())];
    B_d::now_phase(B_d::now_phase() + 1);

    std::string why;
    const bool local = B_d::mover() == B_d::player() || S_d::replay();
    // The local player's own writers check their entries; everything else is checked here.
    Entry_args run;
    if (check_entry(e, &why)) {
        run = entry_args(e);
    } else {
        battle_log("action log entry " + e.dump() + " refused: " + why);
        ++refused_entries;
        const bool choice = e.is_array() && !e.empty() && e[0].is_number_integer() && (e[0] == 6 || e[0] == 9);
        if (choice)
            run.n = e[0] == 6 ? std::array<int, 5>{6, 0, 0, -1, -1} : std::array<int, 5>{9, B_d::mover(), -1, 0, 0};
        else
            run.n = {2, 0, 0, 0, 0};
    }
    const int code = run.n[0];
    if (S_d::ai() && code != 4) B_d::other_wait(true);

    double delay = 0;
    if (local) {
        if (code == 2) delay = 0.1;
    } else {
        switch (code) {
            case 1: case 7: case 11: delay = 0.2; break;
            case 2: delay = 0.3; break;
            case 3: delay = 0.2; break;
            case 4: delay = 0.5; break;
            case 5: delay = 0.5; break;
            default: break;
        }
    }
    wait(delay, [this, run = std::move(run)] { run_entry(run); });
}

Battle::Entry_args Battle::entry_args(const Value& checked) {
    // check_entry has made sure of what is read here: whole 32-bit numbers throughout, except a
    // discard's card list (and the two unchecked items after it) and an end entry's two items.
    Entry_args args;
    const int code = checked[0].get<int>();
    args.n[0] = code;
    args.n[1] = checked[1].get<int>();
    if (code == 8) {
        args.ids = checked[2];
    } else if (code != 13 && code != 14) {
        for (std::size_t i = 2; i < 5; ++i) args.n[i] = checked[i].get<int>();
    }
    return args;
}

void Battle::run_entry(const Entry_args& e) {
    const int code = e.n[0];
    auto at = [&](std::size_t i) { return e.n[i]; };
    switch (code) {
        case 1: set_field(at(1), at(2), at(4)); break;
        case 2: turn_end(); break;
        case 3: move_field(at(1), at(2), at(4)); break;
        case 4: attack(at(1), at(2), at(4)); break;
        case 5: gem_power(at(1), at(2), at(3), at(4)); break;
        case 6: effect_selected(at(3), at(4)); break;
        case 7: use_spell(at(2), at(3), at(4)); break;
        case 8: over_card(at(1), e.ids); break;
        case 9: card_selected(at(1), at(2)); break;
        case 10: gem_awaking(at(1)); break;
        case 11: blessing(at(1), at(2)); break;
        case 14:
            // A live battle's surrender ends the battle by itself; only a replay runs the entry.
            if (!S_d::replay()) break;
            B_d::message_change(104);
            ability->finish(1 - at(1));
            break;
        default: break;  // 0, 12, 13: nothing runs
    }
}

}  // namespace kolvex
