#pragma once
// Flow_motion: the display-only tweens of the card-flow operations (a hand card going to its
// place in the fan, a unit sliding to a new cell, a newcomer growing in, cards flying, flipping
// and fading). Each tween keeps its object alive until it ends, so an object disposed meanwhile is
// never written after it is gone. None of them touches a rule value or continues the chain: the
// rules engine paces itself with its own waits, so the animations can be cut or lengthened
// without moving any rule step.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kolvex::platform {
class DisplayObject;
class Tween;
}  // namespace kolvex::platform

namespace kolvex {

class Card;

// One tween of an object's own properties on the device clock, configured by chaining:
//   Motion(card, 0.5, "easeOut").delay(0.3).x(240).scale(0.8).alpha(1);
// Turning the vertical skew of a card (`skew`) keeps its face in step on every frame (the front
// shows while the skew lies within a quarter turn of 0), with or without a stage.
class Motion {
public:
    Motion(std::shared_ptr<platform::DisplayObject> object, double seconds, const char* transition = "linear");

    Motion& delay(double seconds);
    Motion& x(double v);
    Motion& y(double v);
    Motion& to(double x, double y) { return this->x(x).y(y); }
    Motion& scale(double v);
    Motion& scale_x(double v);
    Motion& scale_y(double v);
    Motion& alpha(double v);
    Motion& rotation(double v);
    Motion& skew(double v);
    Motion& skew_x(double v);  // the horizontal shear (not a flip)
    Motion& repeat(int cycles, bool reverse);
    // Runs once at the end (display work only).
    Motion& then(std::function<void()> fn);

private:
    using Member = double platform::DisplayObject::*;
    void field(Member member, double v);
    void install_completion();
    std::shared_ptr<platform::DisplayObject> object_;
    platform::Tween* tween_ = nullptr;
    bool holds_object_ = false;  // the tween keeps the object alive (from its first property)
    // Without a tween (see Flow_motion::Still) the values are set at once; these are the ones they
    // replaced, for a motion that comes back to its start: the first few in place (a motion sets a
    // handful), any further ones in `more_replaced_`.
    void remember(Member member, double was);
    static constexpr std::size_t replaced_capacity = 8;
    std::array<std::pair<Member, double>, replaced_capacity> replaced_{};
    std::size_t replaced_count_ = 0;
    std::vector<std::pair<Member, double>> more_replaced_;
    std::shared_ptr<Card> card_;  // set once the skew is animated
    std::function<void()> done_;
};

class Flow_motion {
public:
    Flow_motion() = delete;

    // While one is alive on this thread (a battle run without a board, as the simulator runs
    // them), every Motion jumps to its end at once instead of running a tween: nothing is shown,
    // so nothing is left to advance frame after frame. The rules never wait on a Motion, so the
    // battle runs the same either way.
    class Still {
    public:
        explicit Still(bool on = true);
        ~Still();
        Still(const Still&) = delete;
        Still& operator=(const Still&) = delete;

    private:
        bool was_;
    };
    static bool still();

    // Puts the object on the board layer of that name (on top, or at the bottom); nothing when no
    // board is up.
    static void put_on(const std::shared_ptr<platform::DisplayObject>& object, const char* layer, bool bottom = false);
    // After `delay`, grows the object from nothing (a unit appearing): its height in 0.2 s, its
    // width and opacity in 0.5 s.
    static void appear(const std::shared_ptr<platform::DisplayObject>& object, double delay);
    // Stops every tween and delayed call of the object (a card taken out of the hand's layout).
    static void stop(const std::shared_ptr<platform::DisplayObject>& object);
    // Shows the card's front (or back) at once, its skew set to match.
    static void face(Card& card, bool up);
    // Removes and disposes the object after `delay` seconds (at once for 0).
    static void dispose_after(const std::shared_ptr<platform::DisplayObject>& object, double delay);
    // The angle of the half turn, for the opponent's cards and the units facing down the board.
    static double half_turn();
    // A new hand card of side P (with the next card id) at its deck picture, face down (or up), at
    // the deck's scale, on the hand layer; the caller puts it in the hand and moves it on.
    static std::shared_ptr<Card> new_hand_card(int card_number, int P, bool face_down);
};

}  // namespace kolvex
