// Board prompts, notices, the shout line, highlights, the target arrow and the turn timer. They
// change nothing in the rules state but now_message, marigan_number and rest_time_change.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Board_layout.h"
#include "battle/Board_plans.h"
#include "battle/Board_rules.h"
#include "battle/Player_sprite.h"
#include "battle/battle_log.h"
#include "core/S_d.h"
#include "battle/Board_pictures.h"
#include "battle/board_images.h"
#include "platform/clock/Juggler.h"
#include "platform/utf8.h"
#include "utls/Card.h"
#include "utls/Mozi.h"
#include "utls/New_Sprite.h"
#include "utls/Right_number.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {

namespace {
using namespace board_layout;

constexpr int forever = 1000;   // "repeating" animations run this many runs or until stopped
constexpr int blink_runs = 500;
constexpr platform::Color cyan = 0x00FFFF;
constexpr platform::Color pink = 0xFF7899;
constexpr platform::Color yellow = 0xFFFF00;
constexpr platform::Color green = 0x00FF00;

// Gives null both without a board and for a name the board does not know, so callers need a single
// check.
std::shared_ptr<New_Sprite> layer(std::string_view name) {
    auto r = B_d::total_sprite();
    return r ? r->s_sprite(name) : nullptr;
}

std::shared_ptr<platform::Image> image(const std::string& name) {
    auto r = B_d::total_sprite();
    return r ? r->s_image(name) : nullptr;
}

using board_pictures::Family;
using board_pictures::find;

// The place lights lit since the last field_selectable_end, one bit per light: side S's
// "selectable_S_P" is bit 11 S + P, its "effecting_S_P" bit 11 S + 6 + P. A light outside the mask
// stands hidden (alpha 0, nothing on the clock), so the end touches only the lit ones.
constexpr int lights_per_side = 11;
thread_local std::uint32_t lit_places = 0;

// Callers mark only the 22 lights the end hides (S 0-1; a pick 0-5, a ripple 6 + 0-4): a picture
// registered under another place's name is left as the end leaves it.
void mark_lit(int S, int bit) { lit_places |= std::uint32_t{1} << (S * lights_per_side + bit); }

platform::Juggler& clock() { return Board_env::clock(); }

// Alpha 0 to 1 and back in 1 s runs.
void blink(platform::DisplayObject& object, int runs) {
    // The reversed run returns to the starting alpha, so this zero is what makes the object vanish
    // between flashes. Tweens already on the object are not cleared here; that is up to the
    // caller. Each blink takes two runs of 0.5 s, so blink_runs of 500 lasts 500 s.
    object.alpha = 0;
    clock().tween(&object, 0.5).animate(object.alpha, 1).reverse().repeat_count(runs * 2);
}

// Swings between the alpha the target has now and to_alpha, so the caller sets the starting alpha
// and clears old tweens first. The period covers the way there and back: 0.5 means 0.25 s in each
// direction.
void pulse(platform::Image& target, double to_alpha, double period) {
    clock().tween(&target, period / 2, platform::Transitions::ease_in_out)
        .animate(target.alpha, to_alpha)
        .reverse()
        .repeat_count(forever * 2);
}

// Takes null so that a lookup can be passed straight in. The tweens must go along with the alpha,
// or a running pulse would light the picture again.
void hide(platform::Image* target) {
    if (!target) return;
    clock().remove_tweens(target);
    target->alpha = 0;
}
}  // namespace

