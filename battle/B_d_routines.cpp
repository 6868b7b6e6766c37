// Stamps, the angle rule on a display object, hand lookups, the fight re-stacking, the reorder of
// the opponent's face-down hand and the used pile.
#include <algorithm>
#include <string>

#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Board_layout.h"
#include "battle/Board_plans.h"
#include "battle/Board_rules.h"
#include "battle/Emotion.h"
#include "battle/Emotion_button.h"
#include "battle/Field_sprite.h"
#include "platform/clock/Juggler.h"
#include "platform/display/ScreenRandom.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"

namespace kolvex {

namespace {
using namespace board_layout;

constexpr double stamp_scale = 0.8;

// Null when no board root exists, so callers test the result before they add anything to it.
std::shared_ptr<New_Sprite> layer(std::string_view name) {
    auto r = B_d::total_sprite();
    return r ? r->s_sprite(name) : nullptr;
}

platform::Juggler& clock() { return Board_env::clock(); }

// The bubbles are stored by side, 0-3 local and 4-7 enemy. Dropping the tweens also cancels a fade
// still waiting to run; its completion would otherwise call this function again later and take
// down a newer bubble of the same side.
void take_out_group(bool enemy) {
    const std::size_t first = enemy ? 4 : 0;
    for (std::size_t k = first; k < first + 4 && k < B_d::emotion_A.size(); ++k) {
        clock().remove_tweens(B_d::emotion_A[k].get());
        B_d::emotion_A[k]->remove_from_parent();
    }
}

// Where a card stands in a hand (restored onto another card of the same hand).
struct Spot {
    // Holds placement only. Alpha and layer order are not part of a spot, so callers that move
    // cards between spots restack them separately.
    double x, y, rotation, scale_x, scale_y;
};
Spot spot_of(const platform::DisplayObject& o) { return {o.x, o.y, o.rotation, o.scale_x, o.scale_y}; }
void put(platform::DisplayObject& o, const Spot& s) {
    o.x = s.x;
    o.y = s.y;
    o.rotation = s.rotation;
    o.scale_x = s.scale_x;
    o.scale_y = s.scale_y;
}
}  // namespace

void B_d::set_emotion() {
    auto stamps = layer("emotion");
    // Six buttons are needed because the code reaches up to index 5: 0 is the opener, 1-3 the
    // stamps, 4 and 5 the two faces of the mute switch.
    if (!stamps || emotion_button_A.size() < 6) return;
    for (int k = 1; k <= 3; ++k) {
        auto& button = emotion_button_A[static_cast<std::size_t>(k)];
        clock().remove_tweens(button.get());
        // Each stamp starts on the opener and slides left from x 475, to 395, 315 and 235 for k =
        // 1, 2, 3.
        button->set_position(emotion_opener.x, emotion_opener.y);
        button->alpha = 0;
        stamps->add_child(button);
        clock().tween(button.get(), 0.2, platform::Transitions::ease_out)
            .animate(button->x, emotion_button_x[static_cast<std::size_t>(k)])
            .animate(button->alpha, 1);
    }
    // Slot 4 shows while emotion() is true and slot 5 while it is false. This one moves upwards,
    // from y 795 to 731, so it does not join the row of stamps.
    auto& mute = emotion_button_A[emotion() ? 4 : 5];
    clock().remove_tweens(mute.get());
    mute->set_position(emotion_opener.x, emotion_opener.y);
    mute->alpha = 0;
    stamps->add_child(mute);
    clock().tween(mute.get(), 0.2, platform::Transitions::ease_out).animate(mute->y, emotion_mute_y).animate(mute->alpha, 1);
}

void B_d::use_emotion(int n, bool enemy) {
    if (n == board_rules::stamp_mute) {
        // The mute switch acts only on the sending device; a peer's 4 shows nothing.
        if (!enemy) emotion(!emotion());
        return;
    }
    if (n < 0 || n > 3 || emotion_A.size() < 8) return;
    // Must come before the new bubble is set up: it leaves one bubble per side and cancels the
    // earlier stamp's fade, which would otherwise end by removing this one.
    take_out_group(enemy);
    auto used = layer("used");
    if (!used) return;
    auto& bubble = emotion_A[static_cast<std::size_t>(board_rules::emotion_bubble(n, enemy))];
    const Xy at = enemy ? emotion_bubble_enemy : emotion_bubble_local;
    bubble->set_position(at.x, at.y);
    // Bubbles are reused and the previous fade left alpha at 0, so alpha and scale are reset
    // before the entrance below changes what it needs.
    bubble->alpha = 1;
    bubble->set_scale(stamp_scale);
    used->add_child(bubble);

    // Counted from now, not from the end of the entrance. An entrance of 0.2 s with pause 1.0 and
    // one of 0.4 s with pause 1.2 both leave the bubble fully shown for 0.8 s.
    double pause = 1.0;
    auto& c = clock();
    switch (n) {
        case 0:
            bubble->set_scale(0);
            c.tween(bubble.get(), 0.2, platform::Transitions::ease_out).animate(bubble->scale_x, stamp_scale).animate(bubble->scale_y, stamp_scale);
            break;
        case 1:
            bubble->alpha = 0;
            c.tween(bubble.get(), 0.4, platform::Transitions::ease_out).animate(bubble->alpha, 1);
            pause = 1.2;
            break;
        case 2:
            bubble->scale_y = 0.5;
            bubble->alpha = 0;
            c.tween(bubble.get(), 0.2, platform::Transitions::ease_out).animate(bubble->scale_y, stamp_scale).animate(bubble->alpha, 1);
            break;
        default:
            bubble->set_scale(0);
            c.tween(bubble.get(), 0.4, platform::Transitions::ease_out_back).animate(bubble->scale_x, stamp_scale).animate(bubble->scale_y, stamp_scale);
            pause = 1.2;
            break;
    }
    // The callback captures only the side and clears that whole group, so it holds no reference to
    // the bubble.
    c.tween(bubble.get(), 0.2).delay(pause).animate(bubble->alpha, 0).on_complete([enemy] { take_out_group(enemy); });
}

// Takes down the whole button row, opener included, then puts the opener back if asked; with
// keep_opener false no button stays on screen.
void B_d::erace_emotion(bool keep_opener) {
    for (auto& button : emotion_button_A) {
        clock().remove_tweens(button.get());
        button->remove_from_parent();
    }
    if (keep_opener && !emotion_button_A.empty())
        if (auto stamps = layer("emotion")) {
            auto& opener = emotion_button_A.front();
            opener->set_position(emotion_opener.x, emotion_opener.y);
            // The fade-in of emotion_start may have been cut off by the loop above, leaving the
            // opener half transparent.
            opener->alpha = 1;
            stamps->add_child(opener);
        }
}

void B_d::emotion_start() {
    auto stamps = layer("emotion");
    if (!stamps || emotion_button_A.empty()) return;
    auto& opener = emotion_button_A.front();
    opener->set_position(emotion_opener.x, emotion_opener.y);
    opener->alpha = 0;
    stamps->add_child(opener);
    clock().tween(opener.get(), 0.2).animate(opener->alpha, 1);
}

double B_d::adjest_radian(double angle, platform::DisplayObject& card, double preset) {
    return adjest_radian(angle, card.rotation, preset);
}

// Looks for one particular card by its total_card_number. Empty slots are skipped; a side outside
// 0-1 or an absent id gives -1, so check the result before using it as an index.
int B_d::detect_hand_card(int id, int P) {
    if (P < 0 || P > 1) return -1;
    const auto& hand = hand_A[static_cast<std::size_t>(P)];
    for (std::size_t slot = 0; slot < hand.size(); ++slot)
        if (hand[slot] && hand[slot]->total_card_number == id) return static_cast<int>(slot);
    return -1;
}

// Matches the kind of card instead, which a hand can hold more than once; the lowest matching slot
// wins.
int B_d::detect_hand_card_from_card_number(int n, int P) {
    if (P < 0 || P > 1) return -1;
    const auto& hand = hand_A[static_cast<std::size_t>(P)];
    for (std::size_t slot = 0; slot < hand.size(); ++slot)
        if (hand[slot] && hand[slot]->card_number == n) return static_cast<int>(slot);
    return -1;
}

// An empty slot is passed as 0 rather than left out, so that ids[s][slot] still lines up with
// hand_A[s][slot] when the results are written back.
void B_d::renumber_hand_cards() {
    std::array<std::vector<int>, 2> numbers;
    for (std::size_t s = 0; s < 2; ++s)
        for (const auto& card : hand_A[s]) numbers[s].push_back(card ? card->card_number : 0);
    const auto ids = renumber_opening_hands(numbers);
    for (std::size_t s = 0; s < 2; ++s)
        for (std::size_t slot = 0; slot < hand_A[s].size(); ++slot)
            if (hand_A[s][slot]) hand_A[s][slot]->total_card_number = ids[s][slot];
}

void B_d::change_chara_depth() {
    std::array<std::array<int, 4>, 2> marks{};
    // An empty place becomes -1, which depth_order never puts in its answer, so the loop below
    // meets only places that hold a unit.
    for (std::size_t s = 0; s < 2; ++s)
        for (std::size_t p = 0; p < 4; ++p) marks[s][p] = field_A[s][p] ? field_A[s][p]->addchild_number : -1;
    const auto order = board_plans::depth_order(marks);
    if (order.empty()) return;
    auto field = layer("field");
    for (const auto& [s, p] : order) {
        auto& unit = field_A[static_cast<std::size_t>(s)][static_cast<std::size_t>(p)];
        if (field) field->add_child(unit);  // re-adding puts it on top
        // Clearing the mark makes the request one-shot: with no mark above 0 left, the next call
        // returns before touching the layer.
        unit->addchild_number = 0;
    }
}

void B_d::enemy_hand_shuffle() {
    auto& hand = hand_A[static_cast<std::size_t>(1 - player())];
    const int n = static_cast<int>(hand.size());
    if (n <= 1) return;
    std::vector<Spot> spots;
    for (auto& card : hand) {
        // Spots are recorded by slot before the cards move and handed out by slot afterwards, so
        // the fan keeps its shape while the cards in it change. A tween left running would pull
        // its card off the new spot.
        spots.push_back(spot_of(*card));
        clock().remove_tweens(card.get());
    }
    // Screen-only: this order is the viewing device's own and is never sent.
    auto& random = platform::ScreenRandom::shared();
    // Rotation keeps the cyclic order, so the rounds add up to a single turn. With n = 4 and draws
    // 1, 3, 2, 0, 3 the sum is 9, and slot 0 ends up with the card that was in slot 1.
    for (int round = 0; round < 5; ++round) {
        const int r = random.next_int(n);
        std::rotate(hand.begin(), hand.begin() + r, hand.end());
    }
    auto cards_layer = layer("hand");
    // Added from the last slot to the first, so slot 0 ends on top of the fan.
    for (int slot = n - 1; slot >= 0; --slot) {
        auto& card = hand[static_cast<std::size_t>(slot)];
        put(*card, spots[static_cast<std::size_t>(slot)]);
        if (cards_layer) cards_layer->add_child(card);
    }
}

void B_d::enemy_hand_change(int slot, int id) {
    auto& hand = hand_A[static_cast<std::size_t>(1 - player())];
    const int n = static_cast<int>(hand.size());
    if (n <= 1 || slot < 0 || slot >= n) return;
    // Stays 0 when no card has the id, so the card in slot 0 then takes part in the exchange.
    int k = 0;
    for (int i = 0; i < n; ++i)
        if (hand[static_cast<std::size_t>(i)]->total_card_number == id) {
            k = i;
            break;
        }
    if (k == slot) return;
    auto& lifted = hand[static_cast<std::size_t>(slot)];
    auto& played = hand[static_cast<std::size_t>(k)];
    clock().remove_tweens(lifted.get());
    clock().remove_tweens(played.get());
    // Both spots are copied before either card is written, or the second card would read the first
    // one's new place. With slot 3 and the id found in slot 1, those two cards trade places on
    // screen, while the order inside hand_A stays as it was.
    const Spot a = spot_of(*lifted), b = spot_of(*played);
    put(*lifted, b);
    put(*played, a);
    if (auto cards_layer = layer("hand")) {
        for (int i = n - 1; i >= 0; --i) cards_layer->add_child(hand[static_cast<std::size_t>(i)]);
        cards_layer->add_child(lifted);
    }
}

void B_d::samune_erace() {
    if (used_A.empty()) return;  // nothing to take off an empty pile
    auto newest = used_A.back();
    newest->remove_from_parent(true);
    used_A.pop_back();
    // Runs after pop_back, so back() is now the card that lay beneath; it is made fully visible as
    // the new top.
    if (!used_A.empty()) used_A.back()->alpha = 1;
}

}  // namespace kolvex
