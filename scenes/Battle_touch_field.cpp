// Battle_touch: the field input (drags from units, the avatar and the Jewel; the turn-end button;
// the deck counters; an effect's target pick; a card choice), the listeners of the board and the
// hit rectangles.
#include <algorithm>
#include <cmath>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Board_layout.h"
#include "battle/Field_sprite.h"
#include "battle/Gem_sprite.h"
#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/Ability_step.h"
#include "core/S_d.h"
#include "scenes/Battle.h"
#include "scenes/Battle_touch.h"
#include "scenes/Battle_tutorial.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

using platform::TouchPhase;
namespace layout = board_layout;

namespace prompt {
// These values go to B_d::message_change. The hand input keeps its own list with some of the same
// numbers, such as summon_here 13 and target_unit 15, so a renumbered message has to change in
// both.
constexpr int your_turn = 0, unit_action = 5, attack_unit = 6, move_here = 7, summon_here = 13, jewel_any = 14,
              jewel_sapphire = 12, target_unit = 15, target_player = 16, attack_player = 18, attack_target = 20,
              attack_or_awake = 27, awake_only = 28, awake_here = 29;
}  // namespace prompt

constexpr int sapphire = 1;
constexpr int target_green = 0x00FF00;
// Stage y grows downward, so a touch with a smaller y than this lies in the upper part of the
// screen and means the opponent's deck.
constexpr int opponent_badge_below_y = 400;

void play_sound(const char* name) {
    if (SoundManagerS* sound = Toolkit::sound()) sound->playSound(name);
}

// Here r is {left, top, width, height} and both edges count: {10, 20, 5, 5} takes x from 10 to 15,
// six pixel columns. Two rectangles that share an edge therefore both answer on it.
bool inside(const std::array<int, 4>& r, int x, int y) {
    return x >= r[0] && x <= r[0] + r[2] && y >= r[1] && y <= r[1] + r[3];
}

// Floor, not a plain cast, so that -0.5 becomes -1 and stays outside a rectangle that starts at 0;
// a cast would pull it in.
int whole(double v) { return static_cast<int>(std::floor(v)); }

// Null while there is no total sprite, so a caller tests the result before it adds or removes a
// listener.
std::shared_ptr<New_Sprite> layer(const char* name) {
    return B_d::total_sprite() ? B_d::total_sprite()->s_sprite(name) : nullptr;
}

// The view in `list` that `target` is or lies inside.
template <class List>
auto owner_of(platform::DisplayObject* target, const List& list) -> typename List::value_type {
    // Climbs from the touched object through its parents, so a touch on a picture inside a card
    // still finds the card. The nearest listed ancestor wins, and a null target finds nothing.
    for (platform::DisplayObject* o = target; o; o = o->parent())
        for (const auto& v : list)
            if (v && v.get() == o) return v;
    return nullptr;
}

}  // namespace

Battle_touch::Battle_touch(Battle& battle) : battle_(battle) {}

// Only the highlight layer's listener is taken off here. The others stay on their display objects
// and fall silent, because each tests the alive flag before it uses this object.
Battle_touch::~Battle_touch() {
    *alive_ = false;
    close_effect_touch();
}

// ---- listeners ------------------------------------------------------------------------------------

void Battle_touch::attach_board() {
    // The listeners capture a raw `this` that may outlive the object, so each one also holds this
    // weak pointer and must check it first. A strong copy would keep the flag alive but tell
    // nothing about the object.
    std::weak_ptr<bool> alive = alive_;
    if (auto hand = layer("hand"))
        hand->add_touch_listener([this, alive](platform::TouchEvent& e) {
            if (auto a = alive.lock(); a && *a) on_hand_layer(e);
        });
    if (auto field = layer("field"))
        field->add_touch_listener([this, alive](platform::TouchEvent& e) {
            if (auto a = alive.lock(); a && *a) on_field_layer(e);
        });
    if (auto button = layer("turn_end"))
        button->add_touch_listener([this, alive](platform::TouchEvent& e) {
            if (auto a = alive.lock(); !a || !*a) return;
            // The phase is read at each touch, so one listener serves both the mulligan and the
            // battle. Between the two, until attach_battle has run, the button does nothing.
            if (B_d::now_phase() == 0 && !S_d::tumemasu())
                marigan_end_touch(e);
            else if (battle_attached_)
                turn_end_touch(e);
        });
    // A tap on the used-card pile opens its newest card at once.
    if (auto used = layer("used"))
        used->add_touch_listener([this, alive](platform::TouchEvent& e) {
            if (auto a = alive.lock(); !a || !*a) return;
            if (auto card = owner_of(e.target(), B_d::used_A)) {
                // samune_touch gets a copy whose current target is the card, since the listener
                // sits on the whole layer. The original event keeps the layer as its target.
                platform::TouchEvent own = e;
                own.set_current_target(card.get());
                battle_.samune_touch(own);
            }
        });
    if (auto decks = layer("deck"))
        decks->add_touch_listener([this, alive](platform::TouchEvent& e) {
            if (auto a = alive.lock(); a && *a && battle_attached_) deck_check_touch(e);
        });
}