// Asks plan_prompt what N means in the present state, then acts on the answer: keep leaves
// everything as it stands, clear empties the layer, and anything else replaces its content with a
// new picture. now_message is handed to the plan with its old value and overwritten afterwards, so
// that order matters.
void B_d::message_change(int N, bool pop, int) {
    const board_rules::Prompt_context ctx{now_message, Board_env::replay(), Board_env::tumemasu(), Board_env::ai(),
                                          Board_env::english(), mover(), player(), replay_win()};
    const board_rules::Prompt_plan plan = board_rules::plan_prompt(N, ctx);
    if (plan.kind == board_rules::Prompt_plan::Kind::keep) return;
    // Kept without a board as well, so a headless run reads the prompt that would show.
    now_message = plan.number;
    auto stage = layer("battle_message");
    if (!stage) return;
    // The clock is cleared of the children before they leave the layer, so no tween goes on
    // working on a removed picture.
    for (const auto& child : stage->children()) clock().remove_tweens(child.get());
    stage->remove_children(true);
    if (plan.kind == board_rules::Prompt_plan::Kind::clear) return;

    auto prompt = board_image(plan.image, plan.x, prompt_place.y, prompt_scale);
    prompt->alpha = 0;
    stage->add_child(prompt);

    // Replays take their own path, where pop and plan.blink have no effect. A name_side below zero
    // means that no player name goes with the prompt.
    if (Board_env::replay()) {
        if (plan.fade_in)
            clock().tween(prompt.get(), 0.3).animate(prompt->alpha, 1);
        else
            prompt->alpha = 1;
        if (plan.name_side >= 0) {
            const std::string& who = name()[static_cast<std::size_t>(plan.name_side)];
            auto line = std::make_shared<Mozi>(who, 2, true);
            // Placement depends on the number of characters rather than bytes, which differ for
            // names outside ASCII.
            const int chars = static_cast<int>(platform::utf8::length(who));
            line->setting(board_rules::replay_name_x(chars), prompt_place.y, 0.5, 0.5);
            line->alpha = 0;
            stage->add_child(line);
            clock().tween(line.get(), 0.3).animate(line->alpha, 1);
        }
        return;
    }

    if (pop) {
        // The popping prompt ends at prompt_scale whatever its width; the one that appears in
        // place below takes a scale worked out from its texture width.
        prompt->set_scale(0);
        clock().tween(prompt.get(), 0.5, "MESSAGE")
            .animate(prompt->scale_x, prompt_scale)
            .animate(prompt->scale_y, prompt_scale)
            .animate(prompt->alpha, 1);
        return;
    }
    const auto& texture = prompt->texture();
    // A missing texture is passed on as width 0 instead of being dereferenced.
    prompt->set_scale(board_rules::prompt_rest_scale(texture ? texture->width() : 0));
    if (plan.blink)
        blink(*prompt, blink_runs);
    else
        clock().tween(prompt.get(), 0.3).animate(prompt->alpha, 1);
}

// A call with -1 takes the three pictures off the layer. Any other n shows the number picture for
// n, and the first such call, recognised by marigan_number still being -1, also builds the
// pictures. Later calls swap the number's texture and replay its entry.
void B_d::marigan_message(int n) {
    auto back = layer("back_ground");
    auto r = total_sprite();
    if (!back || !r) return;
    if (n == -1) {
        for (const char* part : {"message_marigan_ato", "message_marigan_koukan", "message_marigan"})
            if (auto picture = r->s_image(part)) picture->remove_from_parent();
        return;
    }
    const bool english = Board_env::english();
    if (marigan_number == -1) {
        marigan_number = n;
        for (const auto& [key, at] : {std::pair{"message_marigan_ato", marigan_ato}, std::pair{"message_marigan_koukan", marigan_koukan}}) {
            auto picture = board_image(key, at.x, at.y, marigan_scale);
            // Registration in image_A is what lets s_image find the picture by name later, when it
            // has to be removed.
            r->image_A.push_back(picture);
            back->add_child(picture);
        }
        const Xy at = english ? marigan_number_english : board_layout::marigan_number;
        auto number = board_image("message_marigan_1", at.x, at.y, marigan_scale);
        // The picture starts with the texture for 1 but gets a name without a digit, so the lookup
        // below and the removal find it whichever number it shows.
        number->name = "message_marigan";
        r->image_A.push_back(number);
    }
    auto number = r->s_image("message_marigan");
    number->set_texture(board_texture("message_marigan_" + std::to_string(n)));
    clock().remove_tweens(number.get());
    number->alpha = 0;
    // Only the width starts from zero, so the number unfolds sideways at full height.
    number->scale_x = 0;
    number->scale_y = marigan_scale;
    back->add_child(number);  // on top of the layer
    clock().tween(number.get(), 0.5).animate(number->scale_x, marigan_scale).animate(number->alpha, 1);
}

