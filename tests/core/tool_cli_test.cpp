// kolvex-tool as a program: its outputs agree with the library and its usage errors exit with 2.
// Runs the built binary from the build folder (the tests' working folder); skipped when it is absent.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>
#include <string>

#include "core/S_d.h"
#include "utls/Base645.h"
#include "utls/Sfmt.h"

namespace {

// The status stays -1 when the tool could not be started or did not exit normally.
struct ToolRun {
    int status = -1;
    std::string out;
};


// A run of the built tool with variables set for it; the error output is captured when asked.
ToolRun tool_env(const std::string& env, const std::string& args, bool with_errors = false) {
    ToolRun r;
    // The line goes through the shell: env becomes assignments in front of the command, and
    // callers must quote arguments themselves. Error output is dropped by default so that out can
    // be compared exactly.
    const std::string cmd = env + " bin/kolvex-tool " + args + (with_errors ? " 2>&1" : " 2>/dev/null");
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // Output is read to its end first; pclose then waits for the command and gives its wait
    // status.
    const int st = ::pclose(p);
    // WEXITSTATUS has meaning only after a normal exit. Anything else becomes -1, which no test
    // expects.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

ToolRun tool(const std::string& args) { return tool_env("", args); }

class ToolCli : public ::testing::Test {
protected:
    void SetUp() override {
        // The path is relative, so it depends on the working folder. Skipping in SetUp keeps the
        // test body from running.
        if (!std::filesystem::exists("bin/kolvex-tool")) GTEST_SKIP() << "bin/kolvex-tool is not built";
    }
};

TEST_F(ToolCli, SfmtWordsAndDraws) {
    // Two generators with one seed, because each draw moves the state on and the tool starts
    // afresh for each command.
    kolvex::Sfmt words(4321), draws(4321);
    std::string want_words, want_draws;
    for (int i = 0; i < 700; ++i) {
        want_words += (i ? " " : "") + std::to_string(static_cast<std::uint32_t>(words.nextMt()));
        want_draws += (i ? " " : "") + std::to_string(draws.nextInt(6));
    }
    EXPECT_EQ(tool("sfmt 4321 700").out, want_words + "\n");
    EXPECT_EQ(tool("sfmt 4321 700 6").out, want_draws + "\n");
    // A count of zero still prints the line end.
    EXPECT_EQ(tool("sfmt 1 0").out, "\n");
}

TEST_F(ToolCli, RateAndScrambler) {
    EXPECT_EQ(tool("rate 1500 1500").out, "10 -10\n");
    const ToolRun scrambled = tool("scramble KeyK mk 'Qw3rTy'");
    // Must stop here on failure: with empty output, size() - 1 below would wrap around.
    ASSERT_EQ(scrambled.status, 0);
    // Cuts off the line end. The field is two characters, the marker "mk", then the scrambled
    // body.
    const std::string field = scrambled.out.substr(0, scrambled.out.size() - 1);
    EXPECT_EQ(field.substr(2, 2), "mk");
    // Only the body after the first four characters is given back. It opens to two more
    // characters, the marker again and the text; the first two are left out of the comparison.
    const ToolRun inner = tool("unscramble KeyK '" + field.substr(4) + "'");
    EXPECT_EQ(inner.out.substr(2), "mkQw3rTy\n");
}

TEST_F(ToolCli, UsageErrors) {
    // Covers a missing or unknown command, too few or too many arguments, words in place of
    // numbers, a negative count and an unknown option.
    for (const char* bad : {"", "nope", "sfmt", "sfmt x 3", "sfmt 1 -2", "sfmt 1 2 3 4", "rate 1500",
                            "rate a b", "scramble k m", "unscramble k", "tables --what"})
        EXPECT_EQ(tool(bad).status, 2) << bad;
}

TEST_F(ToolCli, TablesReportsEveryTable) {
    const ToolRun r = tool("tables");
    EXPECT_EQ(r.status, 0);
    for (const char* name : {"C_card_data", "C_crypt_data", "C_yougosyu_data", "C_battle_message_data"})
        EXPECT_NE(r.out.find(name), std::string::npos) << name;
}

TEST_F(ToolCli, BattleCoverageListsThePlayedAbilitiesAndTheReplayAgrees) {
    const std::string log = (std::filesystem::temp_directory_path() / "kolvex_tool_coverage_log.json").string();
    const ToolRun played = tool("battle --seed 7 --cpu 2 --level 1 --coverage --log " + log);
    const ToolRun replayed = tool("battle --replay " + log + " --coverage");
    // Removed once the replay has read it, and before the assertions, so a failed one leaves no
    // file behind.
    std::filesystem::remove(log);
    ASSERT_EQ(played.status, 0);
    const std::size_t at = played.out.find("abilities played: ");
    ASSERT_NE(at, std::string::npos) << played.out;
    EXPECT_NE(played.out.find(" 6 ", at), std::string::npos) << "a card was played from a hand";
    // The search starts before the final line end and so finds the one in front of the last line.
    const std::size_t last = played.out.rfind('\n', played.out.size() - 2);
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(played.out.compare(last + 1, 7, "winner="), 0) << "the result stays the last line";
    EXPECT_EQ(replayed.out, played.out);
    // The same battle without --coverage must not print the list. It writes the log again, hence
    // the second removal.
    EXPECT_EQ(tool("battle --seed 7 --cpu 2 --level 1 --log " + log).out.find("abilities played"), std::string::npos);
    std::filesystem::remove(log);
}

TEST_F(ToolCli, CapturedPlannerRequestsAreAnsweredAgainByTheCpuCommand) {
    // The process id keeps test runs at the same time apart; the removal below clears what an
    // earlier process with the same id may have left.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kolvex_tool_capture_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string log = (dir / "log.json").string();
    std::filesystem::create_directories(dir);
    const ToolRun played =
        tool("battle --seed 5 --cpu 3 --level 2 --cpu0 6 --side0 cpu --side1 cpu --capture " + (dir / "req").string() +
             " --log " + log);
    ASSERT_EQ(played.status, 0) << played.out;
    // Both sides are played by the CPU, and the replay must print exactly what the battle did.
    EXPECT_EQ(tool("battle --replay " + log).out, played.out);
    int checked = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir / "req")) {
        // Twelve requests are enough. Directory order is unspecified, so which twelve can differ
        // between runs.
        if (checked == 12) break;
        FILE* in = std::fopen(f.path().c_str(), "rb");
        ASSERT_NE(in, nullptr);
        std::string text;
        std::array<char, 4096> buf;
        std::size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), in)) > 0) text.append(buf.data(), n);
        std::fclose(in);
        const std::size_t at = text.find("\"answer\":");
        ASSERT_NE(at, std::string::npos);
        // The searched text is 9 characters long, so the answer starts at at + 9 and runs through
        // the first "]". This works only while the answer is a flat list.
        const std::string answer = text.substr(at + 9, text.find(']', at) + 1 - (at + 9));
        EXPECT_EQ(tool("cpu --request " + f.path().string()).out, answer + "\n") << f.path();
        ++checked;
    }
    // Also fails when the battle captured fewer than twelve requests, so the loop cannot pass by
    // checking nothing.
    EXPECT_EQ(checked, 12);
    // Status 1 is for a file that cannot be used, 2 for a wrong command line.
    EXPECT_EQ(tool("cpu --request " + log).status, 1) << "a battle log is not a captured request";
    for (const char* bad : {"cpu", "cpu --request", "battle --side0 smart --log x", "battle --cpu0 99 --log x"})
        EXPECT_EQ(tool(bad).status, 2) << bad;
    std::filesystem::remove_all(dir);
}

