#pragma once
// Battle: the controller of one battle, from its set-up through the mulligan and the turns to the
// result. The home hub makes one per battle after the battle state (B_d) has been reset and filled
// for the mode, and drops it when the battle ends; the developer CLI and the tests make it directly
// and step the animation clock.
//
// Every decision of either side enters as one entry of the action log (B_d::phase) and only
// execute_message makes it take effect: the executors pay the costs and start the rules engine;
// when the engine's stack runs empty, after_use_ability runs the continuation left in
// B_d::next_function or decides who acts next. Entries that come from outside the device (the CPU
// worker, a replay, the peer) are checked by check_entry before they run.
//
// Modes built here: against the CPU, the tutorial and the puzzle (the local side is driven through
// the same entries; the puzzle is read from its save record), and the replay of a stored battle
// (Battle_replay.cpp). Online keeps its switch; the frame loop's turn timer and disconnection
// balance are the online parts that run here already.
//
// The routines are split by group: Battle.cpp (construction, hooks, the CPU side), Battle_log.cpp
// (the action log and its dispatcher), Battle_actions.cpp (the executors), Battle_turn.cpp (start,
// mulligan and the turn cycle, the chain continuation), Battle_choice.cpp (choices), Battle_end.cpp
// (game end and rewards), Battle_legal.cpp (what the side to move may do, the highlights and
// prompts of the local player's input), Battle_frame.cpp (the frame loop: stamp cool-down,
// disconnection balance, opponent-hand fidget, turn timer), Battle_preview.cpp (the card preview).
//
// Main thread of the device only; the state lives in B_d and S_d (thread_local).
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/value.h"

namespace kolvex {
namespace platform {
class DisplayObject;
class TouchEvent;
}  // namespace platform

class Ability;
class Effect;
class Card;
struct Unit_record;
class Battle_frame_loop;
class Battle_touch;
class Battle_menu;
class Battle_stamps;
class Battle_tutorial;
struct Play_answer;

class Battle {
public:
    // What a side decides, asked with a kind: 0 its next action, 1 a target or card choice (the
    // pending step is at the front of B_d::stock), 2 a hand card, 3 the mulligan (a list of the
    // dealt card ids to send back). The answer is one action-log entry.
    // The CPU side is asked kinds 0 and 1; an answer the rules cannot apply becomes a turn end
    // (kind 0) or keeps the engine's default (kind 1).
    using Cpu_policy = std::function<Value(int kind)>;
    // The local side: a headless driver answers with an entry that is appended and run; null
    // leaves the battle waiting for touches.
    using Local_policy = std::function<Value(int kind)>;

    // Builds the battle for the mode already set in S_d and B_d (see the header comment).
    explicit Battle(bool build_board = true);
    ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    std::shared_ptr<Effect> effect;
    std::unique_ptr<Ability> ability;

    Cpu_policy cpu_policy;
    Local_policy local_policy;
    // Called once when the battle has ended, been scored and saved (loser side, -1 a draw).
    std::function<void(int)> on_end;
    // The one way out of the battle screen (the result panel's button, giving up the puzzle); the
    // home hub returns to its tabs. Unset: the battle just stays (the standalone screen closes).
    std::function<void()> on_exit;
    void leave();

    // The touch side of the battle screen, made with the board (null in rules-only battles):
    // the hand and field input, the menu with the top bar and the result panel, the stamps (not
    // in replays, the puzzle and the tutorial) and the tutorial driver (only in the tutorial).
    std::unique_ptr<Battle_touch> touch;
    std::unique_ptr<Battle_menu> menu;
    std::unique_ptr<Battle_stamps> stamps;
    std::unique_ptr<Battle_tutorial> tutorial;

    // ---- start and turns (Battle_turn.cpp) ----------------------------------------------------
    void load_ready_2();
    void game_start();
    void game_start_2();
    void turn_start(bool first = false);
    void turn_end();
    void game_end_remove();
    void after_use_ability();

    // ---- mulligan (Battle_turn.cpp) -----------------------------------------------------------
    void marigan_draw_card();
    // The local side sends back these card instance ids (at most the exchanges left) and decides.
    void marigan_decide(const std::vector<int>& exchange_ids = {});
    void marigan_decide_2();

    // ---- replay playback (Battle_replay.cpp) ---------------------------------------------------
    // The recorded mulligan is shown step by step (entries 0 and 1 of the log are the two sides'
    // lists of card numbers sent back); then every entry runs on a step tap or, in automatic
    // playback, at once. Nothing runs beyond the end of the log.
    void marigan_draw_card_replay();
    void marigan_draw_card_replay_2();
    void marigan_draw_card_replay_3();
    void marigan_draw_card_replay_4();
    void marigan_decide_replay();
    void next_replay();
    // A tap on "replay_auto", "replay_auto_stop" or "replay_end".
    void replay_touch(const std::string& button);
    // A tap on the step button: the next mulligan step or log entry, or leaving once it is over.
    void replay_step();

