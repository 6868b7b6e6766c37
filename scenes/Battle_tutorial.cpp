// Battle_tutorial: showing a row, the next button and the scripted opponent's moves.
#include "scenes/Battle_tutorial.h"

#include <cmath>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Emotion_button.h"
#include "battle/battle_log.h"
#include "battle/board_images.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "scenes/Battle_touch.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

namespace column {
// Positions of the fields in a tutorial row. Cells are read through these indices, so their
// numbers must match the order in which the row data is laid out.
constexpr std::size_t text = 0, smile = 1, next = 2, finger = 3, next_wait = 4, turn_end = 5, action_mask = 6,
                      card = 7, finger_to = 8, only_card = 9, hand_mask = 10, rest_mask = 11, entry = 12, english = 13;
}  // namespace column

// Compared with tutorial_number on a tap of the next button, not with the row on display. During
// the opening that number is already one ahead, so a value of 4 means row 3 is showing.
constexpr int deal_row = 4, confirm_row = 7, first_battle_row = 7;
constexpr int first_card = 290;
constexpr double guide_y = 70;
constexpr double fade_in = 0.3, fade_out = 0.05, finger_fade = 0.5, face_fade = 0.3;
constexpr double next_x = 460, next_y = 780, next_scale = 0.8, next_pulse_scale = 0.7, next_pivot = 30;
constexpr int bob_runs = 200, pulse_runs = 200;
constexpr double glide_speed = 600;  // px a second, plus half a second

// Reads one number from a row. A missing column, a short row and text all give 0, so callers
// cannot tell an absent cell from a stored 0. A list gives its first number, so [5, 9] reads as 5.
int cell(const Value& row, std::size_t c) {
    if (!row.is_array() || c >= row.size()) return 0;
    const Value& v = row[c];
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_array() && !v.empty() && v[0].is_number_integer()) return v[0].get<int>();
    return 0;
}

// A bare number becomes a list of one. Entries that are not integers are dropped rather than held
// as 0, so later numbers move forward and the size shrinks, which the length checks of the callers
// rely on.
std::vector<int> list(const Value& row, std::size_t c) {
    std::vector<int> out;
    if (!row.is_array() || c >= row.size()) return out;
    const Value& v = row[c];
    if (v.is_number_integer()) out.push_back(v.get<int>());
    if (v.is_array())
        for (const Value& n : v)
            if (n.is_number_integer()) out.push_back(n.get<int>());
    return out;
}

// A list column that holds fewer numbers than asked (an empty field parses as one 0) is absent.
bool has_point(const std::vector<int>& v) { return v.size() >= 2; }

// Null when there is no sprite tree; callers test the result and skip the drawing.
std::shared_ptr<New_Sprite> layer(const char* name) {
    return B_d::total_sprite() ? B_d::total_sprite()->s_sprite(name) : nullptr;
}

std::shared_ptr<platform::Image> finger() {
    return B_d::total_sprite() ? B_d::total_sprite()->s_image("yubi") : nullptr;
}

std::shared_ptr<Emotion_button> next_button() {
    return B_d::emotion_button_A.empty() ? nullptr : B_d::emotion_button_A.front();
}

platform::Juggler& clock() { return Board_env::clock(); }

void play_sound(const char* name) {
    if (SoundManagerS* sound = Toolkit::sound()) sound->playSound(name);
}

}  // namespace

Battle_tutorial::Battle_tutorial(Battle& battle) : battle_(battle) { build(); }

// Tweens and the touch listener capture this together with a weak reference to the flag. Clearing
// it makes callbacks that still run later return before they use the object.
Battle_tutorial::~Battle_tutorial() {
    *alive_ = false;
    if (auto button = next_button()) button->remove_touch_listeners();
}

// A row outside the data yields a shared empty array, which cell and list read as zeros and empty
// lists, so running past the last row needs no check by the caller.
const Value& Battle_tutorial::row(int r) const {
    static const Value none = Value::array();
    const Value& rows = S_d::tutorial_data();
    if (r < 0 || !rows.is_array() || static_cast<std::size_t>(r) >= rows.size()) return none;
    return rows[static_cast<std::size_t>(r)];
}

