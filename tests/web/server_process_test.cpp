// The server as a process: a crash and a restart keep what it acknowledged; outside loopback it
// needs TLS.
#include <gtest/gtest.h>

#include <cstdlib>

#include "web_fixture.h"

namespace kolvex::test {
namespace {

using Server_process = Web_test;

TEST_F(Server_process, KillAndRestartKeepEveryAcknowledgedWrite) {
    register_player("QWERTY", "111", "pass1234");
    const std::string summary = "1500 [1] 9 0 [0] [0,0] [0,0] [0,0] 100 [0]";
    post("upload.php", {{"all", scramble(summary)}, {"id", scramble("QWERTY")}, {"name", "n"}});
    ASSERT_EQ(last_body, "result=ok");
    server.kill_hard();
    ASSERT_TRUE(server.restart()) << server.log_text();
    client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    EXPECT_EQ(rows(login("QWERTY", 1, "111"), "player")[0]["money"], "9");
}

TEST_F(Server_process, ASecondServerDoesNotShareThePort) {
    const auto db = server.db_file().parent_path() / "second.sqlite";
    // Under a time limit: a server that did bind would run until stopped.
    const std::string command = "timeout 10 " + Local_web_server::binary().string() + " --port " + std::to_string(server.port()) +
                                " --db " + db.string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(Server_options, OutsideLoopbackWithoutTlsItRefusesToStart) {
    const std::string command = Local_web_server::binary().string() +
                                " --host 0.0.0.0 --port 0 --db /nonexistent/web.sqlite >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(WEXITSTATUS(std::system((Local_web_server::binary().string() + " --port >/dev/null 2>&1").c_str())), 2);
}

}  // namespace
}  // namespace kolvex::test