// A battle of the tool pays its reward, but never into the player's store.
TEST_F(ToolCli, BattlesNeverOpenThePlayersStore) {
    const auto home = std::filesystem::temp_directory_path() / ("kolvex-tool-home-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const std::string log = (home / "log.json").string();
    // Both variables point into the temporary folder, so a store opened under either would appear
    // there.
    const ToolRun played = tool_env("XDG_DATA_HOME=" + home.string() + " HOME=" + home.string(),
                                    "battle --seed 3 --cpu 0 --level 1 --log " + log);
    EXPECT_EQ(played.status, 0);
    // The log itself lies in this folder, so the test looks for the two names a store would create
    // instead of expecting an empty folder.
    EXPECT_FALSE(std::filesystem::exists(home / "kolvex"));
    EXPECT_FALSE(std::filesystem::exists(home / ".local"));
    std::filesystem::remove_all(home);
}

// A log the tool cannot use is refused with its reason and a non-zero status, never a crash or a
// library's raw message.
TEST_F(ToolCli, BadLogsAreRefusedClearly) {
    const auto file = std::filesystem::temp_directory_path() / ("kolvex-bad-log-" + std::to_string(::getpid()));
    // Valid JSON without two decks, fields of the wrong type, and deep nesting that is never
    // closed. Each comes with a word its refusal must contain.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"phase": [], "decks": []})", "two decks"},
        {R"({"phase": "x", "decks": "y", "seed": "s"})", "seed"},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[", "not a battle log"}};
    for (const auto& [text, reason] : cases) {
        { std::ofstream(file) << text; }
        // The stream above is closed by now, so the tool reads the whole text. Error output is
        // captured so the reason is found there too.
        const ToolRun r = tool_env("", "battle --replay " + file.string(), true);
        EXPECT_EQ(r.status, 1) << text;
        EXPECT_NE(r.out.find(reason), std::string::npos) << r.out;
    }
    std::filesystem::remove(file);
}

}  // namespace
