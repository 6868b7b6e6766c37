// The step patterns nearly every ability is built from, written once: the trigger glow, the death
// glow, the target, choose-one and hand-card choices with their pauses, the hand trigger, the
// change of control, and the small skill tests. Each keeps the pushes, the dry-run answer and the
// one continuation of its shape.
#include <algorithm>
#include <array>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Effect.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/battle_log.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "utls/Card.h"
#include "utls/card_rules.h"

namespace kolvex {

namespace {
constexpr double trigger_pause = 0.3;
constexpr int choice_rest_frames = 250;
constexpr double cpu_pick_pause = 0.1;

// Who makes a choice of side P now.
enum class Chooser { replay, local, cpu, nobody, peer };

Chooser chooser(int P) {
    if (S_d::replay()) return Chooser::replay;
    if (B_d::available(P)) return Chooser::local;
    if (S_d::ai()) return Chooser::cpu;
    // Online only the device of the side to move asks; a choice of the other side is asked of
    // neither device, so both take its default at once and stay in step.
    if (P != B_d::mover()) return Chooser::nobody;
    return Chooser::peer;
}

void open_choice_time() {
    B_d::time_up(false);
    B_d::rest_time(std::max(B_d::rest_time(), choice_rest_frames));
}

// The device waits for the opponent's log entry, and runs one that already arrived.
void wait_for_peer(Ability& a, int prompt) {
    if (prompt > 0) B_d::message_change(prompt);
    B_d::taiki(B_d::mover() != B_d::player());
    const Value& phase = B_d::phase();
    if (phase.is_array() && static_cast<int>(phase.size()) > B_d::now_phase()) {
        if (a.bat.execute_message) a.bat.execute_message();
    }
}

Value& front_args() {
    Value& front = B_d::stock()[0];
    while (front.size() < 4) front.push_back(Value());
    if (!front[3].is_array()) front[3] = Value::array();
    while (front[3].size() < 4) front[3].push_back(Value());
    return front[3];
}

Field_sprite* unit_at(int side, int place) {
    if (side < 0 || side > 1 || place < 0 || place > 3) return nullptr;
    return B_d::field_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(place)].get();
}

Value target_args(const Ability_step& s, const Target_answer& r) {
    Value A = Value::array({s.A.is_array() && !s.A.empty() ? s.A[0] : Value(0),
                            s.A.is_array() && s.A.size() > 1 ? s.A[1] : Value(0), nullptr, nullptr});
    if (r.single_target) {
        A[2] = (*r.single_target)[0];
        A[3] = (*r.single_target)[1];
    }
    return A;
}

// The opening guard of a shape with something to choose: while the engine only asks whether the
// step would wait, it answers (it waits when there is a choice) and stops; with nothing to choose
// the chain goes on at once. True when the step ends here.
bool held_or_skipped(Ability& a, bool any) {
    if (B_d::wait_check()) {
        B_d::need_wait(any);
        return true;
    }
    if (!any) {
        a.next_play();
        return true;
    }
    return false;
}

// The opening step of the targeted shape, for a target or a lane: the default pick is written in,
// one candidate goes straight to step 2, several to the question of step 1, none continues.
void open_targeted(Ability& a, Ability_step& s, const Target_answer& r, double hue, bool none) {
    s.A = target_args(s, r);
    if (held_or_skipped(a, r.count > 0)) return;
    a.push_step(s, r.count == 1 ? 2 : 1);
    if (none)
        a.next_play();
    else
        a.chained_clip("cip", s.a(0), s.a(1), hue);
}

// The question of the targeted shape (mode 0 a target, 2 a lane), asked of whoever chooses now;
// the pick comes back into the front entry, whose default stands when nobody is asked.
void ask_targeted(Ability& a, Ability_step& s, int mode, const Target_answer& r) {
    a.push_step(s, 2);
    switch (chooser(s.P)) {
        case Chooser::replay:
            if (a.bat.next_replay) a.bat.next_replay();
            return;
        case Chooser::local:
            open_choice_time();
            if (a.bat.effect_select) a.bat.effect_select(mode, r.select_array(), s.A);
            return;
        case Chooser::cpu:
            if (a.bat.ai_select)
                a.bat.ai_select();
            else
                a.next_play();  // no worker: the default stands
            return;
        case Chooser::nobody: a.next_play(); return;
        case Chooser::peer: wait_for_peer(a, 19); return;
    }
}
}  // namespace

