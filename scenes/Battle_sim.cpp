/*
 * Plays a whole battle without a player at the controls, taking each side's decisions from seeded
 * random choices, a planner function or a recorded log. The public entry points settle the decks
 * and settings and hand them to run(), which resets the shared state, builds the Battle, hooks in
 * one policy per side and steps the clock until the battle ends, the turn limit is reached or
 * nothing moves. Battle state lives in B_d and the settings and tables in S_d, so the reset must
 * come before the set-up and the set-up before the Battle. A replay follows the same path, with
 * its log checked first and its entries used as the answers.
 */
#include "scenes/Battle_sim.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>
#include <sstream>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Board_rules.h"
#include "battle/Flow_motion.h"
#include "battle/battle_log.h"
#include "core/G_d.h"
#include "core/NumberText.h"
#include "core/S_d.h"
#include "core/Save_record.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "platform/display/ScreenRandom.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Battle.h"
#include "scenes/Cpu_request.h"
#include "utls/Card.h"
#include "utls/Sfmt.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

constexpr std::size_t cpu_name_column = 0;
constexpr std::size_t cpu_gem_column = 1;
constexpr std::size_t cpu_face_column = 3;
constexpr std::size_t cpu_bonus_column = 3;  // + level
constexpr std::size_t cpu_deck_column = 18;  // + level
constexpr int frame_limit_per_turn = 20000;  // a turn that takes longer than this is a stall
constexpr int local_jewel = 2;                // ruby, the Jewel a fresh battle state holds

// Turns a list of card numbers into copies per card number: {3, 1, 3} becomes {0, 1, 0, 2}. The
// result is only as long as the highest number needs, and an empty list gives an empty result.
std::vector<int> counts_of(const std::vector<int>& cards) {
    std::vector<int> counts;
    for (const int c : cards) {
        // A negative number cast to size_t would become an enormous index, so it is dropped before
        // the resize.
        if (c < 0) continue;
        if (counts.size() <= static_cast<std::size_t>(c)) counts.resize(static_cast<std::size_t>(c) + 1, 0);
        ++counts[static_cast<std::size_t>(c)];
    }
    return counts;
}

// Tested before get<int>(), so that a wider integer is turned away instead of being narrowed to
// some other number.
bool is_int32(const Value& x) {
    return x.is_number_integer() && x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max();
}

// A table cell's list of numbers: a list, one number, or a "." separated text; pieces that are not
// 32-bit numbers are skipped.
std::vector<int> ints_of(const Value& v) {
    std::vector<int> out;
    if (v.is_array()) {
        for (const Value& x : v)
            if (is_int32(x)) out.push_back(x.get<int>());
    } else if (is_int32(v)) {
        out.push_back(v.get<int>());
    } else if (v.is_string()) {
        std::stringstream in(v.get<std::string>());
        std::string item;
        while (std::getline(in, item, '.')) {
            int n = 0;
            const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), n);
            // The end test demands that the whole piece is a number: "3.x.12" gives 3 and 12, and
            // "12x" gives nothing. Negative pieces of a text are dropped too, while a list may
            // hold negative numbers.
            if (!item.empty() && ec == std::errc() && end == item.data() + item.size() && n >= 0) out.push_back(n);
        }
    }
    return out;
}

// The answer a replay gives where its log holds nothing it can use: the engine's default for the
// question asked (no target, no card) or a turn end.
Value safe_default(bool target_question, bool card_question) {
    // The target question is tested first, so it wins if both flags are set; with neither set the
    // answer ends the turn.
    if (target_question) return Value::array({6, 0, 0, -1, -1});
    if (card_question) return Value::array({9, B_d::mover(), -1, 0, 0});
    return Value::array({2, 0, 0, 0, 0});
}

