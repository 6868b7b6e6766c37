/*
 * Runs one numbered rule step at a time by offering it to the case groups until one takes it. The
 * call travels as an Ability_step, which carries the arguments in and the answer out. Checks, dry
 * runs and real runs share this path and are told apart by the check field and B_d's wait flag. A
 * process-wide bit table records which numbers a group has taken, and an answer's select flags
 * become a list when their value is first asked for.
 */
#include "battle/Ability.h"
#include "battle/Flow_rows.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <set>

#include "battle/Ability_skills.h"
#include "battle/B_d.h"
#include "battle/Effect.h"
#include "battle/Table_facts.h"
#include "battle/battle_log.h"
#include "core/S_d.h"
#include "utls/card_rules.h"

namespace kolvex {

Ability::Ability(Battle_link battle, std::shared_ptr<Effect> effect_layer)
    : effect(std::move(effect_layer)),
      bat(std::move(battle)),
      p_A(B_d::field_card_place_A),
      deck_place_A(B_d::deck_place_A),
      radian_A(B_d::radian_A) {}

// The flag is held through a shared_ptr, so a callback that keeps its own copy can still read it
// after the engine is gone.
Ability::~Ability() { *alive_ = false; }

namespace {

// One bit per number of [played_min, played_max]; relaxed atomics are enough, as readers only
// look once the battles that write are over.
constexpr int played_span = Ability::played_max - Ability::played_min + 1;
// The span is 1007 + 16 + 1 = 1024 numbers, which rounds up to 16 words of 64 bits.
std::array<std::atomic<std::uint64_t>, (played_span + 63) / 64> played_bits{};

// Bits count from played_min: -16 is bit 0 of word 0, and 1007 is bit 1023, the top bit of word
// 15.
void mark_played(int num) {
    if (num < Ability::played_min || num > Ability::played_max) return;
    const auto bit = static_cast<unsigned>(num - Ability::played_min);
    std::atomic<std::uint64_t>& word = played_bits[bit / 64];
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    // The load spares a write once the bit is set; fetch_or keeps bits that other threads set in
    // the same word meanwhile.
    if (!(word.load(std::memory_order_relaxed) & mask)) word.fetch_or(mask, std::memory_order_relaxed);
}

}  // namespace

const std::vector<Ability_group>& Ability::cases() {
    // Engine steps first; each later family adds its group here, with its list of numbers.
    static const std::vector<Ability_group> groups{
        {&Ability::engine_case, &Ability::engine_numbers},
        {&Ability::spell_case, &Ability::spell_numbers},
        {&Ability::jewel_case, &Ability::jewel_numbers},
        {&skills_20_81_case, &skills_20_81_numbers},
        {&skills_82_142_case, &skills_82_142_numbers},
        {&skills_143_209_case, &skills_143_209_numbers},
        {&skills_210_262_case, &skills_210_262_numbers},
        {&skills_263_312_case, &skills_263_312_numbers},
        {&skills_313_363_case, &skills_313_363_numbers},
    };
    return groups;
}

// The binary search relies on each group's list being ascending; a number out of order could be
// missed.
bool Ability::has_case(int num) {
    return std::any_of(cases().begin(), cases().end(), [num](const Ability_group& g) {
        const std::vector<int>& list = g.numbers();
        return std::binary_search(list.begin(), list.end(), num);
    });
}

void Ability::reset_played() {
    for (auto& word : played_bits) word.store(0, std::memory_order_relaxed);
}

std::vector<int> Ability::played() {
    std::vector<int> out;
    for (int bit = 0; bit < played_span; ++bit)
        if (played_bits[static_cast<std::size_t>(bit / 64)].load(std::memory_order_relaxed) &
            (std::uint64_t{1} << (bit % 64)))
            out.push_back(bit + played_min);
    return out;
}

const Value& Play_answer::default_select_array() {
    static const Value flags = [] {
        const Value row = Value::array({false, false, false, false});
        return Value::array({row, row});
    }();
    return flags;
}

// Builds the list from the mask on the first call and keeps it, so the returned reference stays
// with this object.
const Value& Select_flags::value() const {
    if (form_ == Form::none) return Play_answer::default_select_array();
    if (!built_) {
        flags_ = target_flags_list(mask_, lane_);
        built_ = true;
    }
    return flags_;
}

// The mask form is answered straight from the mask, without building the list. Places outside it
// count as not flagged.
bool Select_flags::flagged(int side, int place) const {
    if (form_ == Form::mask) {
        if (side == 2) return place == 0 && lane_;  // the lane row
        return side >= 0 && side < 2 && place >= 0 && place < 4 &&
               mask_[static_cast<std::size_t>(side)][static_cast<std::size_t>(place)];
    }
    const Value& list = value();
    const auto is = static_cast<std::size_t>(side), ip = static_cast<std::size_t>(place);
    // A list can have another shape, so each level is checked before it is indexed. The sign tests
    // catch negatives, which the casts above turned into huge indices.
    if (side < 0 || place < 0 || !list.is_array() || is >= list.size() || !list[is].is_array() || ip >= list[is].size())
        return false;
    const Value& flag = list[is][ip];
    return flag.is_boolean() && flag.get<bool>();
}

Play_answer Ability::play(int num, int P, bool check, const Value& A, int step) {
    Ability_step s;
    s.num = num;
    s.P = P;
    s.check = check;
    s.A = A;
    s.step = step;
    run(s);
    return std::move(s.answer);
}

void Ability::run(Ability_step& s) {
    // The destructor lowers the count on every return below. A count rather than a flag lets
    // checks nest.
    struct Check_scope {
        int& depth;
        bool on;
        Check_scope(int& d, bool check) : depth(d), on(check) { depth += on ? 1 : 0; }
        ~Check_scope() { depth -= on ? 1 : 0; }
    } const scope(checking_, s.check);
    B_d::same_time_effect(false);
    s.answer.reset();
    s.group = -1;
    // A probe that takes the step leaves group at -1 and marks nothing as played.
    for (const auto& probe : probe_cases)
        if (probe(*this, s)) return;
    const std::vector<Ability_group>& groups = cases();
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (groups[g].play(*this, s)) {
            s.group = static_cast<int>(g);
            if (!s.check && !B_d::wait_check()) mark_played(s.num);
            return;
        }
    // No case for this number and step: it acts on nothing. A real run still continues the chain,
    // so a table naming an unknown number can never stall a battle; check mode gets the default
    // answer, a dry run learns there is nothing to wait for, and a static makes no continuation.
    if (s.check || s.from_settle) return;
    if (B_d::wait_check()) {
        B_d::need_wait(false);
        return;
    }
    // Numbers -5 to 13 pass without a log line; insert reports true just the first time, so
    // another number is logged once per engine.
    if (reported_.insert(s.num).second && (s.num < -5 || s.num > 13))
        battle_log("ability " + std::to_string(s.num) + " step " + std::to_string(s.step) +
                   " has no case; the chain goes on");
    next_play();
}

// A malformed entry answers false without running. A is read from four elements on and the step
// from five, so a short entry runs with an empty A and step 0.
bool Ability::dry_run(const Value& e) {
    if (!e.is_array() || e.size() < 2 || !e[0].is_number_integer() || !e[1].is_number_integer()) return false;
    const bool was = B_d::wait_check();
    B_d::wait_check(true);
    B_d::need_wait(false);
    play(e[0].get<int>(), e[1].get<int>(), false, e.size() > 3 ? e[3] : Value(),
         e.size() > 4 && e[4].is_number_integer() ? e[4].get<int>() : 0);
    // The earlier flag is put back rather than cleared, so a dry run made inside another leaves
    // the outer one dry.
    B_d::wait_check(was);
    return B_d::need_wait();
}

int Ability::skill_timing(int skill_id) { return Table_facts::skill_timing(skill_id); }

int Ability::skill_ability(int skill_id) { return Table_facts::skill_ability(skill_id); }

}  // namespace kolvex