void Battle_touch::attach_battle() {
    // A second call would put a second listener on the avatar and the Jewel, and each touch would
    // then run action_touch twice.
    if (battle_attached_) return;
    battle_attached_ = true;
    const int me = B_d::player();
    // The avatar and the Jewel keep their place for the whole battle, so side and place are fixed
    // in the listener; units look theirs up at each touch.
    if (auto avatar = B_d::field_A[static_cast<std::size_t>(me)][3]) attach_actor(*avatar, me, 3);
    if (auto jewel = B_d::gem_A[static_cast<std::size_t>(me)]) attach_actor(*jewel, me, 4);
}

void Battle_touch::attach_actor(platform::DisplayObject& actor, int S, int p) {
    std::weak_ptr<bool> alive = alive_;
    actor.add_touch_listener([this, alive, S, p](platform::TouchEvent& e) {
        if (auto a = alive.lock(); a && *a) action_touch(e, S, p);
    });
}

void Battle_touch::unit_control(Field_sprite& unit, bool local) {
    // The old listener goes first even when the unit stays local, so repeated calls never stack
    // two on one unit. Removal is by the stored id, which leaves listeners added by others in
    // place.
    if (auto it = unit_listeners_.find(&unit); it != unit_listeners_.end()) {
        unit.remove_listener(it->second);
        unit_listeners_.erase(it);
    }
    if (!local) return;
    std::weak_ptr<bool> alive = alive_;
    Field_sprite* raw = &unit;
    // The raw pointer is only compared with the cells, not followed. A unit that stands in no
    // cell, for instance one that has just left the board, matches nothing and its touch is
    // dropped.
    unit_listeners_[raw] = unit.add_touch_listener([this, alive, raw](platform::TouchEvent& e) {
        if (auto a = alive.lock(); !a || !*a) return;
        // The unit's place now: it may have moved since it was summoned.
        for (int s = 0; s < 2; ++s)
            for (int c = 0; c < 3; ++c)
                if (B_d::field_A[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)].get() == raw) {
                    action_touch(e, s, c);
                    return;
                }
    });
}

void Battle_touch::on_hand_layer(platform::TouchEvent& event) {
    auto card = owner_of(event.target(), B_d::hand_A[static_cast<std::size_t>(B_d::player())]);
    if (!card) return;
    platform::TouchEvent own = event;
    own.set_current_target(card.get());
    // The preview sees the touch before the drag code does, so a touch-down reaches both.
    // hand_touch and marigan_hand_touch get the original event and ask it for the card's touch
    // themselves.
    battle_.samune_touch(own);
    if (S_d::replay()) return;  // a replay's hand only opens previews
    if (B_d::now_phase() == 0 && !S_d::tumemasu())
        marigan_hand_touch(event, *card);
    else
        hand_touch(event, *card);
}

// Covers cells 0 to 2 of both sides, so an opposing unit opens its preview too, while the avatar
// in place 3 does not. Dragging a unit is handled by the unit's own listener.
void Battle_touch::on_field_layer(platform::TouchEvent& event) {
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < 3; ++c) {
            const auto& unit = B_d::field_A[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)];
            if (!unit) continue;
            for (platform::DisplayObject* o = event.target(); o; o = o->parent())
                if (o == unit.get()) {
                    platform::TouchEvent own = event;
                    own.set_current_target(unit.get());
                    battle_.samune_touch(own);
                    return;
                }
        }
}

