// kolvex-tool battle --replay with a stored replay record as the web server keeps it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/Log.h"
#include "scenes/Recorded_battle.h"
#include "scenes/Replay_playback.h"

namespace kolvex::test {
namespace {

// The tool runs as a separate process and its output is compared with a playback of the same row
// inside this process. Error output is merged into the returned text, so messages can be searched
// as well. The code is the tool's exit status, or -1 if it could not be started or did not exit
// normally.
std::pair<int, std::string> run_tool(const std::string& args) {
    std::string out;
    FILE* p = ::popen(("bin/kolvex-tool " + args + " 2>&1").c_str(), "r");
    if (!p) return {-1, out};
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    const int st = ::pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

TEST(Tool_record, PlaysTheLastRowOfAStoredReplyToTheDevicesResult) {
    if (!std::filesystem::exists("bin/kolvex-tool")) GTEST_SKIP() << "bin/kolvex-tool is not built";
    platform::LogCapture quiet;
    const Online_game live = play_online(977);
    Value older = record_of(play_online(5));
    // The older battle uses another seed, so playing the first row instead of the last would give
    // another result.
    const Value rows = Value::array({older, record_of(live)});
    // The process id keeps test processes running at the same time from sharing a file. Each write
    // below uses a temporary stream, which is closed before the tool reads.
    const auto file = std::filesystem::temp_directory_path() / ("kolvex-record-" + std::to_string(::getpid()) + ".json");
    { std::ofstream(file) << rows.dump(); }
    const auto [status, out] = run_tool("battle --replay " + file.string());
    const Sim_result here = Replay_playback::play(rows.back());
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find(here.last_line()), std::string::npos) << out;
    // Compares with the battle as it was played, not just with the playback.
    EXPECT_NE(out.find("digest=" + live.digest), std::string::npos) << out;

    // Now a single row without the surrounding array, with only its deck spoiled.
    Value bad = rows.back();
    bad["p0_deck"] = "[9, 9]";
    { std::ofstream(file) << bad.dump(); }
    const auto [bad_status, bad_out] = run_tool("battle --replay " + file.string());
    EXPECT_EQ(bad_status, 1);
    EXPECT_NE(bad_out.find("p0_deck"), std::string::npos) << bad_out;
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace kolvex::test
