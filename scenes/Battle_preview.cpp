// Battle: the enlarged card preview. Holding a finger still on a hand card or a unit for 0.4 s, or
// tapping the used-card pile, shows that card large with its current values; a touch on the
// preview closes it. The same touches drive the hand and field input, so a drag never opens one.
#include <memory>

#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Monster_sprite.h"
#include "platform/clock/Juggler.h"
#include "platform/display/TouchEvent.h"
#include "scenes/Battle.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

constexpr double hold_seconds = 0.4;
constexpr double drag_squared = 100;  // 10 px
constexpr double preview_left = 94, preview_top = 195, stage_width = 480;

enum class Source { none, pile, hand, unit };

// What the touched view is on the battle screen.
Source source_of(const platform::DisplayObject* view) {
    for (const auto& c : B_d::used_A)
        if (c.get() == view) return Source::pile;
    for (const auto& hand : B_d::hand_A)
        for (const auto& c : hand)
            if (c.get() == view) return Source::hand;
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p < 3; ++p)
            if (B_d::monster(s, p) && B_d::monster(s, p) == view) return Source::unit;
    return Source::none;
}

std::shared_ptr<platform::DisplayObject> shared_of(const platform::DisplayObject* view) {
    for (const auto& c : B_d::used_A)
        if (c.get() == view) return c;
    for (const auto& hand : B_d::hand_A)
        for (const auto& c : hand)
            if (c.get() == view) return c;
    for (const auto& side : B_d::field_A)
        for (std::size_t p = 0; p < 3; ++p)
            if (side[p].get() == view) return side[p];
    return nullptr;
}

// A hand card's digit colour: a cheaper cost and a higher attack or health are green, the other
// way blue, the printed value white.
const char* shown_colour(int value, int printed, bool cheaper_is_green) {
    if (value == printed) return "white";
    const bool above = value > printed;
    return cheaper_is_green == above ? "blue" : "green";
}

Value card_state(const Card& c) {
    Value skills = Value::array();
    for (const int s : c.skill) skills.push_back(s);
    return Value::array({Value::array({c.cost, shown_colour(c.cost, c.cost_default, true)}), skills, c.doll,
                         Value::array({c.attack, shown_colour(c.attack, c.attack_default, false)}),
                         Value::array({c.health, shown_colour(c.health, c.health_default, false)})});
}

Value unit_state(const Monster_sprite& m) {
    Value skills = Value::array();
    for (const int s : m.skill) skills.push_back(s);
    const Value& row = Board_env::card_row(m.card_number);
    const int cost = row.is_array() && row.size() > card_column::cost && row[card_column::cost].is_number_integer()
                         ? row[card_column::cost].get<int>()
                         : 0;
    return Value::array({Value::array({cost, "white"}), skills, m.doll,
                         Value::array({m.attack, unit_rules::attack_colour(m)}),
                         Value::array({m.life(), unit_rules::life_colour(m)})});
}

}  // namespace

void Battle::samune_touch(platform::TouchEvent& event) {
    platform::DisplayObject* view = event.current_target();
    const platform::Touch* touch = view ? event.get_touch(view) : nullptr;
    if (!touch) return;
    if (touch->phase == platform::TouchPhase::began) {
        before_x = touch->global_x;
        before_y = touch->global_y;
        cancel_samune_hold();
        const Source from = source_of(view);
        if (from == Source::none) return;
        const auto shared = shared_of(view);
        if (from == Source::pile) {
            samune_appear(shared);
            return;
        }
        std::weak_ptr<bool> alive = alive_;
        std::weak_ptr<platform::DisplayObject> held = shared;
        Board_env::clock().delayed_call(&samune_hold_, hold_seconds, [this, alive, held] {
            const auto a = alive.lock();
            const auto v = held.lock();
            // A card that left its hand or a unit that left the board meanwhile opens nothing.
            if (a && *a && v && source_of(v.get()) != Source::none) samune_appear(v);
        });
        return;
    }
    if (touch->phase == platform::TouchPhase::moved) {
        const double dx = touch->global_x - before_x, dy = touch->global_y - before_y;
        if (dx * dx + dy * dy >= drag_squared) cancel_samune_hold();
        return;
    }
    if (touch->phase == platform::TouchPhase::ended) cancel_samune_hold();
}

void Battle::cancel_samune_hold() { Board_env::clock().remove_delayed_calls(&samune_hold_); }

void Battle::samune_appear(const std::shared_ptr<platform::DisplayObject>& view) {
    const Source from = source_of(view.get());
    if (from == Source::none) return;
    if (SoundManagerS* sound = Toolkit::sound()) sound->playSound("samune");
    erace_samune();
    int owner = 0;
    bool related = true;
    if (from == Source::unit) {
        const auto& m = static_cast<const Monster_sprite&>(*view);
        samune_number = m.card_number;
        samune_state = unit_state(m);
        owner = m.player;
    } else {
        const auto& c = static_cast<const Card&>(*view);
        samune_number = c.card_number;
        samune_state = card_state(c);
        if (from == Source::pile) {
            // The pile's newest card comes off the pile; the one under it shows.
            related = false;
            B_d::samune_erace();
        }
    }
    // The large view is a picture of the board; a rules-only battle keeps the values alone.
    if (!B_d::total_sprite()) return;
    auto big = std::make_shared<Card>(samune_number, 2, false, owner, samune_state, related);
    // Spread across the board between equal margins, its top at preview_top.
    if (big->width() > 0) big->set_scale((stage_width - 2 * preview_left) / big->width());
    big->set_position(stage_width / 2, preview_top + big->height() / 2);
    std::weak_ptr<bool> alive = alive_;
    big->add_touch_listener([this, alive, raw = big.get()](platform::TouchEvent& e) {
        const auto a = alive.lock();
        if (a && *a && e.get_touch(raw, platform::TouchPhase::began)) erace_samune();
    });
    B_d::total_sprite()->add_child(big);
    samune.push_back(big);
}

void Battle::erace_samune() {
    for (const auto& view : samune) {
        view->erace();
        view->remove_touch_listeners();
        view->remove_from_parent(true);
    }
    samune.clear();
    samune_number = -1;
    samune_state = Value();
}

}  // namespace kolvex
