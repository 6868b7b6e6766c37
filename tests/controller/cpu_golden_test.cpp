// A kept corpus of captured requests with the planner's answers: every request must still get its
// recorded answer, so a change that moves an answer shows here first. The records come from
// `kolvex-tool battle --seed 500+N --cpu N --level 3 --cpu0 (N+3)%12 --side0 cpu --side1 cpu
// --capture DIR` for N = 0..11: every effect-target request of the first eight and a spread of
// the others by answer code. If a change of answers is meant, recapture them the same way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/S_d.h"
#include "platform/log/Log.h"
#include "scenes/Battle_sim.h"
#include "worker/WorkerTest.h"

namespace kolvex {
namespace {

Value corpus() {
    const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
    // The test runs from the build folder; the corpus sits beside this file in the sources.
    for (const std::filesystem::path& p : {here / "cpu_golden_requests.json",
                                           std::filesystem::path("tests/controller/cpu_golden_requests.json")}) {
        std::ifstream in(p, std::ios::binary);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        return Value::parse(text.str(), nullptr, false);
    }
    return Value();
}

TEST(GoldenRequests, EveryCapturedRequestGetsItsRecordedAnswer) {
    platform::LogCapture quiet;
    Battle_sim::ensure_tables();
    const Value records = corpus();
    ASSERT_TRUE(records.is_array()) << "cpu_golden_requests.json is missing or unreadable";
    ASSERT_GE(records.size(), 40u);
    int kind2 = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Value& r = records[i];
        WorkerTest planner;
        planner.handle(Value::array({0, r["init"][1], r["init"][2], S_d::skill_data(), S_d::card_data()}));
        const std::optional<Value> answer = planner.handle(r["request"]);
        ASSERT_TRUE(answer.has_value()) << "record " << i;
        EXPECT_EQ(*answer, r["answer"]) << "record " << i;
        kind2 += r["request"][0] == 2 ? 1 : 0;
    }
    EXPECT_GT(kind2, 0) << "the corpus holds effect-target requests too";
}

}  // namespace
}  // namespace kolvex