// ---- drags from the actors ------------------------------------------------------------------------

int Battle_touch::rest_prompt() const {
    // The message for a drag with nothing under the finger. It is worked out afresh from the
    // stored actor each time the finger leaves a target, and has to agree with the one shown at
    // the touch-down.
    if (drag_place_ == 4) return jewel_kind_ == sapphire ? prompt::jewel_sapphire : prompt::jewel_any;
    if (drag_place_ < 3) return prompt::unit_action;
    if (awaken_) {
        // Whether the avatar may also attack is not stored, so it is read back from the mask: one
        // opposing place still allowed means attack or awaken, none means awaken only.
        const int O = 1 - drag_side_;
        for (int q = 0; q < 4; ++q)
            if (battle_.e_A.at(O, q)) return prompt::attack_or_awake;
        return prompt::awake_only;
    }
    return prompt::attack_target;
}

// Resets the drag alone. The mask and the highlights stay as they are, so a caller that wants them
// redrawn has to do it afterwards.
void Battle_touch::finish_drag() {
    B_d::action_flag(false);
    deselect();
    drag_side_ = drag_place_ = -1;
    jewel_tap_ = awaken_ = false;
}

// The touch-down stores the actor and narrows the mask to its drop targets, each move keeps
// battle_.select on the target under the finger, and the release logs from that selection, not
// from the finger's position.
void Battle_touch::action_touch(platform::TouchEvent& event, int S, int p) {
    const platform::Touch* t = event.get_touch(event.current_target());
    if (!t) return;
    if (S_d::exe() || !B_d::available(S) || B_d::end() || S_d::replay()) {
        // Input locked during a drag: the drag is over and leaves nothing behind.
        if (t->phase == TouchPhase::ended && (B_d::action_flag() || jewel_tap_)) finish_drag();
        return;
    }
    const std::size_t i = static_cast<std::size_t>(S);
    if (t->phase == TouchPhase::began) {
        if (B_d::action_flag() || jewel_tap_) return;  // a second finger
        // Both flags are read before the mask is cleared below. Slot 5 lets the avatar start a
        // drag even when slot 3 is off, that is, when it may awaken the Jewel but not attack.
        const bool W = battle_.e_A.at(S, 5), K = battle_.e_A.at(S, 3);
        if (!battle_.e_A.at(S, p) && !(p == 3 && W)) return;
        Value targets;
        if (p == 4) {
            // Answer 0 makes the touch a tap: the actor is stored but action_flag stays off, so
            // moves are ignored and only the release counts. Answer 1 goes on to a drag with the
            // given targets; other answers end here.
            const Play_answer r = battle_.jewel_check(S);
            if (r.check == 0) {
                jewel_tap_ = true;
                drag_side_ = S;
                drag_place_ = 4;
            }
            if (r.check != 1) return;
            targets = r.select_array;
            jewel_kind_ = B_d::gem()[i];
        }
        play_sound("action");
        B_d::action_flag(true);
        drag_side_ = S;
        drag_place_ = p;
        awaken_ = p == 3 && W;
        // Until here the mask says which actors may be touched; from here on it says where the
        // drag may be dropped. Leftover actor entries would count as targets in the move branch.
        battle_.e_A.clear();
        battle_.remove_selectable();
        battle_.action_selectable(p, targets, awaken_, p != 3 || K);
        if (battle_.tutorial) {
            // The script alone decides the drop targets; only they are lit.
            battle_.tutorial->restrict_action(battle_.e_A);
            battle_.remove_selectable();
            battle_.light(S, p, target_green, 0.5, 1);
            for (int s = 0; s < 2; ++s)
                for (int q = 0; q < 4; ++q)
                    if (battle_.e_A.at(s, q)) battle_.light(s, q, target_green, 0.3);
            // Awakening sits in mask slot 5 but is dropped on the Jewel, so the light goes to
            // place 4.
            if (battle_.e_A.at(S, 5)) battle_.light(S, 4, target_green, 0.3);
        }
        B_d::message_change(p == 4   ? rest_prompt()
                            : p < 3  ? prompt::unit_action
                            : awaken_ ? (K ? prompt::attack_or_awake : prompt::awake_only)
                                      : prompt::attack_target);
        // With no selection, a release that follows without any move is a cancel.
        battle_.select = {-1, -1};
        return;
    }
    // Drops events of a touch that never started a drag, and those of a second finger on another
    // actor while the first one is still dragging.
    if (drag_side_ != S || drag_place_ != p) return;
    if (t->phase == TouchPhase::moved && B_d::action_flag()) {
        bool hit = false;
        for (int s = 0; s < 2; ++s)
            for (int q = 0; q < 4; ++q) {
                if (!battle_.e_A.at(s, q) || !area_hit(s, q, t->global_x, t->global_y)) continue;
                hit = true;
                // A target already selected still counts as hit but is not selected again, so the
                // arrow and the message change once on entering it and not on every move.
                if (battle_.select[0] == s && battle_.select[1] == q) continue;
                selected(s, q);
                // Place 3 is tested first because an avatar has one wording on either side. For a
                // unit or avatar drag, a place on the mover's own side is a move and any other is
                // an attack.
                if (p == 4)
                    B_d::message_change(q == 3 ? prompt::target_player
                                        : jewel_kind_ == sapphire ? prompt::summon_here
                                                                  : prompt::target_unit);
                else
                    B_d::message_change(q == 3 ? prompt::attack_player
                                        : s == B_d::mover() ? prompt::move_here
                                                            : prompt::attack_unit);
            }
        // Slot 5 has no rectangle of its own: permission comes from slot 5, the position from
        // place 4. The selection {S, 4} is what the release later turns into an awakening.
        if (battle_.e_A.at(S, 5) && area_hit(S, 4, t->global_x, t->global_y)) {
            hit = true;
            if (battle_.select[0] != S || battle_.select[1] != 4) {
                selected(S, 4);
                B_d::message_change(prompt::awake_here);
            }
        }
        // Runs only when a target was selected before, so a finger wandering over empty board does
        // not resend the same message.
        if (!hit && battle_.select[0] != -1) {
            deselect();
            B_d::message_change(rest_prompt());
        }
        return;
    }
    if (t->phase != TouchPhase::ended) return;
    if (jewel_tap_) {
        // A tap never narrowed the mask, so slot 4 still tells whether the Jewel may be used at
        // the moment of release. Sliding off the Jewel before letting go drops the tap without a
        // sound or an entry.
        const bool on_jewel = battle_.e_A.at(S, 4) && area_hit(S, 4, t->global_x, t->global_y);
        finish_drag();
        if (!on_jewel) return;
        play_sound("decide");
        // The zero and the two -1 mark a use without a target; the dragged form below carries 3
        // and the target instead.
        battle_.write(Value::array({5, S, 0, -1, -1}));
        return;
    }
    if (!B_d::action_flag()) return;
    // Copied first, because finish_drag deselects and sets battle_.select back to {-1, -1}; read
    // afterwards, every drop would look like a cancel.
    const std::array<int, 2> pick = battle_.select;
    finish_drag();
    battle_.remove_selectable();
    B_d::message_change(prompt::your_turn);
    if (pick[0] == -1) {
        play_sound("cancel");
        // The touch-down replaced the mask with this actor's targets, so a cancelled drag has to
        // ask for the field's selectable actors again.
        battle_.field_selectable();
        return;
    }
    const int tside = pick[0], q = pick[1];
    Value entry;
    // Order matters: place 4 can only be an awakening, and a Jewel may aim at either side, so both
    // come before the test of the side. Unit 1 of side 0 dropped on its own cell 2 gives {3, 0, 1,
    // 0, 2}, on the opposing cell 2 {4, 0, 1, 1, 2}.
    if (q == 4) entry = Value::array({10, S, 3, S, 4});
    else if (p == 4) entry = Value::array({5, S, 3, tside, q});
    else if (tside == S) entry = Value::array({3, S, p, S, q});
    else entry = Value::array({4, S, p, 1 - S, q});
    play_sound("decide");
    battle_.write(entry);
}