// One strip mesh serves both kinds of message and both sides, so it is emptied and its position,
// scale and alpha are reset before reuse; the last message left it faded out.
void B_d::board_message(int kind, int P) {
    auto r = total_sprite();
    auto strip = r ? r->s_mesh("board_message") : nullptr;
    auto top = layer("message");
    if (!strip || !top) return;
    const bool local = P == player();
    clock().remove_tweens(strip.get());
    strip->clear();
    strip->set_position(0, local ? board_message_y_local : board_message_y_enemy);
    strip->scale_x = 1;
    strip->scale_y = 0;
    strip->alpha = 1;
    top->add_child(strip);
    const auto place = [&](const std::string& key, double x) {
        // x is the centre of the picture at scale 0.8. A texture 100 wide placed at 240 starts at
        // 240 - 40 = 200. A missing texture is left out and the rest of the strip still shows.
        if (const auto t = board_texture(key))
            strip->add_texture(t, x - t->width() * 0.8 / 2, -t->height() * 0.8 / 2, 0.8);
    };
    place("message_board", 120);
    place("message_board", 360);
    // Goes in after the two boards so that the text lies over the place where they meet. Any kind
    // other than 1 gives the deck-out picture.
    place(kind == 1 ? "message_hand_limit_over" : "message_deck_out_penalty", 240);
    clock().tween(strip.get(), local ? 0.3 : 0.8, platform::Transitions::ease_in).animate(strip->scale_y, 1);
    // The delay counts from the call, not from the end of the unfolding. Locally the strip is open
    // at 0.3 s and fades from 1.5 s; for the other side it is 0.8 s and 2.0 s. Either way it
    // stands fully open for 1.2 s.
    clock().tween(strip.get(), 0.3).delay(local ? 1.5 : 2.0).animate(strip->alpha, 0);
}

namespace {
// The letter pictures ("voice_" and the letter) of a shout line, kept per thread for the tables they
// were read from: a battle shouts the same few lines over and over, and splitting a line into
// letters cost more than the rest of the shout. Each letter keeps its board picture's answer (good
// until a store changes). The card's row is still asked at every shout, so a missing row is logged
// each time as before.
std::vector<Kept_board_texture>& voice_pictures(int what, bool blessing, bool english) {
    // A negative what has no card row, so the line is built from an empty array and card_row is
    // not asked.
    static const Value no_row = Value::array();
    const Value& row = what >= 0 ? Board_env::card_row(what) : no_row;
    struct Kept {
        std::uint64_t tables = 0;
        std::unordered_map<std::int64_t, std::vector<Kept_board_texture>> lines;
    };
    thread_local Kept kept;
    // A new tables version may change the wording, so all kept lines are dropped together and
    // split again when next shouted.
    if (kept.tables != S_d::tables_version()) {
        kept.lines.clear();
        kept.tables = S_d::tables_version();
    }
    // The factor 4 leaves room for the two flags, so no two combinations share a key. For what 7,
    // a blessing in Japanese or any non-English setting gives 28 + 2 = 30, and an ordinary English
    // line gives 28 + 1 = 29.
    const std::int64_t key = static_cast<std::int64_t>(what) * 4 + (blessing ? 2 : 0) + (english ? 1 : 0);
    const auto [at, added] = kept.lines.try_emplace(key);
    if (added)
        for (const std::string& letter : board_rules::voice_line(what, row, blessing, english))
            at->second.emplace_back("voice_" + letter);
    // The reference stays good while other lines are added, as unordered_map does not move its
    // elements, but ends when the tables change and the map is cleared. Use it at once and do not
    // store it.
    return at->second;
}
}  // namespace

void B_d::using_voice(int P, int what, bool blessing) {
    if (P < 0 || P > 1) return;
    const bool local = P == player();
    const bool english = Board_env::english();
    if (Player_sprite* shouter = avatar(P)) {
        clock().tween(shouter, 0.5, platform::Transitions::ease_in).animate(shouter->scale_x, 1.2).animate(shouter->scale_y, 0.8);
        // Delayed by the length of the squash above, so the avatar returns to scale 1 just as the
        // first tween is done.
        clock().tween(shouter, 0.5, platform::Transitions::ease_out).delay(0.5).animate(shouter->scale_x, 1).animate(shouter->scale_y, 1);
    }
    std::vector<Kept_board_texture>& letters = voice_pictures(what, blessing, english);
    const int room = english ? voice_letters_english : voice_letters;
    const int n = std::min(static_cast<int>(letters.size()), room);
    if (static_cast<int>(letters.size()) > room)
        battle_log("shout line of " + std::to_string(letters.size()) + " letters cut to " + std::to_string(room));
    // Sized for the English line, so voice_letters must not exceed voice_letters_english; the loop
    // below indexes it up to room.
    std::array<platform::Image*, voice_letters_english> shown{};
    for (int i = 0; i < room; ++i)
        if (platform::Image* letter = shown[static_cast<std::size_t>(i)] = find(Family::voice, i)) {
            // Runs over every slot up to room, not just the n needed now. Letters left from a
            // longer line would otherwise stay on the board, and a fade from an earlier shout
            // could dim the new one.
            clock().remove_tweens(letter);
            letter->alpha = 0;
            letter->set_scale(0);
        }
    const double from_y = local ? 550 : 170;
    const int y = voice_y(local);
    for (int i = 0; i < n; ++i) {
        platform::Image* letter = shown[static_cast<std::size_t>(i)];
        if (!letter) continue;
        letter->set_texture(board_texture(letters[static_cast<std::size_t>(i)]));
        letter->set_center();
        letter->set_position(240, from_y);
        const bool last = i == n - 1;
        // Letter i flies for 0.4 + 0.1 i seconds, so the letters of a five-letter line land at
        // 0.4, 0.5, 0.6, 0.7 and 0.8 s. The last one lands last, which is why its completion can
        // start the fade for the whole line.
        auto& flight = clock()
                           .tween(letter, 0.4 + 0.1 * i, platform::Transitions::ease_out_back)
                           .animate(letter->x, voice_letter_x(n, i))
                           .animate(letter->y, y)
                           .animate(letter->alpha, 1)
                           .animate(letter->scale_x, voice_letter_scale)
                           .animate(letter->scale_y, voice_letter_scale);
        if (last)
            // The letters past the line's stand hidden (alpha 0, nothing on the clock): only the
            // shown ones have a fade to run.
            flight.on_complete([n] {
                for (int k = 0; k < n; ++k)
                    if (platform::Image* fading = find(Family::voice, k))
                        clock().tween(fading, 0.4, platform::Transitions::ease_in).animate(fading->alpha, 0);
            });
    }
}

