// kolvex-tool cpu --request FILE: the planner's answer to one captured request. The file is what
// `battle --capture` writes, {"init": [0, side, Jewel], "request": [...]} (an "answer" item is
// ignored here); an init without tables is completed with this build's skill and card tables, so
// a capture stays small and a kept request is a regression case of the planner. Prints the answer
// as JSON on one line.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Command.h"
#include "core/S_d.h"
#include "platform/log/Log.h"
#include "platform/value.h"
#include "scenes/Battle_sim.h"
#include "worker/WorkerTest.h"

namespace kolvex::tool {

namespace {

int run(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "--request") return usage_error("cpu");
    std::ifstream in(args[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const Value record = Value::parse(text.str(), nullptr, false);
    const bool shaped = in && record.is_object() && record.contains("init") && record.contains("request") &&
                        record["init"].is_array() && record["init"].size() >= 3 && record["request"].is_array();
    if (!shaped) {
        std::fprintf(stderr, "cpu: %s is not a captured request\n", args[1].c_str());
        return 1;
    }
    Battle_sim::ensure_tables();
    Value init = record["init"];
    if (init.size() < 5) init = Value::array({0, init[1], init[2], S_d::skill_data(), S_d::card_data()});
    platform::LogCapture quiet;
    WorkerTest planner;
    planner.handle(init);
    const std::optional<Value> answer = planner.handle(record["request"]);
    if (!answer) {
        std::fprintf(stderr, "cpu: the planner gave no answer to %s\n", args[1].c_str());
        return 1;
    }
    std::printf("%s\n", answer->dump().c_str());
    return 0;
}

const Command::Registration registration{
    {"cpu", "cpu --request FILE", "the CPU planner's answer to one captured request", run}};

}  // namespace

}  // namespace kolvex::tool
