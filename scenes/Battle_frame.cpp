// Battle: the frame loop of a running battle. It runs from the end of the mulligan to the end of
// the battle, once per clock frame (50 a second), and keeps four counters: the stamp cool-down,
// the disconnection balance, the opponent-hand fidget (display only) and the local player's turn
// timer. The puzzle and replays never attach it.
//
// The loop is an animatable of the device's animation clock, so the headless runs step it exactly
// like the tweens and delayed calls, frame by frame, and a battle stays reproducible.
#include <algorithm>
#include <memory>

#include "battle/Ability.h"
#include "battle/Rules_names.h"
#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/battle_log.h"
#include "core/S_d.h"
#include "platform/clock/Animatable.h"
#include "platform/clock/Juggler.h"
#include "platform/display/ScreenRandom.h"
#include "scenes/Battle.h"
#include "utls/Card.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {

// Calls each_frame once a clock frame until stopped or until its battle is gone.
class Battle_frame_loop : public platform::Animatable {
public:
    Battle_frame_loop(Battle& battle, std::shared_ptr<const bool> alive) : battle_(battle), alive_(std::move(alive)) {}
    // Only the clock steps it, and the clock asks finished() right before every step.
    void advance_time(double) override { battle_.each_frame(); }
    // Asked twice a frame. The battle stops the loop and clears its flag as it goes; the loop
    // shares the flag, so reading it stays safe after the battle is gone.
    bool finished() const override { return stopped || !*alive_; }
    bool stopped = false;

private:
    Battle& battle_;
    std::shared_ptr<const bool> alive_;
};

namespace {

constexpr int disconnect_limit = 700;
constexpr int background_timer_speed = 20;
constexpr int background_balance_speed = 10;
constexpr int fidget_first_wait = 150;
constexpr int fidget_first_spread = 200;
constexpr int fidget_spread = 150;
constexpr double fidget_lift = 30;
constexpr double fidget_up_seconds = 0.5;
constexpr double fidget_down_seconds = 0.3;

void play(const char* sound) {
    if (SoundManagerS* s = Toolkit::sound()) s->playSound(sound);
}

int whole(double fraction_times) { return static_cast<int>(fraction_times); }

}  // namespace

void Battle::start_frame_loop() {
    if (frame_loop_on() || ended_ || S_d::replay() || S_d::tumemasu()) return;
    frame_loop_ = std::make_shared<Battle_frame_loop>(*this, alive_);
    Board_env::clock().add(frame_loop_);
}

void Battle::stop_frame_loop() {
    // The clock lets go of it at its next sweep; stopping from inside the loop's own step is safe.
    if (frame_loop_) frame_loop_->stopped = true;
}

bool Battle::frame_loop_on() const { return frame_loop_ && !frame_loop_->stopped; }

void Battle::each_frame() {
    if (ended_ || B_d::end()) return;

    // Stamp cool-down: the stamp button comes back the frame the cool-down reaches 0.
    if (--B_d::emotion_time() == 0) B_d::emotion_start();

    // Disconnection balance: down while the own link is down, up while the opponent is silent,
    // otherwise back towards 0, so a short outage leaves no trace.
    int& balance = B_d::net_disconnect_count();
    if (B_d::net_disconnect())
        balance -= B_d::active() ? 1 : background_balance_speed;
    else if (B_d::net_disconnect_enemy())
        balance += B_d::active() ? 1 : background_balance_speed;
    else if (balance != 0)
        balance += balance > 0 ? -1 : 1;
    if (balance > disconnect_limit) {
        disconnect_win();
        return;
    }

    // Against the CPU the opponent's hand never fidgets and no turn timer runs.
    if (S_d::ai()) return;
    fidget();
    turn_timer();
}