    // ---- action log (Battle_log.cpp) ----------------------------------------------------------
    void network_message(bool start = false);
    void execute_message();
    // Appends one entry and hands it on: the writers' protocol.
    void write(const Value& entry);
    void write(Value&& entry);
    // Whether an entry from outside the device may run now: a known code, sides 0 or 1, places in
    // range, the card in that side's hand and affordable. `why` names the first fault.
    static bool check_entry(const Value& entry, std::string* why = nullptr);
    // Whether a planned action of `side` (code 1-5, 7, 10, 11, or the turn end) is among what the rules
    // allow that side now (Battle_cpu_check.cpp).
    bool cpu_answer_legal(const Value& entry, int side, std::string* why = nullptr);
    // The planner does not see lava: a planned summon onto a lava cell of `side` is moved to an
    // open cell of that side when there is one.
    static Value steer_off_lava(Value entry, int side);

    // ---- choices (Battle_choice.cpp) ----------------------------------------------------------
    void effect_select(int mode, const Value& mask, const Value& A);
    void card_select(int P);
    void effect_selected(int side, int place);
    void card_selected(int side, int card_id);
    // The entry the turn timer logs when it runs out now: the marked target (or -1, -1), the
    // engine's default hand card, or the turn end when no choice is open.
    Value time_out_entry() const;
    // The last target mask the engine gave (the choice table of check_target), or null.
    Value choice_mask;

    // ---- executors (Battle_actions.cpp) -------------------------------------------------------
    void add_history(int card_number);

    // ---- what the side to move may do (Battle_legal.cpp) ---------------------------------------
    // Every entry the side P may log now as an action (summons, spells with each target, moves,
    // attacks, Jewel powers, awakening, blessings), in a fixed order; the turn end is not listed.
    std::vector<Value> legal_actions(int P);
    // The same entries as plain numbers [code, side, a, b, c], in the same order: the headless
    // drivers and the planner's check list them at every decision and turn only one into a log entry.
    using Legal_entry = std::array<int, 5>;
    // The list is kept by the battle until the next listing.
    const std::vector<Legal_entry>& legal_entries(int P);
    static Value entry_value(const Legal_entry& e);
    struct Actions {
        bool attack = false;
        bool move = false;
    };
    // What the unit of side P in `cell` may still do this turn.
    static Actions action_enable(int P, int cell);
    // Attack targets of the unit on (P, place): [place on side 1 - P], taunt and straight attack
    // applied.
    static std::vector<int> attack_targets(int P, int place);
    static std::vector<int> move_targets(int P, int cell);

    // ---- highlights and prompts of the local player's input (Battle_legal.cpp) ------------------
    // The target mask: per side a flag per place (0-2 cells, 3 avatar, 4 Jewel, 5 awakening
    // allowed); `free` is row 2's one flag (a held spell needs no target, or a choice is a lane).
    // The touch handlers accept a release only where it is set; every recomputation clears it.
    struct Mask {
        std::array<std::array<bool, 6>, 2> place{};
        bool free = false;
        bool at(int side, int p) const {
            return side >= 0 && side < 2 && p >= 0 && p < 6 && place[static_cast<std::size_t>(side)][static_cast<std::size_t>(p)];
        }
        void clear() { *this = Mask{}; }
    };
    Mask e_A;
    // One lit place: mode 0 a pulse in `colour` with `period` seconds, 1 the ripple on the acting
    // source, 2 the awakening marker.
    struct Highlight {
        int side = 0;
        int place = 0;
        int colour = 0x00FF00;
        double period = 0.5;
        int mode = 0;
        bool operator==(const Highlight&) const = default;
    };
    // What is lit now, in the order it was lit, and the hand cards that pulse (instance id and
    // colour); remove_selectable empties both. The board draws them; headless runs read them.
    std::vector<Highlight> highlights;
    std::vector<std::pair<int, int>> hand_pulses;
    // The lanes lit for a lane choice, in screen order (0 the local player's left).
    std::vector<int> lane_highlights;
    // The status icons pulse from the first recomputation after an entry until the next entry.
    bool status_tween = false;