// Turns the row's markers into real characters: "a_b@c" becomes a, a line break, then b,c. At most
// four of each marker are replaced; a fifth stays in the text.
std::string Battle_tutorial::line_text(const Value& row, bool english) {
    const std::size_t c = english ? column::english : column::text;
    std::string s = row.is_array() && c < row.size() && row[c].is_string() ? row[c].get<std::string>() : "";
    for (int k = 0; k < 4; ++k) {
        const auto at = s.find('_');
        if (at == std::string::npos) break;
        s[at] = '\n';
    }
    for (int k = 0; k < 4; ++k) {
        const auto at = s.find('@');
        if (at == std::string::npos) break;
        s[at] = ',';
    }
    return s;
}

// Without the "taizi" layer nothing is created and the image and text pointers stay null, which is
// why tutorial_move tests them before use.
void Battle_tutorial::build() {
    auto top = layer("taizi");
    if (!top) return;
    frame_ = board_image("tutorial", 240, guide_y, 1);
    hutu_ = board_image("fa_8_0", 52, guide_y, 0.5);
    // Lies exactly over the other face and starts invisible, so a smile is just a fade of this
    // upper image.
    warai_ = board_image("fa_8_1", 52, guide_y, 0.5);
    warai_->alpha = 0;
    for (const auto& img : {frame_, hutu_, warai_}) {
        img->touchable = false;
        top->add_child(img);
    }
    // Two text fields share one place so that a new line can fade in while the old one fades out.
    for (int k = 0; k < 2; ++k) {
        auto f = std::make_shared<platform::TextField>(380, 100, "", S_d::english() ? "apple_font" : "logo", 16,
                                                       platform::colors::black);
        f->set_position(100, guide_y - 50);
        f->alpha = 0;
        f->touchable = false;
        top->add_child(f);
        field_[k] = f;
    }
    if (auto f = finger()) f->touchable = false;
    if (auto button = next_button()) {
        std::weak_ptr<bool> alive = alive_;
        button->add_touch_listener([this, alive](platform::TouchEvent& e) {
            if (auto a = alive.lock(); a && *a) tutorial_touch(e);
        });
        button->touchable = false;
    }
}

// Builds a mask from the row on display. It reads shown_ because tutorial_number may already point
// to the next row. Missing or short lists leave their places false, and the free flag comes from
// the first item of the third list.
Battle::Mask Battle_tutorial::mask_column(int c) const {
    Battle::Mask m;
    const Value& v = row(shown_).is_array() && static_cast<std::size_t>(c) < row(shown_).size()
                         ? row(shown_)[static_cast<std::size_t>(c)]
                         : Value();
    for (std::size_t s = 0; s < 2; ++s)
        for (std::size_t p = 0; p < 6; ++p)
            m.place[s][p] = v.is_array() && s < v.size() && v[s].is_array() && p < v[s].size() && v[s][p] == true;
    m.free = v.is_array() && v.size() > 2 && v[2].is_array() && !v[2].empty() && v[2][0] == true;
    return m;
}

bool Battle_tutorial::turn_end_allowed() const { return cell(row(shown_), column::turn_end) != 0; }
// Replaces the caller's mask outright; nothing already set in it survives.
void Battle_tutorial::restrict_action(Battle::Mask& mask) const { mask = mask_column(column::action_mask); }
Battle::Mask Battle_tutorial::rest_mask() const { return mask_column(column::rest_mask); }
Battle::Mask Battle_tutorial::hand_mask() const { return mask_column(column::hand_mask); }
int Battle_tutorial::only_card() const { return cell(row(shown_), column::only_card); }

bool Battle_tutorial::next_ready() const {
    auto button = next_button();
    return next_taps_ && button && button->touchable;
}

// ---- showing a row -----------------------------------------------------------------------------

void Battle_tutorial::tutorial_move(bool no, int turn) {
    // With turn equal to 1 the following row is drawn as a preview, while shown_ keeps the earlier
    // row, so the masks and the turn end rule do not change yet.
    const int r = tutorial_number + (turn == 1 ? 1 : 0);
    const Value& current = row(r);
    if (turn != 1) shown_ = r;
    line_ = line_text(current, S_d::english());
    // Parity picks the field: row 5 fades in on field 1 and fades out field 0. Successive rows
    // therefore alternate between the two.
    auto& in = field_[r % 2];
    auto& out = field_[1 - r % 2];
    if (in && out) {
        in->set_text(line_);
        // Older fades must go first, or they would keep changing the same alpha values.
        clock().remove_tweens(in.get());
        clock().remove_tweens(out.get());
        in->alpha = 0;
        clock().tween(in.get(), fade_in).animate(in->alpha, 1);
        clock().tween(out.get(), fade_out).animate(out->alpha, 0);
    }
    show_finger(current);
    if (warai_) {
        const bool smile = cell(current, column::smile) != 0;
        if (smile && warai_->alpha == 0) clock().tween(warai_.get(), face_fade).animate(warai_->alpha, 1);
        if (!smile && warai_->alpha == 1) clock().tween(warai_.get(), face_fade).animate(warai_->alpha, 0);
    }
    const int card_number = cell(current, column::card);
    if (card_number != 0) show_card(card_number);
    else if (card_) {
        card_->remove_from_parent(true);
        card_.reset();
        if (card_back_) card_back_->remove_from_parent(true);
        card_back_.reset();
    }
    show_next_button(r, current);
    // By default the counter moves on to the next row. Callers that pass true have already
    // advanced it themselves, and it then stays equal to the row shown.
    if (!no) ++tutorial_number;
}