// ---- turn-end button and decks --------------------------------------------------------------------

void Battle_touch::turn_end_touch(platform::TouchEvent& event) {
    const platform::Touch* t = event.get_touch(event.current_target());
    if (!t || S_d::replay() || B_d::end()) return;
    if (battle_.tutorial && !battle_.tutorial->turn_end_allowed()) return;
    if (!B_d::available(B_d::mover()) || B_d::already_turn_end()) return;
    if (B_d::turn_start_wait() && !S_d::tutorial()) return;
    if (t->phase != TouchPhase::ended) return;
    // In this mode the button leaves the battle and no turn end is logged.
    if (S_d::tumemasu()) {
        battle_.leave();
        return;
    }
    if (!turn_end_area_hit(t->global_x, t->global_y)) return;
    if (battle_.tutorial) battle_.tutorial->tutorial_move(true, 1);
    play_sound("switch");
    B_d::turn_end_switch();
    // Set before the check of S_d::exe, so that a second press is refused while the running action
    // still holds the entry back.
    B_d::already_turn_end(true);
    B_d::turn_selectable_end();
    if (S_d::exe()) return;  // logged when the running action's chain is done
    B_d::message_change(prompt::your_turn);
    // Locks the input before the entry is written: action_touch and hand plays refuse while this
    // is set.
    S_d::exe(true);
    battle_.write(Value::array({2, 0, 0, 0, 0}));
}