// A log entry a replay can hand to the battle: a list opening with a known code. Code 13 (an end
// by disconnection) is decided by each device itself and is never a recorded decision.
bool usable_entry(const Value& e) {
    if (!e.is_array() || e.empty() || !is_int32(e[0])) return false;
    const int code = e[0].get<int>();
    // Codes 1 to 11 and 14 pass. Only the opening code is judged here; the rest of the entry goes
    // to the battle as it was recorded.
    return code >= 1 && code <= 14 && code != 12 && code != 13;
}

// One side's decisions: a seeded legal-random choice among what the rules allow now.
class Driver {
public:
    // Keeps a reference to the battle, which must outlive the driver. The generator is seeded once
    // and then runs on, so an answer depends on how many draws came before it as well as on the
    // state of the battle.
    Driver(Battle& b, int side, std::uint32_t seed) : b_(b), side_(side), rng_(seed) {}

    Value answer(int kind) {
        if (kind == 3) {
            // Mulligan: send back each dealt card with probability 1/4.
            Value ids = Value::array();
            // Empty hand slots are skipped before the draw, so they use up no random number. The
            // answer lists total_card_number values, whereas a log's mulligan entry is matched by
            // card_number.
            for (const auto& c : B_d::hand_A[static_cast<std::size_t>(side_)])
                if (c && pick(4) == 0) ids.push_back(c->total_card_number);
            return ids;
        }
        // Only the local player's side chooses targets at random; the other side answers with no
        // target and makes no draw.
        if (kind == 1 && side_ != B_d::player()) return Battle::entry_value({6, side_, 0, -1, -1});
        if (kind == 2) {
            std::vector<int> ids = Ability::sorted_hand_ids(B_d::mover());
            // The -1 in front makes "no card" one of the equal choices, one in four with three
            // cards in hand, and keeps the list from being empty when it is indexed.
            ids.insert(ids.begin(), -1);
            return Battle::entry_value({9, B_d::mover(), ids[static_cast<std::size_t>(pick(static_cast<int>(ids.size())))], 0, 0});
        }
        if (kind == 1) {
            if (b_.choice_mask.is_array() && b_.choice_mask.size() >= 2) {
                // Starts with the "no target" pair, so declining is as likely as any one flagged
                // place and the list can be indexed even when the mask flags nothing.
                std::vector<std::pair<int, int>> flagged{{-1, -1}};
                for (int s = 0; s < 2; ++s)
                    for (int p = 0; p < 4; ++p) {
                        const Value& row = b_.choice_mask[static_cast<std::size_t>(s)];
                        if (row.is_array() && static_cast<std::size_t>(p) < row.size() && row[static_cast<std::size_t>(p)] == true)
                            flagged.emplace_back(s, p);
                    }
                const auto [s, p] = flagged[static_cast<std::size_t>(pick(static_cast<int>(flagged.size())))];
                return Battle::entry_value({6, 0, 0, s, p});
            }
            // Without a mask the offered choices are used. Here no "none" option is added, so an
            // offer that is not empty is always taken up.
            const auto& offer = B_d::choice_A();
            if (!offer.empty())
                return Battle::entry_value({6, 0, 0, 0, offer[static_cast<std::size_t>(pick(static_cast<int>(offer.size())))]});
            return Battle::entry_value({6, 0, 0, -1, -1});
        }
        const std::vector<Battle::Legal_entry>& legal = b_.legal_entries(side_);
        // A turn end one time in (legal + 1), at least one in four.
        const int n = static_cast<int>(legal.size());
        // With 2 legal entries pick(4) ends the turn a quarter of the time; with 9, pick(10) ends
        // it a tenth of the time. With none, the turn ends without a draw.
        if (n == 0 || pick(std::max(4, n + 1)) == 0) return Battle::entry_value({2, 0, 0, 0, 0});
        return Battle::entry_value(legal[static_cast<std::size_t>(pick(n))]);
    }

private:
    // A question with a single option makes no draw, so it does not shift the random sequence of
    // later answers. This also keeps a zero or negative n away from the remainder.
    int pick(int n) { return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }

