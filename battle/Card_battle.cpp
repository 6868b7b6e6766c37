// What the card view reads of the running battle: the facts of its hand-cost rules, whether a board
// shows it, and the lists its related cards come from. Kept in one file so the card's drawing does not depend on B_d.
#include "battle/B_d.h"
#include "battle/Field_sprite.h"
#include "battle/Flow_motion.h"
#include "battle/Hand_facts.h"
#include "battle/Table_facts.h"
#include "core/S_d.h"
#include "utls/Big_number.h"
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

namespace {
// Small lists and names compared in place (a library compare is a call per pair).
bool same(const std::vector<int>& a, const std::vector<int>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}
bool same(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Whether the card's digit strips are drawn at all (Card::change_status draws them only then).
bool numbers_shown(const Card& card) {
    return card.cost_number && card.attack_number && card.health_number && Card::board_shown();
}
}  // namespace

bool Hand_redraw::unchanged(const Card& card) const {
    if (card_ != &card || !card.buff_A.empty()) return false;
    if (card.cost != cost_ || card.attack != attack_ || card.health != health_) return false;
    if (card.cost_default != cost_default_ || card.attack_default != attack_default_ ||
        card.health_default != health_default_ || !same(card.type, type_) || !same(card.cost_change, cost_change_) ||
        !same(card.skill, skill_))
        return false;
    if (numbers_shown(card) != shown_) return false;
    if (!shown_) return true;
    const Big_number* now[3] = {card.cost_number.get(), card.attack_number.get(), card.health_number.get()};
    for (std::size_t k = 0; k < 3; ++k)
        if (now[k]->before_number != numbers_[k].number || !same(now[k]->now_color, numbers_[k].colour)) return false;
    return true;
}

// Card::change_status sets each number with Big_number::set_number, which draws only a value or
// colour other than the one drawn: a number still holding what the last redraw left is what the
// same redraw leaves again.
void Hand_redraw::note(const Card& card) {
    card_ = nullptr;
    // Only a redraw that computed the card's values is kept (Card::change_status skips the others).
    if (card.make_type() != 1 || card.type == "skill" || !card.buff_A.empty()) return;
    if (card_rules::hand_card_reads_context(card_rules::HandCardView{card.type, card.cost_default, card.attack_default,
                                                                     card.health_default, card.buff_A,
                                                                     card.cost_change, card.skill}))
        return;
    card_ = &card;
    type_ = card.type;
    cost_default_ = card.cost_default;
    attack_default_ = card.attack_default;
    health_default_ = card.health_default;
    cost_change_ = card.cost_change;
    skill_ = card.skill;
    cost_ = card.cost;
    attack_ = card.attack;
    health_ = card.health;
    shown_ = numbers_shown(card);
    if (!shown_) return;
    const Big_number* now[3] = {card.cost_number.get(), card.attack_number.get(), card.health_number.get()};
    for (std::size_t k = 0; k < 3; ++k) {
        numbers_[k].number = now[k]->before_number;
        numbers_[k].colour = now[k]->now_color;
    }
}

}  // namespace kolvex