void Battle_touch::deck_check_touch(platform::TouchEvent& event) {
    const platform::Touch* t = event.get_touch(event.current_target(), TouchPhase::began);
    if (!t || !deck_area_hit(t->global_x, t->global_y)) return;
    // Answers at the touch-down, not the release. With the limit at 400, a touch at y 150 checks
    // the opponent's deck, one at 400 or 600 the local player's.
    B_d::deck_check(t->global_y < opponent_badge_below_y ? 1 - B_d::player() : B_d::player());
}

// ---- an effect's target pick -----------------------------------------------------------------------

void Battle_touch::open_effect_touch() {
    // Closes an earlier pick first; otherwise its listener id would be overwritten and that
    // listener could no longer be removed.
    close_effect_touch();
    auto highlights = layer("selectable");
    if (!highlights) return;
    // The field is switched off only once the highlight layer is known to exist. In the other
    // order a missing layer would leave the field dead with no pick open to restore it.
    if (auto field = layer("field")) field->touchable = false;
    std::weak_ptr<bool> alive = alive_;
    effect_listener_ = highlights->add_touch_listener([this, alive](platform::TouchEvent& e) {
        if (auto a = alive.lock(); a && *a) effect_touch(e);
    });
}

void Battle_touch::close_effect_touch() {
    // Id 0 means no pick is open, so extra calls, such as the one in the destructor, change
    // nothing and do not make the field touchable by accident.
    if (effect_listener_ == 0) return;
    if (auto highlights = layer("selectable")) highlights->remove_listener(effect_listener_);
    effect_listener_ = 0;
    if (auto field = layer("field")) field->touchable = true;
}

void Battle_touch::effect_touch(platform::TouchEvent& event) {
    const platform::Touch* t = event.get_touch(event.current_target());
    if (!t || !B_d::effect_exe()) return;
    // The touch-down selects as well, unlike in action_touch, so a single tap on a target is
    // enough.
    if (t->phase == TouchPhase::began || t->phase == TouchPhase::moved) {
        bool hit = false;
        if (battle_.e_A.free) {
            for (int c = 0; c < 3; ++c) {
                if (!line_area_hit(c, t->global_x, t->global_y)) continue;
                hit = true;
                // The selection always names side 0's cell, whichever side is local. For local
                // side 1, screen column 0 is lane 2 and is stored as {0, 2}.
                const int lane = lane_of_column(c);
                if (battle_.select[0] != 0 || battle_.select[1] != lane) selected(0, lane, true);
            }
        } else {
            for (int s = 0; s < 2; ++s)
                for (int q = 0; q < 4; ++q) {
                    if (!battle_.e_A.at(s, q) || !area_hit(s, q, t->global_x, t->global_y)) continue;
                    hit = true;
                    if (battle_.select[0] != s || battle_.select[1] != q) selected(s, q);
                }
        }
        if (!hit && battle_.select[0] != -1) deselect();
        return;
    }
    // A release with nothing selected leaves the pick open for another try. After the time is up a
    // release logs nothing, even on a valid target.
    if (t->phase != TouchPhase::ended || B_d::time_up() || battle_.select[0] == -1) return;
    const std::array<int, 2> pick = battle_.select;
    B_d::remove_arrow();
    battle_.remove_selectable();
    B_d::message_change(prompt::your_turn);
    // Closed before the write: if the write led to another pick being opened, closing afterwards
    // would shut that one.
    close_effect_touch();
    play_sound("decide");
    battle_.write(Value::array({6, 0, 0, pick[0], pick[1]}));
}

