// The server as a process: a crash and a restart keep what it acknowledged; outside loopback it
// needs TLS.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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

TEST(Server_tls, WithCertificateAndKeyInTheSettingsItServesHttps) {
    const auto dir = std::filesystem::temp_directory_path() / ("kolvex-web-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + key +
                             " -out " + cert + " -days 2 -subj /CN=localhost >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "no openssl command to make a test certificate";
    }
    {
        Local_web_server server(Value{{"web_tls_cert", cert}, {"web_tls_key", key}});
        ASSERT_TRUE(server.running()) << server.log_text();
        httplib::SSLClient tls("127.0.0.1", server.port());
        tls.enable_server_certificate_verification(false);
        auto res = tls.Post("/kolvex/ranking.php", "", "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->body, "ranking=no_result");
        httplib::Client plain("127.0.0.1", server.port());
        plain.set_read_timeout(2, 0);
        auto refused = plain.Post("/kolvex/ranking.php", "", "application/x-www-form-urlencoded");
        EXPECT_TRUE(!refused || refused->body != "ranking=no_result");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kolvex::test