    // The local player's input opens: recompute the mask and the highlights for the side to move.
    void field_selectable();
    // A hand card is held (B_d::pick): where it may be played, and the prompt.
    void hand_selectable();
    // The playable cards of side P's hand pulse.
    void hand_enable(int P);
    // Marks one actor (0-2 a unit, 3 the avatar, 4 the Jewel) and lights its targets: `targets`
    // is the 2 x 4 flag list of a targeted Jewel power, `awaken` offers the awakening.
    void action_selectable(int place, const Value& targets = Value(), bool awaken = false, bool attackable = true);
    static bool detect_skill(int skill, const Unit_record* unit);
    // The check of side P's Jewel power now (0 no target, 1 targets, 2 not usable).
    Play_answer jewel_check(int P);

    // ---- card preview (Battle_preview.cpp) -----------------------------------------------------
    // The preview's part of a touch on a hand card, a unit or a used-pile card (the touched view
    // is the event's current target): a card of the used pile opens at once, a hand card or a unit
    // after a still hold of 0.4 s; moving 10 px or lifting the finger cancels the hold.
    void samune_touch(platform::TouchEvent& event);
    // The open preview: zero or one large card view. A touch on it closes it.
    std::vector<std::shared_ptr<Card>> samune;
    // The card number and the values the open preview shows ([[cost, colour], skills, doll,
    // [attack, colour], [health, colour]]); -1 and null when closed.
    int samune_number = -1;
    Value samune_state;
    // Closes the open preview (the battle menu and the battle end close it too).
    void erace_samune();

    // ---- game end and rewards (Battle_end.cpp) ------------------------------------------------
    void game_end(int loser);
    bool ended() const { return ended_; }
    // The local player gives up (the menu's surrender): not while either link is down; online the
    // opponent is told first, then the rules engine ends the battle with the local side losing.
    // False when it was not carried out.
    bool give_up();
    // The result panel's lines (each with its leading line break), set by game_end.
    std::string result_text;
    int result_loser() const { return loser_; }

    // ---- frame loop and timers (Battle_frame.cpp) ----------------------------------------------
    // One step of the battle's frame loop: the stamp cool-down, the disconnection balance, the
    // opponent-hand fidget and the local player's turn timer with its time-up entries.
    void each_frame();
    // Attaches the frame loop to the animation clock (once; the end of the mulligan calls it in
    // CPU, online and tutorial battles). game_end_remove detaches it.
    void start_frame_loop();
    bool frame_loop_on() const;
    // The disconnection ends: the opponent stayed silent (win) or the own link stayed down (loss).
    void disconnect_win();
    void disconnect_lose();
    // Frames a lifted opponent card stays up and frames between two lifts; each battle uses one
    // entry of each, drawn from the screen's random numbers when the battle is made.
    static constexpr std::array<int, 4> enemy_hand_wait_A{30, 80, 130, 180};
    static constexpr std::array<int, 4> enemy_hand_choice_A{150, 200, 250, 300};
    int enemy_hand_wait_posi = 0;
    int enemy_hand_choice_posi = 0;

    // ---- online (Battle_online.cpp) -------------------------------------------------------------
    // Set for an online battle: sends one opponent message (kind and fields, without the challenge
    // id). Own entries then travel as the log tail before they run; the opponent's arrive through
    // the matchmaker's merge.
    std::function<void(const std::string&)> send_online;
    bool online() const { return static_cast<bool>(send_online); }
    // The "execution" message: the last five entries, the log length and the turn time used.
    void send_tail();
    // The peer's mulligan list is in its log entry: once the own list is there too, apply the
    // peer's exchange here and complete the mulligan.
    void peer_marigan();
    // After the opponent's link came back: the own log tail (and the own mulligan list while the
    // mulligan runs) once more.
    void reconnect_execute();
    void reconnect_marigan_execute();
    // Once, at the turn start at which now_turn is 3, in a room battle whose password begins
    // "match": the opponent's id joins the league list entry of that password (saved).
    void league_note();
    // The online part of the game end (Battle_online_end.cpp): the rating settled and told, the
    // room bonus limit, the player-battle bonuses (lines added to `text`, gold to `owed`); and
    // after a win, the kind's won count with its milestones.
    void online_end_lines(int loser, std::string& text, int& owed);
    void online_win_bonus(std::string& text, int& owed);

    // ---- deck building (Battle.cpp) -----------------------------------------------------------
    void deck_make(bool marigan = false);

    // State digest of the rules' view of the battle (sides, hands, decks, board).
    static std::string digest();

    // Frames the turn timer runs in online battles and the CPU pacing, in seconds.
    static constexpr double ai_delay = 1;
    static constexpr double ai_delay_2 = 0.4;

    std::vector<int> replay_top_A;
    std::array<int, 4> n_A{};
    std::array<int, 2> select{-1, -1};
    bool use_time = false;
    int cpu_requests = 0;  // requests sent to the CPU side; replies are tied to their number
    int refused_entries = 0;  // entries and answers refused by check_entry (logged each)

private:
    friend class Battle_test_access;
    friend class Battle_touch;
    friend class Battle_menu;
    friend class Battle_tutorial;