    Battle& b_;
    int side_;
    std::mt19937 rng_;
};

// The planner's side of a battle: builds each request from the battle, asks the planner, checks
// the answer against the rules and keeps the figures the audit reads.
class Planned {
public:
    // Holds references to the battle, the set-up and the result, all of which must outlive it. The
    // result is written while the battle runs, not at its end.
    Planned(Battle& b, const Sim_setup& setup, Sim_result& result) : b_(b), setup_(setup), result_(result) {}

    // Kind 0, again whenever an ability has turned the side's Jewel since.
    void start(int side) {
        const auto i = static_cast<std::size_t>(side);
        if (!setup_.planner[i]) return;
        // Whatever the planner returns for kind 0 is dropped; the call only informs it. The Jewel
        // it was told about is then remembered, so that answer() can notice a change.
        setup_.planner[i](cpu_request::kind0(side));
        told_gem_[i] = B_d::gem()[i];
    }

    // kind 0 the next action, 1 a target, 2 a hand card, 3 the mulligan (as the battle asks).
    Value answer(int side, int kind) {
        // The mulligan and hand-card questions get fixed answers and never reach the planner, so
        // neither counts as a request.
        if (kind == 3) return Value::array();  // a planned side keeps its opening hand
        if (kind == 2) return Value::array({9, B_d::mover(), -1, 0, 0});
        const bool target = kind == 1;
        // A local target question without a mask is declined here, before any request is built.
        if (target && side == B_d::player() && !b_.choice_mask.is_array()) return Value::array({6, side, 0, -1, -1});
        // The planner must hear of a turned Jewel before it gets the next request, or it would
        // plan with the old one.
        if (told_gem_[static_cast<std::size_t>(side)] != B_d::gem()[static_cast<std::size_t>(side)]) start(side);
        // Request kinds are one higher than the battle's own: an action (0) goes out as kind 1 and
        // a target (1) as kind 2.
        const Value request = target ? cpu_request::kind2(*b_.ability, side) : cpu_request::kind1(*b_.ability, side);
        // A null request means there is nothing to put to the planner, so this returns before the
        // request is counted.
        if (request.is_null()) return Value::array({6, side, 0, -1, -1});
        ++result_.planner_requests;
        Value entry = setup_.planner[static_cast<std::size_t>(side)](request);
        // The observer sees the answer exactly as the planner gave it, before it is steered or
        // replaced below.
        if (setup_.on_request) setup_.on_request(side, request, entry);
        // Repeats are counted within one turn only, so the remembered pairs are dropped as soon as
        // the turn number changes.
        if (B_d::now_turn() != turn_) {
            turn_ = B_d::now_turn();
            seen_.clear();
        }
        // The insert fails when the same request has already had the same answer this turn. Such
        // an answer is counted but still used.
        if (!seen_.insert(request.dump() + entry.dump()).second) ++result_.repeated_answers;
        if (!target) entry = Battle::steer_off_lava(std::move(entry), side);
        std::string why;
        // The shape is tested before the rules, so the rule checks are only given lists of five.
        // An answer of the wrong shape fails with `why` still empty, and the refusal text then
        // shows empty brackets.
        const bool ok = target ? entry.is_array() && entry.size() == 5 && entry[0] == 6 && Battle::check_entry(entry, &why)
                               : entry.is_array() && entry.size() == 5 && b_.cpu_answer_legal(entry, side, &why);
        if (!ok) {
            ++result_.planner_refused;
            const std::string text = "planner answer " + entry.dump() + " of side " + std::to_string(side) + " refused (" +
                                     why + ") for request " + request.dump();
            battle_log(text);
            result_.planner_refusals.push_back(text);
            // A refused answer is replaced, not asked again: no target for a target question, a
            // turn end for an action. A planner that keeps giving bad answers therefore cannot
            // hold up the battle.
            entry = target ? Value::array({6, side, 0, -1, -1}) : Value::array({2, 0, 0, 0, 0});
        }
        return entry;
    }

private:
    Battle& b_;
    const Sim_setup& setup_;
    Sim_result& result_;
    int turn_ = -1;
    std::set<std::string> seen_;
    // The starting -1 lies outside the 0 to 4 that set-up gives a Jewel, so a side that was never
    // told counts as changed.
    std::array<int, 2> told_gem_{-1, -1};
};

