/*
 * Lets the same animation code run with or without a board. Motion is a chained builder whose
 * property setters go through field(): normally that adds to a tween on the clock, while in still
 * mode it writes the end value at once. In still mode each call in the chain takes effect where it
 * stands, so repeat() and then() belong after the setters they concern. The Flow_motion helpers
 * place, show, stop and dispose of objects, and make hand cards.
 */
#include "battle/Flow_motion.h"

#include <numbers>

#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "platform/clock/Juggler.h"
#include "platform/display/DisplayObject.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"

namespace kolvex {

namespace {
using Object = std::shared_ptr<platform::DisplayObject>;
}  // namespace

namespace {
// One flag per thread, so a still battle on one thread leaves boards on others animated.
thread_local bool still_ = false;
}

// Nesting can only switch stillness on: Still(false) inside Still(true) stays still. The
// destructor puts back the value found here, so guards must end in the reverse order of their
// creation.
Flow_motion::Still::Still(bool on) : was_(still_) { still_ = still_ || on; }
Flow_motion::Still::~Still() { still_ = was_; }
bool Flow_motion::still() { return still_; }

Motion::Motion(Object object, double seconds, const char* transition) : object_(std::move(object)) {
    // tween_ stays null both without an object and in still mode; the other methods tell the two
    // apart by object_.
    if (object_ && !still_) tween_ = &Board_env::clock().tween(object_.get(), seconds, transition);
}

void Motion::field(Member member, double v) {
    if (tween_) {
        if (!holds_object_) {
            // The tween holds the object until the clock lets it go (and so skips its life check).
            holds_object_ = true;
            tween_->keep(object_);
        }
        tween_->animate((*object_).*member, v);
    } else if (object_) {
        // The old value has to be saved before it is overwritten, since repeat() may need it back.
        remember(member, (*object_).*member);
        (*object_).*member = v;
    }
}

// The array fills first and the vector takes the overflow, so the array holds the oldest values.
// repeat() relies on this when it undoes them.
void Motion::remember(Member member, double was) {
    if (replaced_count_ < replaced_capacity)
        replaced_[replaced_count_++] = {member, was};
    else
        more_replaced_.emplace_back(member, was);
}

Motion& Motion::delay(double seconds) {
    if (tween_) tween_->delay(seconds);
    return *this;
}
Motion& Motion::x(double v) {
    field(&platform::DisplayObject::x, v);
    return *this;
}
Motion& Motion::y(double v) {
    field(&platform::DisplayObject::y, v);
    return *this;
}
Motion& Motion::scale(double v) { return scale_x(v).scale_y(v); }
Motion& Motion::scale_x(double v) {
    field(&platform::DisplayObject::scale_x, v);
    return *this;
}
Motion& Motion::scale_y(double v) {
    field(&platform::DisplayObject::scale_y, v);
    return *this;
}
Motion& Motion::alpha(double v) {
    field(&platform::DisplayObject::alpha, v);
    return *this;
}
Motion& Motion::rotation(double v) {
    field(&platform::DisplayObject::rotation, v);
    return *this;
}

Motion& Motion::skew(double v) {
    field(&platform::DisplayObject::skew_y, v);
    if (!tween_) {
        // With no tween to call it on each update, the card's spin() runs once, on the final skew.
        if (auto* card = dynamic_cast<Card*>(object_.get())) card->spin();
        return *this;
    }
    // The card_ check keeps a second skew() in the same chain from installing the callbacks again.
    if (auto card = std::dynamic_pointer_cast<Card>(object_); card && !card_) {
        card_ = card;
        Card* c = card.get();
        // A raw pointer is enough: field() above has already made the tween keep the object.
        tween_->on_update([c] { c->spin(); });
        install_completion();
    }
    return *this;
}

Motion& Motion::skew_x(double v) {
    field(&platform::DisplayObject::skew_x, v);
    return *this;
}

// In still mode only an even, reversed count undoes anything; otherwise the end values stand. With
// x at 10, setting 50 and then 80 remembers 10 and 50; two reversed cycles write 50, then 10,
// while three leave 80.
Motion& Motion::repeat(int cycles, bool reverse) {
    if (tween_) {
        tween_->repeat_count(cycles).reverse(reverse);
    } else if (object_ && reverse && cycles % 2 == 0) {
        // An even number of cycles there and back ends where it began: the values go back in the
        // reverse order they were set, so a property set twice ends at its first value.
        for (auto it = more_replaced_.rbegin(); it != more_replaced_.rend(); ++it) (*object_).*(it->first) = it->second;
        for (std::size_t i = replaced_count_; i-- > 0;) (*object_).*(replaced_[i].first) = replaced_[i].second;
        more_replaced_.clear();
        replaced_count_ = 0;
    }
    return *this;
}

// Without a tween fn runs immediately, before any setter later in the chain, and without an object
// it is not run at all. With a tween, a later then() replaces the earlier fn.
Motion& Motion::then(std::function<void()> fn) {
    if (!tween_) {
        if (object_ && fn) fn();
        return *this;
    }
    done_ = std::move(fn);
    install_completion();
    return *this;
}

void Motion::install_completion() {
    if (!tween_) return;
    // Copies card_ and done_ as they are now, which is why skew() and then() each come back here
    // after setting theirs. The card spins a last time before the callback runs.
    tween_->on_complete([card = card_, done = done_] {
        if (card) card->spin();
        if (done) done();
    });
}

void Flow_motion::put_on(const Object& object, const char* layer, bool bottom) {
    if (!object || !B_d::total_sprite()) return;
    auto l = B_d::total_sprite()->s_sprite(layer);
    if (!l) return;
    if (bottom)
        l->add_child_at(object, 0);
    else
        l->add_child(object);
}

// The object is hidden at once, even with a delay, so it does not show while waiting. Height opens
// in 0.2 s, width and alpha in 0.5 s; in still mode it simply ends at full scale and alpha.
void Flow_motion::appear(const Object& object, double delay) {
    if (!object) return;
    object->alpha = 0;
    object->scale_x = object->scale_y = 0;
    Motion(object, 0.2, "easeInOutBack").delay(delay).scale_y(1);
    Motion(object, 0.5, "easeInOutBack").delay(delay).scale_x(1).alpha(1);
}

void Flow_motion::stop(const Object& object) {
    if (!object) return;
    Board_env::clock().remove_by_target(object.get());
}

void Flow_motion::face(Card& card, bool up) {
    card.skew_y = up ? 0 : std::numbers::pi;
    card.spin();
}

void Flow_motion::dispose_after(const Object& object, double delay) {
    if (!object) return;
    // The callback owns a reference, so the object stays alive until it is dropped.
    const auto drop = [object] { object->remove_from_parent(true); };
    if (delay <= 0)
        drop();
    else
        Board_env::clock().delayed_call(delay, drop);
}

double Flow_motion::half_turn() { return std::numbers::pi; }

// Each call uses up a card id. The card starts on side P's deck place at scale 0.4, leaving the
// move into the hand to the caller. It is returned even if put_on finds no layer to hold it.
std::shared_ptr<Card> Flow_motion::new_hand_card(int card_number, int P, bool face_down) {
    auto card = platform::make_recycled<Card>(card_number, 1, face_down, P);
    card->total_card_number = B_d::next_card_id();
    const auto& deck = B_d::deck_place_A[P];
    card->x = deck[0];
    card->y = deck[1];
    card->scale_x = card->scale_y = 0.4;
    put_on(card, "hand");
    return card;
}

}  // namespace kolvex