void Ability::push_step(const Ability_step& s, int k) { push_front(entry(s.num, s.P, s.A, k)); }

void Ability::chained_clip(const std::string& name, int side, int place, double hue) {
    const bool valid = side >= 0 && side < 2 && place >= 0 && place < 5;
    const Place at = valid ? p_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(place)] : Place{};
    if (effect) {
        effect->make(name, at.x, at.y, 2, true, hue);
        return;
    }
    // No effect layer: the step still continues once, as its clip would have.
    battle_log("no effect layer for clip \"" + name + "\"");
    if (!B_d::same_time_effect()) {
        B_d::same_time_effect(true);
        wait(0.01, continuation());
    }
}

int Ability::check_gem(const std::string& colour) {
    static const std::array<const char*, 5> colours{"yellow", "blue", "red", "green", "purple"};
    for (std::size_t i = 0; i < colours.size(); ++i)
        if (colour == colours[i]) return static_cast<int>(i);
    return -1;
}

void Ability::trigger_ability(Ability_step& s, double hue) {
    if (B_d::wait_check()) {
        B_d::need_wait(true);
        return;
    }
    push_step(s, 1);
    const int side = s.a(0);
    const int place = s.a(1);
    if (effect && side >= 0 && side < 2 && place >= 0 && place < 5) {
        const Place& at = p_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(place)];
        effect->make("wlight", at.x, at.y, 2, false, hue);
    }
    wait(trigger_pause, continuation());
    if (Field_sprite* unit = unit_at(side, place)) {
        auto& clock = Board_env::clock();
        unit->set_scale(1);
        clock.tween(unit, 0.2, "easeIn").animate(unit->scale_x, 0.7).animate(unit->scale_y, 1.3);
        clock.tween(unit, 0.2, "easeOut").delay(0.2).animate(unit->scale_x, 1).animate(unit->scale_y, 1);
    }
}

bool Ability::deck_tyohuku_check(int P) {
    if (P < 0 || P > 1) return true;
    std::vector<int> deck = B_d::deck()[static_cast<std::size_t>(P)];
    std::sort(deck.begin(), deck.end());
    return std::adjacent_find(deck.begin(), deck.end()) == deck.end();
}

void Ability::death_ability(Ability_step& s) {
    if (B_d::wait_check()) {
        B_d::need_wait(true);
        return;
    }
    push_step(s, 1);
    chained_clip("deathrattle", s.a(0), s.a(1), 0.7);
}

void Ability::choice_ability(Ability_step& s, int kind, double hue) {
    std::vector<int> choice;
    if (kind == 0) choice = {365, 366, 367};
    if (kind == 1) choice = {369, 370, 371};
    if (kind == 2) {
        const auto& destroyed = B_d::destroyed_monster();
        for (auto it = destroyed.rbegin(); it != destroyed.rend() && choice.size() < 3; ++it) {
            const int cost = card_rules::cell_int(Board_env::card_row(it->card_number), card_column::cost);
            if (cost <= 2 && std::find(choice.begin(), choice.end(), it->card_number) == choice.end())
                choice.push_back(it->card_number);
        }
    }
    // Only the order shown changes; the pick travels as a card number.
    if (B_d::mover() != B_d::player()) normal_shuffle(choice);
    B_d::choice_A(choice);
    if (held_or_skipped(*this, !choice.empty())) return;
    push_step(s, 1);
    chained_clip("cip", s.a(0), s.a(1), hue);
}

void Ability::choice_ability_2(Ability_step& s) {
    push_step(s, 3);
    switch (chooser(s.P)) {
        case Chooser::replay:
            if (bat.next_replay) bat.next_replay();
            return;
        case Chooser::local:
            open_choice_time();
            if (bat.effect_select) bat.effect_select(1, Value(), s.A);
            return;
        case Chooser::cpu:
        case Chooser::nobody: {
            // Nobody answers this choice: the time-out default, the smallest card number.
            const auto& choice = B_d::choice_A();
            front_args()[3] = choice.empty() ? Value() : Value(*std::min_element(choice.begin(), choice.end()));
            next_play();
            return;
        }
        case Chooser::peer: wait_for_peer(*this, 0); return;
    }
}