// Runs one battle from fresh state to its result. With `recorded` null the planners or random
// drivers decide; otherwise the answers come from that list, which must stay alive for the whole
// call. The decks are used as given, so any fallback for an empty one belongs to the caller.
Sim_result run(const Sim_setup& setup, const std::vector<int>& deck0, const std::vector<int>& deck1,
               const Value* recorded) {
    const int seed = setup.seed, cpu = setup.cpu, level = setup.level, turn_limit = setup.turn_limit;
    const bool build_board = setup.build_board;
    Battle_sim::ensure_tables();
    // A headless battle never touches the player's store, and its screen draws repeat per seed.
    if (!S_d::has_local_store()) S_d::local_store(platform::KeyValueStore::in_memory());
    // The product is unsigned and wraps, so a large seed is well defined.
    platform::ScreenRandom::shared().seed(static_cast<std::uint32_t>(seed) * 747796405U + 1U);
    platform::Juggler clock;
    // The toolkit is given the address of a local clock, which is why it is set back to null
    // before the function returns.
    Toolkit::set_clock(&clock);
    auto cards = std::make_shared<platform::AssetStore>("asset_manager_2");
    auto effects = std::make_shared<platform::AssetStore>("asset_manager");
    G_d::asset_manager_2(cards);
    G_d::asset_manager(effects);

    Battle_sim::reset_state(seed);
    B_d::now_cpu(cpu);
    B_d::now_lv(level);
    B_d::moto_deck({deck0, deck1});
    // The local Jewel is set like the CPU's: the reset leaves it, and an ability may have turned it.
    B_d::gem()[0] = local_jewel;
    Battle_sim::set_up_cpu_side(cpu, level);
    // Only the Jewel comes from row `cpu0` here; its deck has already been chosen by play() or
    // read from the log. The clamp keeps a table value within 0 to 4.
    if (setup.cpu0 >= 0) {
        const Value& rows = S_d::cpu_data();
        const auto row0 = static_cast<std::size_t>(setup.cpu0);
        if (rows.is_array() && row0 < rows.size() && rows[row0].is_array() && rows[row0].size() > cpu_gem_column)
            B_d::gem()[0] = std::clamp(NumberText::value_to_int(rows[row0][cpu_gem_column]), 0, 4);
    }
    // The action log must start empty, because a replay uses its current length as the index of
    // the next recorded entry.
    B_d::phase(Value::array());
    B_d::now_phase(0);
    S_d::random(std::make_shared<Sfmt>(seed));

    // Declared outside the inner block because the policies and the planner side write to it
    // through references; the battle and its hooks are gone before it is returned.
    Sim_result result;
    {
        // Without a board nothing is shown: the card-flow motions jump to their ends.
        const Flow_motion::Still still(!build_board);
        Battle battle(build_board);
        // The two sides get different multipliers and offsets, so their random streams differ even
        // for seed 0, which starts them at 1 and 7.
        Driver local(battle, 0, static_cast<std::uint32_t>(seed) * 2654435761U + 1);
        Driver cpu_side(battle, 1, static_cast<std::uint32_t>(seed) * 2246822519U + 7);
        // A replay answers every request with the log's entry at the index it will be written to:
        // the battle asks one question at a time and writes each answer at the log's end, and the
        // entries it writes by itself it writes again at the same points.
        // `target_kind` and `card_kind` are the kinds of the asking policy that stand for a
        // target question and a hand-card question.
        auto from_log = [&](int kind, int target_kind, int card_kind) -> Value {
            const Value& phase = *recorded;
            if (kind == 3) {
                Value ids = Value::array();
                // Remembers the cards already matched. If the log sends back card 7 twice, the
                // second 7 has to find another copy in the hand and not the first one again.
                std::vector<int> taken;
                if (phase.is_array() && !phase.empty() && phase[0].is_array())
                    for (const Value& n : phase[0])
                        for (const auto& c : B_d::hand_A[0])
                            if (c && Value(c->card_number) == n &&
                                std::find(taken.begin(), taken.end(), c->total_card_number) == taken.end()) {
                                taken.push_back(c->total_card_number);
                                ids.push_back(c->total_card_number);
                                break;
                            }
                return ids;
            }
            const std::size_t at = B_d::phase().size();
            // Past the end of the log each question is answered with a turn end and noted in
            // `refused`, so the battle goes on under its usual limits.
            if (!phase.is_array() || at >= phase.size()) {
                result.refused.push_back("the log ends at entry " + std::to_string(at));
                return Value::array({2, 0, 0, 0, 0});
            }
            if (!usable_entry(phase[at])) {
                result.refused.push_back("entry " + std::to_string(at) + " cannot be replayed; its safe default runs");
                ++result.refused_entries;
                return safe_default(kind == target_kind, kind == card_kind);
            }
            return phase[at];
        };
        Planned planned(battle, setup, result);
        if (recorded) {
            // The local driver is asked 0 for an action, 1 for a target, 2 for a hand card; the
            // CPU's 0 for an action and 1 for a target.
            battle.local_policy = [&](int kind) { return from_log(kind, 1, 2); };
            // The -1 matches no question kind, so the CPU's side never gets the hand-card default.
            battle.cpu_policy = [&](int kind) { return from_log(kind, 1, -1); };
        } else {
            if (setup.planner[0]) {
                // The planner is told its side and Jewel before the battle can ask it anything.
                // The Jewels are already set at this point.
                planned.start(0);
                battle.local_policy = [&](int kind) { return planned.answer(0, kind); };
            } else {
                battle.local_policy = [&](int kind) { return local.answer(kind); };
            }
            if (setup.planner[1]) {
                planned.start(1);
                battle.cpu_policy = [&](int kind) { return planned.answer(1, kind); };
            } else {
                battle.cpu_policy = [&](int kind) { return cpu_side.answer(kind); };
            }
        }
        // Stays -2 unless on_end fires, so a stall or a reached turn limit is reported as no end.
        int end_loser = -2;
        battle.on_end = [&](int loser) { end_loser = loser; };
        // The policies and on_end are in place before this call, so whatever the battle asks from
        // here on finds them.
        battle.load_ready_2();
        int last_turn = 0;
        long long turn_frames = 0;
        int turn = B_d::now_turn();
        // `turn` is read again after each frame, so a limit of 120 stops the run once the turn
        // number reaches 120, without playing that turn.
        while (!battle.ended() && turn < turn_limit) {
            clock.advance_frame();
            ++result.frames;
            turn = B_d::now_turn();
            if (turn != last_turn) {
                last_turn = turn;
                // The stall allowance belongs to a single turn, so a long battle is not cut short
                // while its turns keep changing.
                turn_frames = 0;
            }
            // The battle's own frame loop runs every frame; it alone does not move the battle on.
            // Something is almost always pending, so that is asked first.
            if (++turn_frames > frame_limit_per_turn ||
                (clock.idle() && clock.num_animatables() <= (battle.frame_loop_on() ? 1U : 0U))) {
                // Reached on frame 20001 of one turn, or when the clock is idle and holds nothing
                // beyond the battle's own frame loop.
                result.stalled = true;
                break;
            }
        }
        result.loser = end_loser;
        result.refused_entries = battle.refused_entries;
        result.turns = B_d::now_turn();
        // Taken while the battle still exists and before the action log is moved out of the shared
        // state below.
        result.digest = Battle::digest();
        result.log = Value::object();
        result.log["seed"] = seed;
        result.log["cpu"] = cpu;
        result.log["level"] = level;
        // Left out when unused; read_log then keeps its default of -1. `level0` needs no entry,
        // since the decks are written in full.
        if (setup.cpu0 >= 0) result.log["cpu0"] = setup.cpu0;
        result.log["decks"] = Value::array({deck0, deck1});
        // The battle is over: its action log is handed to the result, not copied.
        result.log["phase"] = std::move(B_d::phase());
        // A moved-from value has no dependable content, so the shared log is set to a definite
        // empty list.
        B_d::phase(Value::array());
    }
    // By now the inner block has destroyed the battle. The clock is emptied, then the shared
    // pointers to this run's stores, generator and clock are cleared, so nothing global still
    // points at the local clock.
    clock.purge();
    G_d::asset_manager_2(nullptr);
    G_d::asset_manager(nullptr);
    S_d::random(nullptr);
    Toolkit::set_clock(nullptr);
    return result;
}

}  // namespace

