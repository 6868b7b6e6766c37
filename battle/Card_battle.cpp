// What the card view reads of the running battle: the facts of its hand-cost rules, whether a board
// shows it, and the lists its related cards come from. Kept in one file so the card's drawing does not depend on B_d.
#include "battle/B_d.h"
#include "battle/Field_sprite.h"
#include "battle/Flow_motion.h"
#include "battle/Hand_facts.h"
#include "battle/Table_facts.h"
#include "core/S_d.h"
#include "utls/Card.h"

namespace kolvex {

int Card::local_side() { return B_d::player(); }

std::vector<int> Card::destroyed_ids() {
    std::vector<int> out;
    for (const Destroyed_entry& d : B_d::destroyed_monster()) out.push_back(d.card_number);
    return out;
}

std::vector<int> Card::used_ids() { return B_d::used_card(); }

bool Card::board_shown() { return !Flow_motion::still(); }

card_rules::HandContext Card::hand_context() const {
    card_rules::HandContext ctx;
    read_hand_facts(player == 1 ? 1 : 0, ctx);
    return ctx;
}

void read_hand_facts(int side, card_rules::HandContext& ctx, const card_rules::HandContext* read_before) {
    const auto& field = B_d::field_A;
    ctx.owner = side;
    ctx.units_on_board = 0;
    ctx.own_occupied_cells = 0;
    for (int s = 0; s < 2; ++s) {
        for (int c = 0; c < 3; ++c) {
            if (!field[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)]) continue;
            ++ctx.units_on_board;
            if (s == side) ++ctx.own_occupied_cells;
        }
    }
    ctx.own_hand_size = static_cast<int>(B_d::hand_A[static_cast<std::size_t>(side)].size());
    ctx.owners_turn = B_d::now_turn() % 2 == side;
    ctx.used_card_this_turn = static_cast<int>(B_d::used_card_this_turn().size());
    ctx.own_avatar_life = 0;
    if (const auto& avatar = field[static_cast<std::size_t>(side)][3])
        ctx.own_avatar_life = avatar->health - avatar->damage;
    if (read_before) {
        ctx.destroyed = read_before->destroyed;
        return;
    }
    const std::vector<Destroyed_entry>& destroyed = B_d::destroyed_monster();
    ctx.destroyed.clear();
    ctx.destroyed.reserve(destroyed.size());
    const std::vector<Table_facts::Card>& rows = Table_facts::cards();
    for (const Destroyed_entry& d : destroyed) {
        const bool known = d.card_number >= 0 && static_cast<std::size_t>(d.card_number) < rows.size();
        ctx.destroyed.push_back(
            {d.card_number, d.side, d.doll, known ? rows[static_cast<std::size_t>(d.card_number)].printed_health : 0});
    }
}

}  // namespace kolvex