void Ability::target_ability(Ability_step& s, bool from_player, int type, const Value& self, double hue, bool none) {
    open_targeted(*this, s, check_target(from_player, type, self), hue, none);
}

void Ability::target_ability_2(Ability_step& s, bool from_player, int type, const Value& self) {
    ask_targeted(*this, s, 0, check_target(from_player, type, self));
}

void Ability::target_ability_ex(Ability_step& s, bool from_player, int type, const Value& self, int next) {
    const Target_answer r = check_target(from_player, type, self);
    s.A = target_args(s, r);
    if (r.count == 0) {
        next_play();
        return;
    }
    push_step(s, next);
    if (r.count == 1) {
        next_play();
        return;
    }
    switch (chooser(s.P)) {
        case Chooser::replay:
            if (bat.next_replay) bat.next_replay();
            return;
        case Chooser::local:
            open_choice_time();
            if (bat.effect_select) bat.effect_select(0, r.select_array(), s.A);
            return;
        case Chooser::cpu:
        case Chooser::nobody: next_play(); return;  // the default target stands
        case Chooser::peer: wait_for_peer(*this, 19); return;
    }
}

void Ability::target_line_ability(Ability_step& s, bool from_player, int type, const Value& self) {
    open_targeted(*this, s, check_target_line(from_player, type, self), 0, false);
}

void Ability::target_line_ability_2(Ability_step& s, bool from_player, int type, const Value& self) {
    ask_targeted(*this, s, 2, check_target_line(from_player, type, self));
}

void Ability::selecting_ability(Ability_step& s, bool cip, const Value& d_A, int n) {
    const std::vector<int> ids = sorted_hand_ids(s.P);
    if (held_or_skipped(*this, !ids.empty())) return;
    const bool has_d = d_A.is_array() && d_A.size() >= 4;
    if (ids.size() > 1) {
        if (has_d) push_front(d_A);
        push_step(s, n);
    } else {
        const int id = B_d::hand_A[static_cast<std::size_t>(s.P)].front()->total_card_number;
        if (has_d) {
            Value d = d_A;
            if (!d[3].is_array()) d[3] = Value::array();
            while (d[3].size() < 4) d[3].push_back(Value());
            d[3][3] = id;
            push_front(std::move(d));
        }
        if (!s.A.is_array()) s.A = Value::array();
        while (s.A.size() < 4) s.A.push_back(Value());
        s.A[3] = id;
        if (B_d::selecting_type() == 0)
            push_front(entry(7, s.P, s.A, 0));
        else
            push_step(s, 2);
    }
    if (cip)
        chained_clip("cip", s.a(0), s.a(1));
    else
        next_play();
}

void Ability::selecting_ability_2(Ability_step& s) {
    if (B_d::player() == B_d::mover() && bat.hand_touch_release) bat.hand_touch_release();
    const bool discard = B_d::selecting_type() == 0;
    if (discard)
        push_front(entry(7, s.P, s.A, 0));
    else
        push_step(s, 2);
    switch (chooser(s.P)) {
        case Chooser::replay:
            if (bat.next_replay) bat.next_replay();
            return;
        case Chooser::local:
            open_choice_time();
            if (bat.card_select) bat.card_select(s.P);
            return;
        case Chooser::cpu: {
            // The CPU's hand-card choices take its cheapest card (the first of equals by id).
            int pick = -1;
            int cheapest = 0;
            std::vector<Card*> hand;
            for (const auto& c : B_d::hand_A[static_cast<std::size_t>(s.P & 1)])
                if (c) hand.push_back(c.get());
            std::stable_sort(hand.begin(), hand.end(),
                             [](const Card* a, const Card* b) { return a->total_card_number < b->total_card_number; });
            for (const Card* c : hand)
                if (pick < 0 || c->cost < cheapest) {
                    pick = c->total_card_number;
                    cheapest = c->cost;
                }
            Value& A = front_args();
            A[2] = s.P;
            A[3] = pick;
            wait(cpu_pick_pause, continuation());
            return;
        }
        case Chooser::nobody: {
            Value& A = front_args();
            A[2] = s.P;
            A[3] = -1;  // the time-out default: a random card for a discard
            next_play();
            return;
        }
        case Chooser::peer: wait_for_peer(*this, discard ? 21 : 45); return;
    }
}

