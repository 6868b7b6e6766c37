#pragma once
// Battle_touch: the local player's touches on the battle board. It turns drags of hand cards,
// units, the avatar and the Jewel, the turn-end button, a target pick and a card pick into action-
// log entries through Battle::write, and never changes the battle state in any other way (the
// mulligan's decision goes through Battle::marigan_decide). What may be touched comes from the
// target mask Battle::e_A that the legality rules fill; a release anywhere the mask does not allow
// logs nothing.
//
// Touches reach the real display objects: the hand layer (every local hand card), the field
// layer (the card preview of any unit), one listener on each local unit, the avatar and the Jewel
// (action_touch), the turn-end button and the deck layer, and the highlight layer while a target
// is picked. Made by Battle when it builds a board; main thread only.
#include <map>
#include <memory>
#include <vector>

#include "platform/display/TouchEvent.h"

namespace kolvex {

class Battle;
class Card;
class Field_sprite;

class Battle_touch {
public:
    explicit Battle_touch(Battle& battle);
    ~Battle_touch();
    Battle_touch(const Battle_touch&) = delete;
    Battle_touch& operator=(const Battle_touch&) = delete;

    // The listeners that exist from the board's building: the hand and field layers, the used-card
    // pile, the turn-end button and the decks (each reads the battle's phase itself).
    void attach_board();
    // The mulligan has ended: the avatar, the Jewel, the turn-end button and the decks answer.
    void attach_battle();

    // ---- hand input ---------------------------------------------------------------------------
    void hand_touch(platform::TouchEvent& event, Card& card);
    // Moves the held card (B_d::pick) to index `place` of the rest of side P's hand.
    void hand_replace(int place, int P);
    // Drops a held card back into the hand of the side to move (last place); false when none.
    bool hand_touch_release();

    // ---- field input --------------------------------------------------------------------------
    // A drag from the actor on (S, p): p 0-2 a unit, 3 the avatar, 4 the Jewel.
    void action_touch(platform::TouchEvent& event, int S, int p);
    // A unit came under the local side's control (local) or left it: its listener follows.
    void unit_control(Field_sprite& unit, bool local);
    void turn_end_touch(platform::TouchEvent& event);
    void deck_check_touch(platform::TouchEvent& event);
    // A target or lane pick of an effect: open from Battle::effect_select until the release.
    void open_effect_touch();
    void close_effect_touch();
    bool effect_touch_open() const { return effect_listener_ != 0; }
    void effect_touch(platform::TouchEvent& event);
    // The offered cards of a card choice answer one touch: the first logs the choice.
    void open_choice_touch();
    void choice_touch(platform::TouchEvent& event, int card_number);
    // Points the arrow at (side, place), or in lane mode at the opposing cell of lane `place`.
    void selected(int side, int place, bool lane = false);

    // ---- mulligan -----------------------------------------------------------------------------
    // A card dragged over the board goes back at the decision; the decide button decides.
    void marigan_hand_touch(platform::TouchEvent& event, Card& card);
    void marigan_end_touch(platform::TouchEvent& event);
    const std::vector<int>& marigan_marked() const { return marigan_marked_; }

    // ---- rectangles (stage pixels, edges inside, the point cut to whole pixels) ----------------
    static bool area_hit(int side, int place, double x, double y);
    static bool line_area_hit(int column, double x, double y);
    static bool turn_end_area_hit(double x, double y);
    static bool deck_area_hit(double x, double y);
    // The lane of a screen column for the local side (side 0's cell number in that lane).
    static int lane_of_column(int column);

    // A card centre below this line lies in the hand zone (exactly on it counts as in the hand).
    static constexpr double hand_zone_y = 620;

private:
    void on_hand_layer(platform::TouchEvent& event);
    void on_field_layer(platform::TouchEvent& event);
    void lift(Card& card, double fx, double fy);
    void drag_card(Card& card, const platform::Touch& t);
    void release_card(Card& card, const platform::Touch& t);
    // A card released in the hand zone goes back where it was dropped.
    void reorder_at_drop(Card& card);
    bool try_play(Card& card, int P);
    void deselect();
    void finish_drag();
    void attach_actor(platform::DisplayObject& actor, int S, int p);
    int rest_prompt() const;

    Battle& battle_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The actor of the drag in progress: its side, place and whether it is a Jewel tap (check 0).
    int drag_side_ = -1;
    int drag_place_ = -1;
    bool jewel_tap_ = false;
    bool awaken_ = false;  // W: the avatar's drag may awaken the Jewel
    int jewel_kind_ = -1;
    // Listeners we put on units, by the unit, so a unit that changes hands loses exactly ours.
    std::map<const Field_sprite*, unsigned long long> unit_listeners_;
    unsigned long long effect_listener_ = 0;
    bool choice_open_ = false;
    bool battle_attached_ = false;
    std::vector<int> marigan_marked_;
};

}  // namespace kolvex