std::string Sim_result::last_line() const {
    // `loser` names the losing side, so the winner is the other one: loser 0 gives "1". The -2 of
    // an unfinished battle gives "none".
    const std::string winner = loser == -1 ? "draw" : loser == 0 ? "1" : loser == 1 ? "0" : "none";
    return "winner=" + winner + " turns=" + std::to_string(turns) + " digest=" + digest;
}

std::function<Value(int)> Battle_sim::random_policy(Battle& battle, int side, std::uint32_t seed) {
    // The returned function shares ownership of the driver, so copies of it continue one random
    // sequence. The driver only refers to the battle, which must outlive every copy.
    auto driver = std::make_shared<Driver>(battle, side, seed);
    return [driver](int kind) { return driver->answer(kind); };
}

void Battle_sim::reset_state(int seed) {
    S_d::ai(true);
    S_d::replay(false);
    S_d::tutorial(false);
    S_d::tumemasu(false);
    S_d::marigan(true);
    B_d::battle_reset();
    // Player and seed are set after the reset, so that the reset cannot undo them.
    B_d::player(0);
    B_d::seed(seed);
}

void Battle_sim::ensure_tables() {
    // One flag per thread, so each thread parses once for itself. It is set only after parsing, so
    // a parse that throws is tried again on the next call.
    thread_local bool loaded = false;
    if (loaded) return;
    S_d::parse_tables();
    loaded = true;
}

