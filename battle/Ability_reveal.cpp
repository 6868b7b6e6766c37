// The deck-top reveals of abilities: a compare for an extra turn, a mana reveal, and the two
// reveals that summon a cheap monster or send the card to a hand. Every rule change is made when
// the step starts or before the chain goes on, so both devices agree whatever the animations.
#include <algorithm>

#include "battle/Ability.h"
#include "battle/Rules_names.h"
#include "battle/B_d.h"
#include "battle/Flow_motion.h"
#include "battle/Board_env.h"
#include "battle/Effect.h"
#include "battle/Flow_rows.h"
#include "battle/battle_log.h"
#include "utls/Card.h"

namespace kolvex {

namespace {
constexpr double clip_at = 1.0;
constexpr double summon_at = 1.5;
constexpr double reveal_end = 2.31;
constexpr double hand_layout_at = 1.8;
constexpr double hand_end = 2.0;
constexpr int cheap_cost = 2;
constexpr std::size_t colour_column = 1;
constexpr double reveal_slide = 70;
constexpr double reveal_seconds = 0.8;
constexpr double grow_at = 0.3;
constexpr double deck_scale = 0.4;
constexpr double revealed_scale = 0.8;
constexpr double back_at = 1.5;
constexpr double turn_down_seconds = 0.3;

// A card of side P's deck shown face up to both players: it leaves the deck picture sideways
// towards the middle of the screen, turning over and growing.
std::shared_ptr<Card> reveal_view(int card_number, int P) {
    auto card = std::make_shared<Card>(card_number, 1, true, P);
    const auto& deck = B_d::deck_place_A[P];
    card->x = deck[0];
    card->y = deck[1];
    card->set_scale(deck_scale);
    card->touchable = false;
    Flow_motion::put_on(card, "hand");
    const double inward = card->x < 240 ? reveal_slide : -reveal_slide;
    Motion(card, reveal_seconds, "easeOut").x(card->x + inward).skew(0);
    Motion(card, reveal_seconds - grow_at, "easeOut").delay(grow_at).scale(revealed_scale);
    return card;
}

// A revealed card that stays on its deck: from 1.5 s on it slides back face down, and it is
// removed when the reveal ends.
void reveal_and_return(int card_number, int P) {
    std::shared_ptr<Card> card = reveal_view(card_number, P);
    const auto& deck = B_d::deck_place_A[P];
    Motion(card, reveal_seconds, "easeOut")
        .delay(back_at)
        .to(deck[0], deck[1])
        .scale(deck_scale)
        .skew(Flow_motion::half_turn());
    Flow_motion::dispose_after(card, reveal_end);
}

int top_cost(int side) {
    const auto& deck = B_d::deck()[side];
    return deck.empty() ? 0 : Flow_rows::card_int(deck.front(), 3);
}

std::vector<int> empty_cells(int side) {
    std::vector<int> out;
    for (int c = 0; c < 3; ++c)
        if (!B_d::field_A[side][c]) out.push_back(c);
    return out;
}

void clip_on(Effect* effect, const char* name, int side, int place) {
    if (!effect) return;
    const Place at = B_d::field_card_place_A[side][place];
    effect->make(name, at.x, at.y);
}
}  // namespace

void Ability::open_top(int P, int n) {
    if (P < 0 || P > 1) {
        next_play();
        return;
    }
    // With a deck empty there is nothing to compare: the reveal does nothing.
    if (B_d::deck()[0].empty() || B_d::deck()[1].empty()) {
        next_play();
        return;
    }
    reveal_and_return(B_d::deck()[0].front(), 0);
    reveal_and_return(B_d::deck()[1].front(), 1);
    if (n == 0 && top_cost(P) > top_cost(1 - P)) {
        ++B_d::add_turn()[P];
        wait(clip_at, [this, P] { clip_on(effect.get(), "buff", P, 3); });
    }
    wait(reveal_end, [this] {
        B_d::deck_rest_change();
        next_play();
    });
}

void Ability::open_top_mine(int P) {
    if (P < 0 || P > 1 || B_d::deck()[P].empty()) {
        next_play();
        return;
    }
    reveal_and_return(B_d::deck()[P].front(), P);
    if (Flow_rows::card_text(B_d::deck()[P].front(), colour_column) == "green") {
        ++B_d::mana_max()[P];
        ++B_d::extra_mana()[P];
    } else {
        ++B_d::static_mana()[P];
    }
    B_d::mana_max()[P] = std::min(B_d::mana_max()[P], mana_cap);
    if (B_d::mana_max()[P] + B_d::static_mana()[P] > mana_cap) B_d::static_mana()[P] = mana_cap - B_d::mana_max()[P];
    B_d::change_mana();
    shuffle(P);
    wait(clip_at, [this, P] { clip_on(effect.get(), "buff", P, 3); });
    wait(reveal_end, [this] {
        B_d::deck_rest_change();
        next_play();
    });
}

namespace {
// What open_top_enemy and open_top_arakune do with the revealed card: summon it on a random empty
// cell of P, or put it into `hand_side`'s hand.
struct Reveal_outcome {
    int card = 0;
    bool summon = false;
    int hand_side = 0;
    std::shared_ptr<Card> view;  // the revealed card on screen
};
}  // namespace

static void finish_reveal(Ability& a, const Reveal_outcome& r, int c, int P) {
    if (r.summon) {
        a.wait(clip_at, [&a, c, P] { clip_on(a.effect.get(), "buff", P, c); });
        a.wait(summon_at, [&a, r, P] {
            a.use_card_open(r.view);
            const std::vector<int> cells = empty_cells(P);
            if (cells.empty()) {
                battle_log("revealed monster finds no empty cell; it is lost");
                a.push_front(Value::array({-1, B_d::mover(), false, Value(), 0}));
                a.next_play();
                return;
            }
            const int cell = cells[static_cast<std::size_t>(a.next_int(static_cast<int>(cells.size())))];
            a.summon_array.push_back(Value::array({r.card, P, cell, false}));
            a.summon_monster();
        });
        return;
    }
    // The revealed card itself joins the hand; the player who does not own it sees it turn over.
    const std::shared_ptr<Card>& card = r.view;
    card->total_card_number = B_d::next_card_id();
    card->touchable = true;
    B_d::hand_A[r.hand_side].push_back(card);
    if (r.hand_side != B_d::player() && !Board_env::replay())
        Motion(card, turn_down_seconds).delay(back_at).skew(Flow_motion::half_turn());
    a.wait(clip_at, [&a, c, P] { clip_on(a.effect.get(), "debuff", P, c); });
    const int hand_side = r.hand_side;
    a.wait(hand_layout_at, [&a, hand_side] { a.make_hand(hand_side); });
    a.wait(hand_end, [&a] {
        const int mover = B_d::mover();
        a.push_front(Value::array({-1, mover, false, Value::array({mover, 0, 0, -1}), 0}));
        a.next_play();
    });
}

void Ability::open_top_enemy(int c, int P) {
    if (P < 0 || P > 1 || c < 0 || c > 2 || B_d::deck()[1 - P].empty()) {
        next_play();
        return;
    }
    auto& deck = B_d::deck()[1 - P];
    const int card = deck.front();
    deck.erase(deck.begin());
    B_d::deck_rest_change();
    const bool summon = Flow_rows::is_monster_card(card) && Flow_rows::card_int(card, 3) <= cheap_cost;
    finish_reveal(*this, {card, summon, 1 - P, reveal_view(card, 1 - P)}, c, P);
}

void Ability::open_top_arakune(int c, int P) {
    if (P < 0 || P > 1 || c < 0 || c > 2) {
        next_play();
        return;
    }
    auto& deck = B_d::deck()[P];
    const auto it = std::find_if(deck.begin(), deck.end(), [](int card) { return Flow_rows::is_monster_card(card); });
    if (it == deck.end()) {
        next_play();
        return;
    }
    const int card = *it;
    deck.erase(it);
    B_d::deck_rest_change();
    const bool summon = Flow_rows::card_int(card, 3) <= B_d::mana_max()[P];
    finish_reveal(*this, {card, summon, P, reveal_view(card, P)}, c, P);
}

}  // namespace kolvex