void Battle_tutorial::show_finger(const Value& current) {
    auto f = finger();
    if (!f) return;
    // Also ends a running glide, whose loop lives only in tweens on the finger.
    clock().remove_tweens(f.get());
    const std::vector<int> at = list(current, column::finger);
    const std::vector<int> to = list(current, column::finger_to);
    if (!has_point(at)) {
        clock().tween(f.get(), finger_fade).animate(f->alpha, 0);
        return;
    }
    if (has_point(to)) {
        glide(at[0], at[1], to[0], to[1]);
        return;
    }
    // A third number, whatever its value, selects the gentler bob: [100, 200] swings 20 px down to
    // y 220 in 0.3 s, while [100, 200, 1] swings 10 px down to 210 in 0.6 s.
    const bool slow = at.size() >= 3;
    f->set_position(at[0], at[1]);
    f->alpha = 0;
    clock().tween(f.get(), finger_fade).animate(f->alpha, 1);
    clock().tween(f.get(), slow ? 0.6 : 0.3, platform::Transitions::ease_in_out)
        .animate(f->y, at[1] + (slow ? 10 : 20))
        .reverse()
        .repeat_count(bob_runs * 2);
}

void Battle_tutorial::glide(double x1, double y1, double x2, double y2) {
    auto f = finger();
    if (!f) return;
    const double d = std::floor(std::hypot(x2 - x1, y2 - y1));
    // A path of 300 px takes 300 / 600 + 0.5 = 1 s; the fixed half second keeps very short paths
    // visible.
    const double t = d / glide_speed + 0.5;
    f->set_position(x1, y1);
    f->alpha = 0;
    clock().tween(f.get(), 0.2).animate(f->alpha, 1);
    std::weak_ptr<bool> alive = alive_;
    clock().tween(f.get(), t, platform::Transitions::ease_in_out)
        .delay(0.4)
        .animate(f->x, x2)
        .animate(f->y, y2)
        .on_complete([this, alive, x1, y1, x2, y2] {
            if (auto a = alive.lock(); !a || !*a) return;
            auto g = finger();
            if (!g) return;
            // 0.2 s at the destination, then round again (until the next row removes the tweens).
            clock().tween(g.get(), 0.2).on_complete([this, alive, x1, y1, x2, y2] {
                if (auto a = alive.lock(); a && *a) glide(x1, y1, x2, y2);
            });
        });
}

void Battle_tutorial::show_card(int number) {
    auto stamps = layer("emotion");
    if (!stamps) return;
    if (!card_) {
        card_back_ = board_image("samune_back", 240, 350, 2);
        card_back_->touchable = false;
        card_ = std::make_shared<Card>(first_card, 2, false, 0);
        card_->set_position(240, 350);
        card_->set_scale(next_scale);
        card_->touchable = false;
        stamps->add_child_at(card_, 0);
        // Inserted at index 0 after the card, so the backing ends up beneath it.
        stamps->add_child_at(card_back_, 0);
        return;
    }
    card_->change_card(number);
}