void Battle_sim::set_up_cpu_side(int cpu, int level) {
    const Value& rows = S_d::cpu_data();
    if (!rows.is_array() || cpu < 0 || static_cast<std::size_t>(cpu) >= rows.size() ||
        !rows[static_cast<std::size_t>(cpu)].is_array()) {
        battle_log("no CPU row " + std::to_string(cpu) + "; the CPU side keeps the defaults");
        return;
    }
    const Value& row = rows[static_cast<std::size_t>(cpu)];
    const std::size_t side = static_cast<std::size_t>(1 - B_d::player());
    // Each column has its own length test, so a short row still sets the values it does hold.
    if (row.size() > cpu_gem_column) B_d::gem()[side] = std::clamp(NumberText::value_to_int(row[cpu_gem_column]), 0, 4);
    if (row.size() > cpu_face_column) B_d::character()[side] = NumberText::value_to_int(row[cpu_face_column]);
    if (row.size() > cpu_name_column && row[cpu_name_column].is_string())
        B_d::name()[side] = row[cpu_name_column].get<std::string>();
    // Level 1 reads column 4 and level 5 column 8. A level outside that range is clamped here,
    // whereas cpu_deck answers it with an empty deck.
    const std::size_t bonus_column = cpu_bonus_column + static_cast<std::size_t>(std::clamp(level, 1, 5));
    const board_rules::Cpu_bonus bonus =
        board_rules::cpu_bonus(row.size() > bonus_column ? ints_of(row[bonus_column]) : std::vector<int>{});
    B_d::add_skill(bonus.add_skill);
    // This adds to the capacity already there, so a second call without a reset in between would
    // raise it twice.
    B_d::mana_max()[side] += bonus.mana_raise;
}