void Ability::hand_ability(Ability_step& s) {
    push_step(s, 1);
    const int side = s.a(0);
    const int id = s.a(1);
    const int slot = B_d::detect_hand_card(id, side);
    if (slot >= 0) {
        const auto& card = B_d::hand_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(slot)];
        card->start_rainbow();
        if (const auto& root = B_d::total_sprite()) {
            auto show = std::make_shared<Card>(card->card_number, 0);
            show->touchable = false;
            show->set_position(94, 195);
            show->set_scale(0);
            show->alpha = 0;
            root->add_child(show);
            auto& clock = Board_env::clock();
            clock.tween(show.get(), 0.5, "easeOut").animate(show->scale_x, 1).animate(show->scale_y, 1).animate(show->alpha, 1);
            clock.tween(show.get(), 0.5, "easeOut")
                .delay(2.0)
                .animate(show->scale_x, 0)
                .animate(show->scale_y, 0)
                .on_complete([raw = show.get()] { raw->remove_from_parent(true); });
        }
    }
    next_play();
}

void Ability::change_control(int s1, int c1, int s2, int c2) {
    const auto valid = [](int s, int c) { return s >= 0 && s < 2 && c >= 0 && c < 3; };
    if (!valid(s1, c1) || !valid(s2, c2) || !B_d::monster(s1, c1)) {
        next_play();
        return;
    }
    B_d::change_chara_depth();
    auto& field = B_d::field_A;
    const std::shared_ptr<Field_sprite> first = field[static_cast<std::size_t>(s1)][static_cast<std::size_t>(c1)];
    const std::shared_ptr<Field_sprite> second = field[static_cast<std::size_t>(s2)][static_cast<std::size_t>(c2)];
    auto& clock = Board_env::clock();
    const auto slide = [&](const std::shared_ptr<Field_sprite>& unit, int to_side, int to_cell) {
        const Place& at = B_d::field_card_place_A[static_cast<std::size_t>(to_side)][static_cast<std::size_t>(to_cell)];
        clock.tween(unit.get(), 0.6, "easeInOut").animate(unit->x, at.x).animate(unit->y, at.y);
        const std::weak_ptr<Field_sprite> weak = unit;
        wait(0.3, [weak, to_side, to_cell] {
            auto u = weak.lock();
            auto* m = u ? dynamic_cast<Monster_sprite*>(u.get()) : nullptr;
            if (!m) return;
            // Only a unit that changes sides changes hands; a move within a side keeps its owner.
            if (m->player != to_side) m->change_control();
            m->player = to_side;
            m->position_number = to_cell;
        });
    };
    slide(first, s2, c2);
    if (second) slide(second, s1, c1);
    // The board follows when the slides end, and only then does the chain go on.
    wait(0.6, [this, first, second, s1, c1, s2, c2] {
        auto& f = B_d::field_A;
        f[static_cast<std::size_t>(s2)][static_cast<std::size_t>(c2)] = first;
        f[static_cast<std::size_t>(s1)][static_cast<std::size_t>(c1)] = second;
        if (bat.action_touch) {
            bat.action_touch(*first, s2 == B_d::player());
            if (second) bat.action_touch(*second, s1 == B_d::player());
        }
        next_play();
    });
}

void Ability::delete_skill(int side, int cell, int skill) {
    Field_sprite* unit = unit_at(side, cell);
    if (!unit) return;
    std::erase(unit->default_skill, skill);
    std::erase_if(unit->enchant_skill, [skill](const Enchant_skill& e) { return e.skill == skill; });
}

bool Ability::check_skill(int side, int cell, int skill) {
    const Field_sprite* unit = unit_at(side, cell);
    if (!unit) return false;
    return std::find(unit->default_skill.begin(), unit->default_skill.end(), skill) != unit->default_skill.end() ||
           std::any_of(unit->enchant_skill.begin(), unit->enchant_skill.end(),
                       [skill](const Enchant_skill& e) { return e.skill == skill; });
}

}  // namespace kolvex