// The opponent's hand lifts one card now and then while the opponent thinks online. Picture
// only: it draws from the screen's random numbers and changes no rule state.
void Battle::fidget() {
    if (S_d::ai() || S_d::replay() || S_d::tutorial()) return;
    if (B_d::available(B_d::mover())) return;
    if (B_d::net_disconnect() || B_d::net_disconnect_enemy()) return;
    if (B_d::selecting_exe() && B_d::effect_exe() && S_d::exe()) return;
    platform::ScreenRandom& random = platform::ScreenRandom::shared();
    int& count = B_d::enemy_pick_count();
    if (B_d::enemy_pick_reset()) {
        B_d::enemy_pick_reset(false);
        count = fidget_first_wait + whole(random.next() * fidget_first_spread);
    }
    const auto& hand = B_d::hand_A[static_cast<std::size_t>(1 - B_d::player())];
    // The opponent's hand is drawn at the top: towards the board is down the screen.
    const double towards_board = B_d::player() == 0 ? fidget_lift : -fidget_lift;
    if (B_d::enemy_pick() < 0 && !hand.empty()) {
        if (count > 0) {
            --count;
            return;
        }
        count = enemy_hand_wait_A[static_cast<std::size_t>(enemy_hand_wait_posi)] + whole(random.next() * fidget_spread);
        B_d::enemy_pick(whole(random.next() * static_cast<double>(hand.size())));
        const auto& card = hand[static_cast<std::size_t>(B_d::enemy_pick())];
        lifted_ = card;
        if (card && B_d::total_sprite())
            Board_env::clock()
                .tween(card.get(), fidget_up_seconds, platform::Transitions::ease_out)
                .animate(card->y, card->y + towards_board);
        return;
    }
    if (--count != 0 || B_d::enemy_pick() < 0) return;
    // Only a card that is still lifted and still in the hand goes back down.
    const auto card = lifted_.lock();
    const bool in_hand = card && std::find(hand.begin(), hand.end(), card) != hand.end();
    if (in_hand && B_d::total_sprite())
        Board_env::clock()
            .tween(card.get(), fidget_down_seconds, platform::Transitions::ease_out)
            .animate(card->y, card->y - towards_board);
    lifted_.reset();
    B_d::enemy_pick(-1);
    count = enemy_hand_choice_A[static_cast<std::size_t>(enemy_hand_choice_posi)] + whole(random.next() * fidget_spread);
}

// The local player's turn timer. It runs online only, on the local player's turn, while input is
// open or a choice waits for the player; an animation or the rules engine running with input
// locked holds it. While the opponent is silent it stands still, so no time-out is logged against
// an opponent who cannot answer.
void Battle::turn_timer() {
    if (B_d::time_up() || S_d::tutorial() || S_d::ai() || S_d::replay()) return;
    if (!B_d::available(B_d::mover())) return;
    if (!B_d::selecting_exe() && !B_d::effect_exe() && S_d::exe()) return;
    int& rest = B_d::rest_time();
    if (rest > 0) {
        if (rest % frames_per_second == 0) B_d::rest_time_change(true);
        if (!B_d::net_disconnect_enemy()) {
            rest -= B_d::active() ? 1 : background_timer_speed;
            B_d::time_change();
        }
        return;
    }
    // Time is up: the open choice takes its default, or the turn ends. time_up stays set, so the
    // chain continuation ends the turn once a resolved choice leaves it open.
    B_d::time_up(true);
    remove_selectable();
    const Value entry = time_out_entry();
    if (entry[0] == 2) {
        use_time = true;
        B_d::message_change(0);
    } else {
        play("decide");
    }
    battle_log("the turn time ran out; logged " + entry.dump());
    write(entry);
}

// ---- disconnection ends -------------------------------------------------------------------------
// The code-13 entry names the loser and goes into the log after the game end has run; it is never
// sent and nothing runs it.

void Battle::disconnect_win() {
    if (B_d::end() || ended_) return;
    game_end_remove();
    B_d::message_change(31, true);
    B_d::finish_type("disconnect");
    const int opponent = 1 - B_d::player();
    ability->finish(opponent);
    B_d::phase().push_back(Value::array({13, opponent}));
}

void Battle::disconnect_lose() {
    if (B_d::end() || ended_) return;
    game_end_remove();
    B_d::message_change(30, true);
    ability->finish(B_d::player());
    B_d::phase().push_back(Value::array({13, B_d::player()}));
}

}  // namespace kolvex