std::vector<int> Battle_sim::cpu_deck(int cpu, int level) {
    ensure_tables();
    const Value& rows = S_d::cpu_data();
    if (!rows.is_array() || cpu < 0 || static_cast<std::size_t>(cpu) >= rows.size() || level < 1 || level > 5) return {};
    const Value& row = rows[static_cast<std::size_t>(cpu)];
    // Level 1 reads column 19 and level 5 column 23. The cell lists card numbers, which are turned
    // into counts on return.
    const std::size_t col = cpu_deck_column + static_cast<std::size_t>(level);
    if (!row.is_array() || col >= row.size()) return {};
    return counts_of(ints_of(row[col]));
}

std::vector<int> Battle_sim::starter_deck() {
    ensure_tables();
    // The deck depends on the number of card rows alone; a run of battles builds it once.
    thread_local int built_for = -1;
    thread_local std::vector<int> deck;
    const int card_count = static_cast<int>(S_d::card_data().size());
    // No row count equals the initial -1, so the first call on a thread always builds the deck.
    // Callers get a copy and cannot alter the kept one.
    if (built_for != card_count) {
        deck = ints_of(Save_record::starter_counts(card_count));
        built_for = card_count;
    }
    return deck;
}

namespace {
// The planners, `cpu0` and the set-up's own decks keep their defaults. Callers pass the decks to
// run() separately.
Sim_setup plain(int seed, int cpu, int level, int turn_limit, bool build_board) {
    Sim_setup setup;
    setup.seed = seed;
    setup.cpu = cpu;
    setup.level = level;
    setup.turn_limit = turn_limit;
    setup.build_board = build_board;
    return setup;
}
}  // namespace

Sim_result Battle_sim::play(const Sim_setup& setup) {
    std::vector<int> deck0 = setup.deck0;
    // An unknown row or level gives an empty deck here, which then falls through to the starter
    // deck.
    if (deck0.empty() && setup.cpu0 >= 0) deck0 = cpu_deck(setup.cpu0, setup.level0);
    if (deck0.empty()) deck0 = starter_deck();
    return run(setup, deck0, cpu_deck(setup.cpu, setup.level), nullptr);
}

Sim_result Battle_sim::play(int seed, int cpu, int level, const std::vector<int>& deck, int turn_limit, bool build_board) {
    return run(plain(seed, cpu, level, turn_limit, build_board), deck.empty() ? starter_deck() : deck,
               cpu_deck(cpu, level), nullptr);
}

Sim_result Battle_sim::play_decks(int seed, int cpu, int level, const std::vector<int>& deck0,
                                  const std::vector<int>& deck1, int turn_limit) {
    // Both decks go through unchanged; unlike play(), an empty one is not replaced by the starter
    // deck.
    return run(plain(seed, cpu, level, turn_limit, false), deck0, deck1, nullptr);
}

std::string Battle_sim::deck_fault(const std::vector<int>& counts) {
    ensure_tables();
    const Value& cards = S_d::card_data();
    const std::size_t known = cards.is_array() ? cards.size() : 0;
    long long total = 0;
    for (std::size_t n = 0; n < counts.size(); ++n) {
        const int c = counts[n];
        // A zero count is skipped before the card is looked up, so a list may run on in zeros past
        // the last known card.
        if (c == 0) continue;
        if (c < 0 || c > copy_limit)
            return "card " + std::to_string(n) + " has " + std::to_string(c) + " copies (0 to " +
                   std::to_string(copy_limit) + " allowed)";
        if (n >= known || !cards[n].is_array() || cards[n].empty()) return "card " + std::to_string(n) + " does not exist";
        total += c;
    }
    // Reached only when every count has passed on its own. Twelve cards with 2 copies and one with
    // 1 make the required 25.
    if (total != deck_size)
        return "the deck holds " + std::to_string(total) + " cards, not " + std::to_string(deck_size);
    return {};
}

