// The state rules of B_d that need no display: the battle-start values, the place tables and
// radian_A, mana payment and growth, the angle rule and the instance-id renumbering.
#include "battle/B_d.h"
#include "battle/Rules_names.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "battle/Board_layout.h"

namespace kolvex {

namespace {
constexpr double pi = board_layout::pi;
constexpr double two_pi = 2 * board_layout::pi;
constexpr int mana_slot_count = board_layout::mana_slots;

// Into (-pi, pi].
double normalised(double angle) {
    while (angle > pi) angle -= two_pi;
    while (angle <= -pi) angle += two_pi;
    return angle;
}
}  // namespace

void B_d::battle_reset() {
    player_life({base_life(), base_life()});
    mana_now({0, 0});
    mana_max({0, 0});
    static_mana({0, 1});
    extra_mana({0, 0});
    soul_now({0, 0});
    rate({0, 0});
    deck({});
    first_hand({4, 4});
    marigan_enable({3, 3});
    hand_limit({hand_limit_default(), hand_limit_default()});
    gem_available({true, true});
    gem_level({0, 0});
    gem_used_time({0, 0});
    gem_use_max({1, 1});
    add_turn({0, 0});
    spell_power({0, 0});
    surrender({false, false});
    player_lose({false, false});
    time_use({0, 0});
    device({"none", "none"});
    field_type({});
    now_turn(0);
    rest_time(1000);
    rest_time_change(false);
    time_up(false);
    no_draw(true);
    phase(Value::array());
    now_phase(0);
    total_card_number(1);
    total_field_number(1);
    taiki(false);
    end(false);
    finish_type("normal");
    already_turn_end(false);
    turn_start_wait(false);
    turn_end_flag(false);
    turn_end_discard_board(false);
    end_button_type(0);
    discard_extend(false);
    surrender_enable(false);
    marigan_cards({});
    wait_marigan_ok(false);
    stock(Value::array());
    next_function(nullptr);
    next_function_2(nullptr);
    effect_exe(false);
    selecting_exe(false);
    selecting(false);
    same_time_effect(false);
    damage_time(0);
    damage_quick(false);
    buff_quick(false);
    need_wait(false);
    wait_check(false);
    destroyed_monster({});
    set_destroying(-1);
    monster_from_deck({});
    monster_from_hand({});
    deck_bounce_A({});
    used_card_this_turn({});
    used_card({});
    choice_A({});
    choice_card_A({});
    add_skill({});
    pick(0);
    pick_player(-1);
    action_flag(false);
    emotion(true);
    emotion_time(0);
    net_disconnect(false);
    net_disconnect_enemy(false);
    net_disconnect_count(0);
    wait_reconnect(false);
    network_catch(Value::array());
    replay_auto(false);
    replay_marigan(0);
    replay_end(false);
}

void B_d::make_places() {
    using namespace board_layout;
    // Screen position of side S: 0 bottom when S is the local side.
    const auto screen = [](int side) { return side == player() ? 0 : 1; };
    for (int side = 0; side < 2; ++side) {
        const int at = screen(side);
        for (int p = 0; p < 5; ++p) {
            const auto& f = field_place_moto[at][p];
            field_card_place_A[side][p] = Place(f.x, f.y, f.rotation);
            const auto& a = area_place_moto[at][p];
            area_place_A[side][p] = {a.left, a.top, a.width, a.height};
        }
        hand_place_A[side] = {hand_place_moto[at].x, hand_place_moto[at].y};
        deck_place_A[side] = {deck_place_moto[at].x, deck_place_moto[at].y};
        gem_place_A[side] = {gem_place_moto[at].x, gem_place_moto[at].y};
    }
    line_place_A = line_place;
    turn_end_place_A = {turn_end_place.x, turn_end_place.y};

    for (int s1 = 0; s1 < 2; ++s1)
        for (int p1 = 0; p1 < 4; ++p1)
            for (int s2 = 0; s2 < 2; ++s2)
                for (int p2 = 0; p2 < 4; ++p2) {
                    const Place& a = field_card_place_A[s1][p1];
                    const Place& b = field_card_place_A[s2][p2];
                    const double dx = b.x - a.x;
                    const double dy = a.y - b.y;
                    if (dx == 0 && dy == 0) {
                        radian_A[s1][p1][s2][p2] = {0, 0};
                        continue;
                    }
                    radian_A[s1][p1][s2][p2] = {std::atan2(dx, dy),
                                                std::trunc(std::sqrt(dx * dx + dy * dy))};
                }
}

bool B_d::available(int P) { return mover() == player() && P == player(); }

int B_d::check_mana(int P) { return mana_now()[P] + static_mana()[P]; }

void B_d::use_mana(int P, int n) {
    auto& now = mana_now()[P];
    auto& fixed = static_mana()[P];
    if (now >= n) {
        now -= n;
        return;
    }
    // Never below 0, even if a caller overpays: the slots cannot show a debt.
    fixed = std::max(0, fixed - (n - now));
    now = 0;
}

void B_d::grow_mana(int P, bool no_growth) {
    auto& capacity = mana_max()[P];
    auto& fixed = static_mana()[P];
    if (capacity < natural_mana_cap + extra_mana()[P] && capacity <= mana_slot_count - 1 && !no_growth)
        ++capacity;
    if (capacity + fixed > mana_slot_count) fixed = std::max(0, mana_slot_count - capacity);
    mana_now()[P] = capacity;
}

double B_d::adjest_radian(double angle, double& rotation, double preset) {
    if (preset != 100) rotation = preset;
    rotation = normalised(rotation);
    angle = normalised(angle);
    if (angle < rotation - pi)
        angle += two_pi;
    else if (angle > rotation + pi)
        angle -= two_pi;
    return angle;
}

std::array<std::vector<int>, 2> B_d::renumber_opening_hands(
    const std::array<std::vector<int>, 2>& card_numbers) {
    std::array<std::vector<int>, 2> ids;
    int next = 1;
    for (int side = 0; side < 2; ++side) {
        const auto& hand = card_numbers[side];
        std::vector<std::size_t> order(hand.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return hand[a] < hand[b]; });
        ids[side].assign(hand.size(), 0);
        for (std::size_t slot : order) ids[side][slot] = next++;
    }
    total_card_number(next);
    return ids;
}

}  // namespace kolvex