void B_d::disconnect(bool enemy) {
    auto notice = image(enemy ? "recconect_enemy" : "recconect_you");
    if (!notice) return;
    // A second notice would otherwise stack another blink on the same picture.
    clock().remove_tweens(notice.get());
    blink(*notice, forever);
}

// The temporary shared pointer lives until the end of the full expression, so the raw pointer
// stays valid throughout hide.
void B_d::reconnect(bool enemy) { hide(image(enemy ? "recconect_enemy" : "recconect_you").get()); }

// There is one arrow for the whole board, so pointing at a new place moves it away from the old
// one. It then swings between arrow_high and arrow_low, both subtracted from the card's y.
void B_d::add_arrow(int S, int P) {
    platform::Image* arrow = find(Family::arrow);
    if (!arrow || S < 0 || S > 1 || P < 0 || P > 4) return;
    const Place& at = field_card_place_A[static_cast<std::size_t>(S)][static_cast<std::size_t>(P)];
    clock().remove_tweens(arrow);
    arrow->set_position(at.x, at.y - arrow_high);
    arrow->alpha = 1;
    clock().tween(arrow, 0.3, platform::Transitions::ease_in_out)
        .animate(arrow->y, at.y - arrow_low)
        .reverse()
        .repeat_count(forever * 2);
}

void B_d::remove_arrow() { hide(find(Family::arrow)); }

// Mode 2 lights place 5 of the side and ignores P, colour and period. Mode 1 sends out cyan
// ripples at P and ignores colour and period. Any other mode pulses the pick at P in the given
// colour and period. Lights come on without putting out those already lit; field_selectable_end
// does that.
void B_d::field_selectable_start(int S, int P, int colour, double period, int mode) {
    if (S < 0 || S > 1) return;
    if (mode == 2) {
        platform::Image* awake = find(Family::selectable, S, 5);
        if (!awake) return;
        mark_lit(S, 5);
        clock().remove_tweens(awake);
        awake->color = pink;
        awake->alpha = 0.99;
        awake->set_scale(awake->default_scale * 0.95);
        clock().tween(awake, 0.35, "easeInOutBack")
            .animate(awake->scale_x, awake->default_scale)
            .animate(awake->scale_y, awake->default_scale)
            .reverse()
            .repeat_count(forever * 2);
        return;
    }
    if (mode == 1) {
        platform::Image* ripple = find(Family::effecting, S, P);
        if (!ripple) return;
        if (P >= 0 && P <= 4) mark_lit(S, 6 + P);
        clock().remove_tweens(ripple);
        ripple->color = cyan;
        ripple->alpha = 1;
        ripple->set_scale(ripple->default_scale * 0.9);
        // There is no reverse here: each 0.5 s run starts over at 0.9 of the default scale with
        // full alpha and spreads to 1.3 while fading, which reads as separate waves.
        clock().tween(ripple, 0.5, platform::Transitions::ease_out)
            .animate(ripple->scale_x, ripple->default_scale * 1.3)
            .animate(ripple->scale_y, ripple->default_scale * 1.3)
            .animate(ripple->alpha, 0)
            .repeat_count(forever);
        return;
    }
    platform::Image* pick = find(Family::selectable, S, P);
    if (!pick) return;
    if (P >= 0 && P <= 5) mark_lit(S, P);
    clock().remove_tweens(pick);
    pick->color = static_cast<platform::Color>(colour);
    pick->alpha = 0.5;
    // hide leaves the scale alone, so place 5 may still carry a size between 0.95 and 1 of its
    // default from mode 2.
    pick->set_scale(pick->default_scale);
    pulse(*pick, 0.8, period);
}

