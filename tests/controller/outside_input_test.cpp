// Logs, replies and records from outside the device: a replay log that breaks the set-up rules is
// refused with a reason and plays nothing; entries that cannot be read run as their safe default
// and never stall a replay; a seed always gives the same log; mutated real logs never crash or hang
// (the fuzz test, run under the sanitizers in CI).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/S_d.h"
#include "platform/log/Log.h"
#include "platform/outside_json.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Battle_sim.h"

namespace kolvex {
namespace {

const Sim_result& recorded() {
    static const Sim_result r = [] {
        platform::LogCapture quiet;
        return Battle_sim::play(5, 0, 1);
    }();
    return r;
}

// A change merged over a real log, made when the case runs (the log comes from a battle).
using Log_change = std::string (*)();

struct Refused_log {
    const char* name;
    Log_change change;
    const char* reason;  // part of the refusal
};

void PrintTo(const Refused_log& c, std::ostream* os) { *os << c.name; }

class RefusedLogs : public ::testing::TestWithParam<Refused_log> {};

TEST_P(RefusedLogs, AreRefusedWithAReasonAndPlayNothing) {
    platform::LogCapture quiet;
    Value log = recorded().log;
    log.merge_patch(Value::parse(GetParam().change()));
    const Sim_result r = Battle_sim::replay(log);
    EXPECT_NE(r.error.find(GetParam().reason), std::string::npos) << r.error;
    EXPECT_EQ(r.loser, -2);
    EXPECT_EQ(r.turns, 0);
    EXPECT_TRUE(r.log.is_null());
}

// Side 0's deck with `copies` of card `card` (the list grown to reach it).
std::string deck_with(std::size_t card, long long copies) {
    Value deck = recorded().log["decks"][0];
    while (deck.size() <= card) deck.push_back(0);
    deck[card] = copies;
    return Value({{"decks", Value::array({deck, recorded().log["decks"][1]})}}).dump();
}

#define FIXED(text) [] { return std::string(text); }

INSTANTIATE_TEST_SUITE_P(
    Setups, RefusedLogs,
    ::testing::Values(Refused_log{"NoDecks", FIXED(R"({"decks": []})"), "two decks"},
                      Refused_log{"OneDeck", FIXED(R"({"decks": [1]})"), "two decks"},
                      Refused_log{"DecksNotLists", FIXED(R"({"decks": ["a", "b"]})"), "copy counts"},
                      Refused_log{"CountsNotNumbers", FIXED(R"({"decks": [["2"], [2]]})"), "not a number"},
                      Refused_log{"HugeCount", [] { return deck_with(6, 2147483647); }, "copies"},
                      Refused_log{"NegativeCount", [] { return deck_with(6, -1); }, "copies"},
                      Refused_log{"ThirdCopy", [] { return deck_with(6, 3); }, "copies"},
                      Refused_log{"CardPastTheTable", [] { return deck_with(4999, 1); }, "does not exist"},
                      Refused_log{"ShortDeck", FIXED(R"({"decks": [[2, 2], [2, 2]]})"), "cards, not 25"},
                      Refused_log{"SeedText", FIXED(R"({"seed": "7"})"), "seed"},
                      Refused_log{"NegativeSeed", FIXED(R"({"seed": -1})"), "seed"},
                      Refused_log{"UnknownCpu", FIXED(R"({"cpu": 99})"), "CPU row"},
                      Refused_log{"LevelZero", FIXED(R"({"level": 0})"), "level"},
                      Refused_log{"LevelSix", FIXED(R"({"level": 6})"), "level"},
                      Refused_log{"PhaseText", FIXED(R"({"phase": "x"})"), "phase"},
                      Refused_log{"NotAnObject", FIXED("null"), "not an object"}),
    [](const ::testing::TestParamInfo<Refused_log>& i) { return std::string(i.param.name); });

#undef FIXED

// An entry that cannot be read, wherever it stands, runs as its safe default: the replay goes on
// to an end instead of waiting for ever.
TEST(OutsideLog, UnreadableEntriesNeverStallAReplay) {
    platform::LogCapture quiet;
    const Value bad[] = {Value(), Value::parse("[13, 1]"), Value::parse("[13, 0]"), Value("x"),
                         Value::parse("[1e300, 0, 0, 0, 0]"), Value::parse("[1, 0, 4294967297, 0, 1]"),
                         Value::parse("[]"), Value::parse("{}")};
    for (const Value& entry : bad) {
        for (std::size_t at = 2; at < recorded().log["phase"].size(); at += 5) {
            Value log = recorded().log;
            log["phase"].insert(log["phase"].begin() + static_cast<std::ptrdiff_t>(at), entry);
            const Sim_result r = Battle_sim::replay(log);
            EXPECT_FALSE(r.stalled) << entry.dump() << " at " << at;
            EXPECT_TRUE(r.error.empty()) << r.error;
            EXPECT_GE(r.refused_entries, 1) << entry.dump() << " at " << at;
        }
    }
}

// The same seed gives the same log, whatever ran before on the thread (the order in which a
// choice is shown is drawn from the screen's generator, reseeded per battle).
TEST(OutsideLog, ASeedAlwaysGivesTheSameLog) {
    platform::LogCapture quiet;
    std::vector<Value> first;
    for (int seed = 1; seed <= 40; ++seed) first.push_back(Battle_sim::play(seed, seed % 12, 1 + seed % 5).log);
    for (int seed = 40; seed >= 1; --seed)
        EXPECT_EQ(Battle_sim::play(seed, seed % 12, 1 + seed % 5).log, first[static_cast<std::size_t>(seed - 1)])
            << "seed " << seed;
}

// A headless battle pays its reward into a store of its own, never the player's.
TEST(OutsideLog, HeadlessBattlesNeverOpenThePlayersStore) {
    platform::LogCapture quiet;
    S_d::local_store(nullptr);
    (void)Battle_sim::play(3, 0, 1);
    ASSERT_TRUE(S_d::has_local_store());
    EXPECT_FALSE(S_d::local_store().persistent());
    S_d::local_store(nullptr);
}

// Mutated real logs: entries replaced, duplicated, dropped, retyped, numbers pushed to extremes.
// None may crash, hang or stall; each either plays to an end (or the turn limit) or is refused.
TEST(OutsideLog, FuzzedLogsNeverCrashOrStall) {
    platform::LogCapture quiet;
    std::mt19937 rng(20261227);
    const Value extremes[] = {Value(0), Value(-1), Value(1), Value(3), Value(4), Value(2147483647),
                              Value(-2147483648LL), Value(9223372036854775807LL), Value(1.5), Value("1"),
                              Value(), Value(true), Value::array(), Value::object()};
    std::vector<Value> sources;
    for (int seed = 11; seed <= 14; ++seed) sources.push_back(Battle_sim::play(seed, seed % 12, 1 + seed % 5).log);
    auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    for (int round = 0; round < 160; ++round) {
        Value log = sources[pick(sources.size())];
        Value& phase = log["phase"];
        for (int m = 1 + static_cast<int>(pick(4)); m > 0 && !phase.empty(); --m) {
            const std::size_t at = pick(phase.size());
            switch (pick(6)) {
                case 0: phase[at] = extremes[pick(std::size(extremes))]; break;
                case 1: phase.insert(phase.begin() + static_cast<std::ptrdiff_t>(at), phase[at]); break;
                case 2: phase.erase(phase.begin() + static_cast<std::ptrdiff_t>(at)); break;
                case 3:
                    if (phase[at].is_array() && !phase[at].empty())
                        phase[at][pick(phase[at].size())] = extremes[pick(std::size(extremes))];
                    break;
                case 4: log["decks"][pick(2)][pick(400)] = extremes[pick(std::size(extremes))]; break;
                default: phase.erase(phase.begin() + static_cast<std::ptrdiff_t>(at), phase.end()); break;
            }
        }
        const Sim_result r = Battle_sim::replay(log);
        EXPECT_FALSE(r.stalled) << "round " << round << ": " << log.dump();
    }
}

TEST(OutsideJson, SizeAndDepthAreCappedBeforeParsing) {
    std::string why;
    EXPECT_FALSE(platform::parse_outside_json(std::string(100000, '['), {}, &why));
    EXPECT_NE(why.find("deeper"), std::string::npos);
    EXPECT_FALSE(platform::parse_outside_json(std::string(50u << 20, '['), {}, &why));
    EXPECT_NE(why.find("bytes"), std::string::npos);
    EXPECT_FALSE(platform::parse_outside_json("[1,", {}, &why));
    EXPECT_NE(why.find("not JSON"), std::string::npos);
    // Brackets inside strings, escaped quotes included, are not nesting.
    const std::string in_text = "[\"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\"]";
    ASSERT_TRUE(platform::parse_outside_json(in_text));
    EXPECT_EQ(platform::json_depth(in_text, 1000), 1);
    std::string deep_ok = std::string(64, '[') + std::string(64, ']');
    EXPECT_TRUE(platform::parse_outside_json(deep_ok));
    EXPECT_FALSE(platform::parse_outside_json("[" + deep_ok + "]"));
}

}  // namespace
}  // namespace kolvex
