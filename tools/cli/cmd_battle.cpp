// kolvex-tool battle --seed S --cpu N --level L [--deck FILE] [--turns T] --log OUT: one headless
// battle against the CPU, both sides driven by a seeded legal-random policy; writes the action log
// as JSON and prints "winner=W turns=T digest=D" on its last line.
// --side0 / --side1 random|cpu choose who plays each side: the random policy (the default) or the
// CPU planner; --cpu0 N --level0 L give side 0 the deck and Jewel of a CPU row. --capture DIR
// writes every planner request of the battle as DIR/<seed>-<n>.json, {"init": [0, side, Jewel],
// "request": [...], "answer": [...]}, the form `kolvex-tool cpu --request` reads.
// kolvex-tool battle --replay LOG: re-executes a written log and prints the same last line. LOG may
// also be a stored replay record as the web server keeps it (one row, or its row list: the last row
// is played), which is played back in the battle's replay mode.
// With --coverage either form first prints the ability numbers a case played in the battle.
// A deck file holds a JSON list of copy counts per card number, or of card numbers with "cards".
#include <cstdio>
#include <filesystem>
#include <optional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Command.h"
#include "battle/Ability.h"
#include "platform/log/Log.h"
#include "platform/outside_json.h"
#include "platform/value.h"
#include "scenes/Battle_sim.h"
#include "scenes/Replay_playback.h"
#include "worker/WorkerTest.h"