void B_d::field_selectable_end() {
    // In the order the lights were registered: per side the picks, then the ripples.
    for (std::uint32_t lit = std::exchange(lit_places, 0); lit != 0; lit &= lit - 1) {
        // Turns the bit number back into a light. Bit 18 gives S = 18 / 11 = 1 and k = 7, so
        // ripple 7 - 6 = 1 of side 1; bit 5 gives pick 5 of side 0. The mask was emptied as the
        // loop began, so a second call in a row finds nothing to do.
        const int bit = std::countr_zero(lit);
        const int S = bit / lights_per_side, k = bit % lights_per_side;
        hide(k < 6 ? find(Family::selectable, S, k) : find(Family::effecting, S, k - 6));
    }
}

void B_d::line_selectable_start(int C) {
    platform::Image* line = find(Family::line_selectable, C);
    if (!line) return;
    clock().remove_tweens(line);
    line->color = green;
    line->alpha = 0.5;
    pulse(*line, 0.8, 0.5);
}

// Lines have no mask like the field lights: the three are hidden whether lit or not.
void B_d::line_selectable_end() {
    for (int C = 0; C < 3; ++C) hide(find(Family::line_selectable, C));
}

void B_d::hand_selectable_end() {
    for (auto& hand : hand_A)
        for (auto& card : hand)
            if (card) card->end();
}

void B_d::turn_selectable_start(bool replay) {
    // In a replay the call counts only when the caller passes true; outside one the argument makes
    // no difference.
    if (Board_env::replay() && !replay) return;
    platform::Image* turn = find(Family::turnend_selectable);
    if (!turn) return;
    clock().remove_tweens(turn);
    turn->alpha = 0.8;
    pulse(*turn, 1, 0.5);
}

void B_d::turn_selectable_end() { hide(find(Family::turnend_selectable)); }

// Changes the tint alone, so a pulse already running goes on undisturbed.
void B_d::turn_end_change(int kind) {
    if (already_turn_end() || end_button_type() == 0) return;
    if (platform::Image* turn = find(Family::turnend_selectable)) turn->color = kind == 0 ? yellow : green;
}

void B_d::time_change() {
    if (!rest_time_change()) return;
    auto r = total_sprite();
    auto digits = r ? r->s_right_number("rest_time") : nullptr;
    const board_plans::Timer_show show = board_plans::timer_show(rest_time());
    // The request is used up even when there are no digits to draw. Left standing, it would make
    // the next call set the digits and repeat the warning sound and jump.
    rest_time_change(false);
    if (!digits) return;
    digits->set_number(show.seconds);
    clock().remove_tweens(digits.get());
    // A jump cut short leaves the digits off their place and enlarged. They go back first, because
    // the reversed run returns to wherever the tween began.
    digits->set_position(timer_digits.x, timer_digits.y);
    digits->set_scale(0.5);
    if (!show.warn) return;
    if (SoundManagerS* sound = Toolkit::sound()) sound->playSound("cancel");
    clock().tween(digits.get(), 0.3, platform::Transitions::ease_out)
        .animate(digits->x, timer_digits_jump.x)
        .animate(digits->y, timer_digits_jump.y)
        .animate(digits->scale_x, timer_jump_scale)
        .animate(digits->scale_y, timer_jump_scale)
        .reverse()
        .repeat_count(2);
}

void B_d::time_on() {
    if (auto time = layer("time")) {
        // Whichever of time_on and time_off came last wins: the opposite fade is dropped and this
        // one goes on from the alpha reached.
        clock().remove_tweens(time.get());
        clock().tween(time.get(), 0.2, platform::Transitions::ease_in).animate(time->alpha, 1);
    }
}

void B_d::time_off() {
    if (auto time = layer("time")) {
        clock().remove_tweens(time.get());
        clock().tween(time.get(), 0.2, platform::Transitions::ease_in).animate(time->alpha, 0);
    }
}

}  // namespace kolvex