// ---- a card choice ---------------------------------------------------------------------------------

void Battle_touch::open_choice_touch() {
    choice_open_ = true;
    std::weak_ptr<bool> alive = alive_;
    for (const auto& view : B_d::choice_card_A()) {
        if (!view) continue;
        // The listener keeps the number and not the view, so it does not hold the card alive in a
        // reference to itself.
        const int number = view->card_number;
        view->touchable = true;
        view->add_touch_listener([this, alive, number](platform::TouchEvent& e) {
            if (auto a = alive.lock(); a && *a) choice_touch(e, number);
        });
    }
}

void Battle_touch::choice_touch(platform::TouchEvent& event, int card_number) {
    if (!event.get_touch(event.current_target(), TouchPhase::began)) return;
    // Once a choice is logged (by a touch or the time-out) the offer answers nothing.
    if (!choice_open_ || !B_d::effect_exe()) return;
    // Cleared before the write, so a touch on another offered card in the meantime cannot log a
    // second choice.
    choice_open_ = false;
    for (const auto& view : B_d::choice_card_A())
        if (view) view->remove_touch_listeners();
    // Shares entry kind 6 with the target pick, with the card's number where that one has the
    // place: card 12 gives {6, 0, 0, 0, 12}.
    battle_.write(Value::array({6, 0, 0, 0, card_number}));
}

// ---- selection and rectangles ---------------------------------------------------------------------

void Battle_touch::selected(int side, int place, bool lane) {
    // The lane is named by side 0's cell, and side 1's cells run the other way. Lane 0 therefore
    // points at cell 2 of side 1 for player 0, and at cell 0 of side 0 for player 1.
    if (lane) {
        battle_.select = {0, place};
        if (B_d::player() == 0) B_d::add_arrow(1, 2 - place);
        else B_d::add_arrow(0, place);
        return;
    }
    battle_.select = {side, place};
    B_d::add_arrow(side, place);
}

void Battle_touch::deselect() {
    battle_.select = {-1, -1};
    // The selection is cleared in any case; the arrow is only removed while there is a total
    // sprite.
    if (B_d::total_sprite()) B_d::remove_arrow();
}

bool Battle_touch::area_hit(int side, int place, double x, double y) {
    // Place 4, the Jewel, is the last with a rectangle. Mask slot 5 answers false here, which is
    // why callers ask for 4 when they test an awakening.
    if (side < 0 || side > 1 || place < 0 || place > 4) return false;
    return inside(B_d::area_place_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(place)], whole(x), whole(y));
}

bool Battle_touch::line_area_hit(int column, double x, double y) {
    if (column < 0 || column > 2) return false;
    const auto& r = B_d::line_place_A[static_cast<std::size_t>(column)];
    const int px = whole(x), py = whole(y);
    const int half_w = layout::cell_half, half_h = 120;
    // The touched area is the stored rectangle moved left by half a cell and up by 120. With a
    // stored top of 400 and a height of 240 it runs from y 280 to 520, both included.
    return px >= r[0] - half_w && px <= r[0] + r[2] - half_w && py >= r[1] - half_h && py <= r[1] + r[3] - half_h;
}

bool Battle_touch::turn_end_area_hit(double x, double y) {
    const auto& r = layout::turn_end_touch;
    return inside({r.left, r.top, r.width, r.height}, whole(x), whole(y));
}

bool Battle_touch::deck_area_hit(double x, double y) {
    const int px = whole(x), py = whole(y), reach = layout::deck_touch_reach;
    for (const auto& d : B_d::deck_place_A) {
        const int cx = static_cast<int>(d[0]), cy = static_cast<int>(d[1]);
        // A square around each deck's centre, edges included. It tells only that a deck was hit;
        // deck_check_touch tells which one from the height of the touch.
        if (px >= cx - reach && px <= cx + reach && py >= cy - reach && py <= cy + reach) return true;
    }
    return false;
}