namespace kolvex::tool {

namespace {

// A file the user names is outside input: capped in size and depth before it is parsed.
bool read_json(const std::string& path, Value& out) {
    constexpr std::uintmax_t kMaxBytes = 64u << 20;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    std::optional<Value> parsed = platform::parse_outside_json(text.str(), {kMaxBytes, 64});
    if (!parsed) return false;
    out = std::move(*parsed);
    return true;
}

int run(const std::vector<std::string>& args) {
    long long seed = 1, cpu = 0, level = 1, turns = 120, cpu0 = -1, level0 = 1;
    std::string deck_file, log_file, replay_file, capture_dir;
    bool planned[2] = {false, false};
    bool coverage = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--coverage") {
            coverage = true;
            continue;
        }
        const bool has_value = i + 1 < args.size();
        if (!has_value) return usage_error("battle");
        const std::string& v = args[++i];
        if (a == "--seed" && parse_int(v, seed) && seed >= 0 && seed < 2147483648LL) continue;
        if (a == "--cpu" && parse_int(v, cpu) && cpu >= 0 && cpu <= 11) continue;
        if (a == "--level" && parse_int(v, level) && level >= 1 && level <= 5) continue;
        if (a == "--turns" && parse_int(v, turns) && turns >= 1 && turns <= 10000) continue;
        if (a == "--cpu0" && parse_int(v, cpu0) && cpu0 >= 0 && cpu0 <= 11) continue;
        if (a == "--level0" && parse_int(v, level0) && level0 >= 1 && level0 <= 5) continue;
        if ((a == "--side0" || a == "--side1") && (v == "random" || v == "cpu")) {
            planned[a == "--side1" ? 1 : 0] = v == "cpu";
            continue;
        }
        if (a == "--capture") { capture_dir = v; continue; }
        if (a == "--deck") { deck_file = v; continue; }
        if (a == "--log") { log_file = v; continue; }
        if (a == "--replay") { replay_file = v; continue; }
        return usage_error("battle");
    }
    platform::LogCapture quiet;  // the board's pictures are not loaded here
    Ability::reset_played();
    Sim_result result;
    if (!replay_file.empty()) {
        Value log;
        // A stored replay record (one row, or the server's row list whose last row is played).
        if (read_json(replay_file, log) && log.is_array() && !log.empty()) log = log.back();
        const bool record = log.is_object() && log.contains("p0_deck");
        if (record) {
            result = Replay_playback::play(log);
            // A record won by the disconnection rule has no closing entry: it stops after its last.
            if (result.stalled && result.log["executed"] == result.log["phase"].size()) {
                result.stalled = false;
                std::fprintf(stderr, "battle: the record ends without a closing entry\n");
            }
        } else if (!log.is_object() || !log.contains("phase") || !log.contains("decks")) {
            std::fprintf(stderr, "battle: %s is not a battle log\n", replay_file.c_str());
            return 1;
        } else {
            result = Battle_sim::replay(log, static_cast<int>(turns));
        }
        if (!result.error.empty()) {
            std::fprintf(stderr, "battle: %s: %s\n", replay_file.c_str(), result.error.c_str());
            return 1;
        }
        for (const std::string& line : result.refused) std::fprintf(stderr, "battle: %s\n", line.c_str());
    } else {
        if (log_file.empty()) return usage_error("battle");
        std::vector<int> deck;
        if (!deck_file.empty()) {
            Value d;
            if (!read_json(deck_file, d) || !(d.is_array() || (d.is_object() && d.contains("cards")))) {
                std::fprintf(stderr, "battle: %s is not a deck\n", deck_file.c_str());
                return 1;
            }
            if (d.is_object()) {
                for (const Value& c : d["cards"])
                    if (c.is_number_integer() && c.get<int>() >= 0 && c.get<int>() < 100000) {
                        const auto n = static_cast<std::size_t>(c.get<int>());
                        if (deck.size() <= n) deck.resize(n + 1, 0);
                        ++deck[n];
                    }
            } else {
                for (const Value& c : d)
                    deck.push_back(c.is_number_integer() && c >= 0 && c <= 1000 ? c.get<int>() : -1);
            }
            if (const std::string fault = Battle_sim::deck_fault(deck); !fault.empty()) {
                std::fprintf(stderr, "battle: %s: %s\n", deck_file.c_str(), fault.c_str());
                return 1;
            }
        }
        Sim_setup setup;
        setup.seed = static_cast<int>(seed);
        setup.cpu = static_cast<int>(cpu);
        setup.level = static_cast<int>(level);
        setup.cpu0 = static_cast<int>(cpu0);
        setup.level0 = static_cast<int>(level0);
        setup.deck0 = deck;
        setup.turn_limit = static_cast<int>(turns);
        std::unique_ptr<WorkerTest> planners[2];
        for (int s = 0; s < 2; ++s) {
            if (!planned[s]) continue;
            planners[s] = std::make_unique<WorkerTest>();
            WorkerTest* p = planners[s].get();
            setup.planner[static_cast<std::size_t>(s)] = [p](const Value& r) { return p->handle(r).value_or(Value()); };
        }
        int captured = 0;
        bool capture_failed = false;
        if (!capture_dir.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(capture_dir, ec);
            setup.on_request = [&](int side, const Value& request, const Value& answer) {
                Value record = Value::object();
                const WorkerTest* p = planners[side].get();
                record["init"] = Value::array({0, side, p ? p->gem() : 0});
                record["request"] = request;
                record["answer"] = answer;
                const std::string name = capture_dir + "/" + std::to_string(seed) + "-" + std::to_string(++captured) + ".json";
                std::ofstream out(name, std::ios::binary);
                out << record.dump() << "\n";
                if (!out) capture_failed = true;
            };
        }
        result = Battle_sim::play(setup);
        if (capture_failed) {
            std::fprintf(stderr, "battle: cannot write the captures into %s\n", capture_dir.c_str());
            return 1;
        }
        std::ofstream out(log_file, std::ios::binary);
        out << result.log.dump() << "\n";
        if (!out) {
            std::fprintf(stderr, "battle: cannot write %s\n", log_file.c_str());
            return 1;
        }
    }
    if (result.refused_entries > 0)
        std::fprintf(stderr, "battle: %d entries were refused by the battle's check and ran as their safe default\n",
                     result.refused_entries);
    if (result.planner_refused > 0)
        std::fprintf(stderr, "battle: %d planner answers were refused by the rules and ran as their default\n",
                     result.planner_refused);
    for (const std::string& line : result.planner_refusals) std::fprintf(stderr, "battle: %s\n", line.c_str());
    if (result.stalled) std::fprintf(stderr, "battle: the battle stalled after %lld frames\n", result.frames);
    if (coverage) {
        const std::vector<int> played = Ability::played();
        std::string list;
        for (const int n : played) list += " " + std::to_string(n);
        std::printf("abilities played: %zu:%s\n", played.size(), list.c_str());
    }
    std::printf("%s\n", result.last_line().c_str());
    return result.stalled ? 1 : 0;
}

const Command::Registration registration{
    {"battle",
     "battle --seed S --cpu N --level L [--cpu0 N --level0 L] [--side0 random|cpu] [--side1 random|cpu] "
     "[--deck FILE] [--turns T] [--capture DIR] [--coverage] --log OUT | battle --replay LOG|RECORD [--coverage]",
     "a headless battle against the CPU (random policy or planner per side), or the re-execution of its log", run}};

}  // namespace

}  // namespace kolvex::tool