void Battle_tutorial::show_next_button(int r, const Value& current) {
    auto button = next_button();
    if (!button) return;
    clock().remove_tweens(button.get());
    // Taps are shut off before any fade starts, so a tap cannot count until the new row's button
    // has fully appeared.
    next_taps_ = false;
    button->touchable = false;
    button->set_scale(next_scale);
    button->pivot_x = button->pivot_y = next_pivot;
    button->set_position(next_x, next_y);
    if (auto stamps = layer("emotion"); stamps && !button->parent()) stamps->add_child(button);
    if (cell(current, column::next) != 1) {
        clock().tween(button.get(), 0.3).animate(button->alpha, 0);
        return;
    }
    const bool previous_had = r > 1 && cell(row(r - 1), column::next) == 1;
    // The column holds milliseconds: 1500 gives 1.5 s.
    const double wait = cell(current, column::next_wait) / 1000.0;
    std::weak_ptr<bool> alive = alive_;
    // Runs when the fade-in completes. Both flags set here are required by next_ready.
    auto ready = [this, alive] {
        if (auto a = alive.lock(); !a || !*a) return;
        next_taps_ = true;
        if (auto b = next_button()) b->touchable = true;
    };
    // The pulse changes only the scale and runs apart from the alpha tween, so readiness does not
    // wait for its many repeats.
    auto pulse = [](Emotion_button& b) {
        clock().tween(&b, 1.0)
            .animate(b.scale_x, next_pulse_scale)
            .animate(b.scale_y, next_pulse_scale)
            .reverse()
            .repeat_count(pulse_runs * 2);
    };
    Emotion_button* raw = button.get();
    // If the previous row had the button too, it fades out and returns: with a wait of 1.5 s the
    // fade-in starts at 1.6 s and taps count from 2.1 s.
    if (r > 1 && previous_had) {
        clock().tween(raw, 0.5, platform::Transitions::ease_out).animate(raw->alpha, 0);
        clock().tween(raw, 0.5).delay(0.1 + wait).animate(raw->alpha, 1).on_complete(ready);
    } else {
        // Rows 0 and 1 start from an invisible button and ignore the wait column.
        if (r <= 1) raw->alpha = 0;
        clock().tween(raw, 0.5).delay(r > 1 ? wait : 0).animate(raw->alpha, 1).on_complete(ready);
    }
    pulse(*raw);
}

// ---- the driver -----------------------------------------------------------------------------------

void Battle_tutorial::open_step(const Value& current) {
    // A row with a next button waits for its tap, so the board is opened only for rows that expect
    // a move.
    if (cell(current, column::next) == 1) return;
    S_d::exe(false);
    battle_.field_selectable();
}

void Battle_tutorial::tutorial_touch(platform::TouchEvent& event) {
    auto button = next_button();
    if (!button || !event.get_touch(button.get(), platform::TouchPhase::ended) || !next_ready()) return;
    play_sound("pi");
    const int n = tutorial_number;
    // The deal finishes after a pause and then shows a row itself. Meanwhile the call at the end
    // of this method shows row 4, so row 5 follows once the cards are out.
    if (n == deal_row) battle_.marigan_draw_card();
    if (n == confirm_row) {
        confirm_armed_ = true;
        B_d::turn_selectable_start();
    }
    // From here on the counter equals the row on display, so it is raised before showing.
    if (n > first_battle_row) {
        ++tutorial_number;
        tutorial_move(true);
        open_step(row(tutorial_number));
        return;
    }
    tutorial_move();
}

// Called at the opening of a turn and again after each finished action. Every call consumes one
// row, so the rows must match the sequence of turns and actions.
void Battle_tutorial::tutorial_choice() {
    if (B_d::end() || battle_.ended()) return;
    // Odd turns are the scripted side's. The row supplies a move and is not shown, so the player's
    // last text stays up.
    if (B_d::now_turn() % 2 == 1) {
        ++tutorial_number;
        const Value& current = row(tutorial_number);
        const std::vector<int> e = list(current, column::entry);
        // Exactly five integers make an entry; a single non-integer leaves four and ends the turn
        // instead.
        if (e.size() != 5) {
            // A scripted row without a whole entry ends the scripted turn, so the battle goes on.
            battle_log("tutorial row " + std::to_string(tutorial_number) + " holds no whole entry; the turn ends");
            battle_.write(Value::array({2, 0, 0, 0, 0}));
            return;
        }
        battle_.write(Value::array({e[0], e[1], e[2], e[3], e[4]}));
        return;
    }
    ++tutorial_number;
    tutorial_move(true);
    open_step(row(tutorial_number));
}

void Battle_tutorial::hide_finger() {
    if (auto f = finger()) {
        // Removed first, since a running fade or glide would make the finger visible again.
        clock().remove_tweens(f.get());
        f->alpha = 0;
    }
}

// Advances the text only; unlike tutorial_choice it does not open the board for input.
void Battle_tutorial::result_shown() {
    ++tutorial_number;
    tutorial_move(true);
}

}  // namespace kolvex