    // Battle_turn.cpp
    void turn_start_1_wait();
    void turn_start_2();
    void turn_end_2();
    void turn_end_3();
    void after_use_ability_2();
    void after_use_ability_3();
    void open_local(int kind);

    // Battle_actions.cpp
    void set_field(int side, int card_id, int cell);
    void blessing(int side, int card_id);
    void use_spell(int card_id, int target_side, int target_place);
    void pay_card(int side, int card_id);
    void play_card();
    void move_field(int side, int from, int to);
    void attack(int side, int from, int target);
    void gem_power(int side, int place, int target_side, int target_place);
    void gem_power_3();
    void gem_awaking(int side);
    void over_card(int side, const Value& ids);

    // Battle.cpp: the CPU side.
    void ai_wait();
    void ai_select();
    void take_cpu_reply(int request, Value entry, int kind);
    void ask_cpu(int request, int kind);
    void poll_worker(int request, int kind, int frames);
    void list_legal_entries(int P, std::vector<Legal_entry>& out);
    bool worker_ready_ = false;  // the worker was told this battle's tables
    int worker_gem_ = -1;        // the CPU Jewel the worker was told
    // A request the worker leaves unanswered this long is answered by the rules' default.
    static constexpr int worker_patience_frames = 500;
    // While a policy answers and its answer is checked, the state stands still: the actions are
    // listed once for both. On from ask_cpu until the answer is written. legal_memo_ holds the
    // last listing either way; legal_memo_side_ names its side only while the memo is on.
    bool legal_memo_on_ = false;
    int legal_memo_side_ = -1;
    std::vector<Legal_entry> legal_memo_;
    std::vector<Card*> legal_hand_;  // the listing's sorted hand, kept between listings

    // Battle_replay.cpp
    void attach_replay_touches();
    void replay_next_entry();
    void leave_replay();
    bool replay_left_ = false;
    bool marigan_showing_ = false;  // the recorded mulligan is on display
    // The playback waits for a step: set where a step ends in step mode, taken by the step that
    // runs next. A tap while anything else clears the input lock mid-chain does nothing.
    bool replay_waiting_ = false;

    // Battle_log.cpp: an entry as its executor reads it, taken from the log once it is checked:
    // its numbers (an end entry's side in n[1]) and, for a discard (code 8), its card list.
    struct Entry_args {
        std::array<int, 5> n{};
        Value ids;
    };
    static Entry_args entry_args(const Value& checked);
    void run_entry(const Entry_args& e);
    // Battle_choice.cpp: ends every highlight; lights the targets of a choice.
    void remove_selectable();
    void effect_selectable(int mode, const Value& mask);
    // Battle_legal.cpp: lights one place (kept in highlights, drawn on the board).
    void light(int side, int place, int colour, double period, int mode = 0);
    // Whether a lane may have been lit on the board since remove_selectable last ended the lanes
    // (at first the board's state is not known). The board keeps its lit places itself.
    bool lanes_lit_ = true;
    // Starts or stops the pulse of the status icons shown on the units (board only).
    void status_pulse(bool on);

    // Battle_turn.cpp: n cards from the top of a side's pile into its hand, each with the next id.
    static void deal(int side, int n);

    // Battle_online.cpp
    void marigan_online(const Value& own_list);
    void apply_peer_exchange(int side, const Value& list);
    bool marigan_done_ = false;
    bool league_noted_ = false;

    // Battle_preview.cpp
    void samune_appear(const std::shared_ptr<platform::DisplayObject>& view);
    void cancel_samune_hold();
    double before_x = 0, before_y = 0;  // where a touch that may become a hold began
    int samune_hold_ = 0;               // the clock target of a pending preview opening

    // Battle_frame.cpp
    void stop_frame_loop();
    void fidget();
    void turn_timer();
    std::shared_ptr<Battle_frame_loop> frame_loop_;
    std::weak_ptr<Card> lifted_;  // the opponent card the fidget lifted

    // Pauses on the animation clock; fn is dropped with the battle.
    void wait(double seconds, std::function<void()> fn);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int local_requests_ = 0;    // asks of the local driver; only the newest is answered
    bool ended_ = false;
    bool paid_ = false;
    int loser_ = -2;
    int play_side_ = 0;         // the side whose card is being played
    std::shared_ptr<Card> playing_;
    int playing_number_ = 0;    // the played card's number, attack and health as the hand showed
    int played_attack_ = 0;
    int played_health_ = 0;
};

}  // namespace kolvex