// Its own inverse, since 2 - (2 - c) is c, so the same rule turns a lane back into a column.
int Battle_touch::lane_of_column(int column) { return B_d::player() == 0 ? column : 2 - column; }

// ---- mulligan ----------------------------------------------------------------------------------------

void Battle_touch::marigan_hand_touch(platform::TouchEvent& event, Card& card) {
    // Asks for the card's own touch, because the event still has the hand layer as its current
    // target.
    const platform::Touch* t = event.get_touch(&card);
    if (!t || S_d::exe()) return;
    if (t->phase == TouchPhase::began) {
        if (B_d::pick() != 0) return;
        play_sound("card");
        B_d::pick(card.total_card_number);
        B_d::pick_player(card.player);
        battle_.ability->make_hand(card.player);
        // Lifting comes last: it drops the card's running tweens and starts its own, so whatever
        // make_hand set going for the held card gives way.
        lift(card, t->global_x, t->global_y);
        return;
    }
    if (B_d::pick() != card.total_card_number) return;
    if (t->phase == TouchPhase::moved) {
        drag_card(card, *t);
        // Over the board the card would be exchanged: "exchange this card" (none in the tutorial).
        constexpr int exchange_prompt = 3, exchange_this = 23;
        if (S_d::tutorial()) return;
        // The current message doubles as the state, so the message and the card's effect change
        // once per crossing of the line and not on every move.
        if (card.y <= hand_zone_y && B_d::now_message == exchange_prompt) {
            B_d::message_change(exchange_this);
            card.start_use();
        } else if (card.y > hand_zone_y && B_d::now_message == exchange_this) {
            B_d::message_change(exchange_prompt);
            card.end();
        }
        return;
    }
    if (t->phase != TouchPhase::ended) return;
    if (!S_d::tutorial()) B_d::message_change(3);
    const int id = card.total_card_number;
    const bool over_board = card.y < hand_zone_y;
    const bool marked = std::find(marigan_marked_.begin(), marigan_marked_.end(), id) != marigan_marked_.end();
    // Over the board outside the tutorial the card is marked to go back (a second drag unmarks it);
    // the exchange itself happens when the hand is decided.
    if (over_board && !S_d::tutorial()) {
        // The unmarking is tested before the limit, so it works with the marks used up. With
        // marigan_rest at 2 and two cards marked, a third card dragged over the board is left
        // unmarked.
        if (marked) {
            marigan_marked_.erase(std::find(marigan_marked_.begin(), marigan_marked_.end(), id));
            card.alpha = 1;
        } else if (static_cast<int>(marigan_marked_.size()) < B_d::marigan_rest()) {
            marigan_marked_.push_back(id);
            card.alpha = 0.5;
        }
    }
    // Needs B_d::pick still set, because hand_replace finds the card by it; the pick is therefore
    // cleared only afterwards.
    if (!over_board) reorder_at_drop(card);
    B_d::pick(0);
    B_d::pick_player(-1);
    battle_.ability->make_hand(card.player);
}

void Battle_touch::marigan_end_touch(platform::TouchEvent& event) {
    const platform::Touch* t = event.get_touch(event.current_target(), TouchPhase::ended);
    if (!t || !turn_end_area_hit(t->global_x, t->global_y) || B_d::already_turn_end()) return;
    if (B_d::hand_A[static_cast<std::size_t>(B_d::player())].empty()) return;  // not dealt yet
    // While a tutorial runs, the button decides the mulligan only once the script has armed it.
    if (battle_.tutorial && !battle_.tutorial->confirm_armed()) return;
    play_sound("switch");
    B_d::turn_end_switch();
    B_d::already_turn_end(true);
    B_d::turn_selectable_end();
    if (S_d::exe()) return;
    // The marks are moved to a copy and cleared first, so marigan_marked() is already empty while
    // marigan_decide runs.
    const std::vector<int> back = marigan_marked_;
    marigan_marked_.clear();
    battle_.marigan_decide(back);
}

}  // namespace kolvex