std::optional<Battle_sim::Log_setup> Battle_sim::read_log(const Value& log, std::string* why) {
    auto refuse = [why](const std::string& reason) -> std::optional<Log_setup> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (!log.is_object()) return refuse("the log is not an object");
    Log_setup setup;
    // Leaves `out` untouched and succeeds when the key is absent. The range is tested on the
    // stored number before it is narrowed to int.
    const auto number = [&log](const char* key, long long low, long long high, int& out) {
        const auto it = log.find(key);
        if (it == log.end()) return true;  // the writer's default
        if (!it->is_number_integer() || *it < low || *it > high) return false;
        out = it->get<int>();
        return true;
    };
    ensure_tables();
    // With no CPU rows the upper bound becomes -1, so a log that names any `cpu` is refused.
    const long long cpu_rows = S_d::cpu_data().is_array() ? static_cast<long long>(S_d::cpu_data().size()) : 0;
    if (!number("seed", 0, std::numeric_limits<int>::max(), setup.seed)) return refuse("\"seed\" is not a number from 0");
    if (!number("cpu", 0, cpu_rows - 1, setup.cpu)) return refuse("\"cpu\" names no CPU row");
    if (!number("level", 1, 5, setup.level)) return refuse("\"level\" is not 1 to 5");
    if (!number("cpu0", -1, cpu_rows - 1, setup.cpu0)) return refuse("\"cpu0\" names no CPU row");
    const auto decks = log.find("decks");
    if (decks == log.end() || !decks->is_array() || decks->size() != 2)
        return refuse("\"decks\" does not hold two decks");
    std::vector<int>* out[2] = {&setup.deck0, &setup.deck1};
    for (std::size_t side = 0; side < 2; ++side) {
        const Value& deck = (*decks)[side];
        // The length is limited before the copying starts, so an oversized list is turned away
        // without being read.
        if (!deck.is_array() || deck.size() > 100000) return refuse("deck " + std::to_string(side) + " is not a list of copy counts");
        for (const Value& c : deck) {
            if (!is_int32(c)) return refuse("deck " + std::to_string(side) + " holds a copy count that is not a number");
            out[side]->push_back(c.get<int>());
        }
        if (const std::string fault = deck_fault(*out[side]); !fault.empty())
            return refuse("deck " + std::to_string(side) + ": " + fault);
    }
    const auto phase = log.find("phase");
    if (phase == log.end() || !phase->is_array()) return refuse("\"phase\" is not a list");
    if (phase->size() > max_log_entries) return refuse("\"phase\" holds more than " + std::to_string(max_log_entries) + " entries");
    // Copied, so the set-up does not depend on the caller's log. The entries are not judged here;
    // run() looks at each one when its turn comes.
    setup.phase = *phase;
    return setup;
}

Sim_result Battle_sim::replay(const Value& log, int turn_limit, bool build_board) {
    std::string why;
    const std::optional<Log_setup> read = read_log(log, &why);
    if (!read) {
        Sim_result refused;
        refused.error = "the log is refused: " + why;
        return refused;
    }
    Sim_setup setup = plain(read->seed, read->cpu, read->level, turn_limit, build_board);
    setup.cpu0 = read->cpu0;
    // The pointer leads into `read`, which lives until run() has returned.
    return run(setup, read->deck0, read->deck1, &read->phase);
}

}  // namespace kolvex
