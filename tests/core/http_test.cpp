// The HTTP client and the summary upload against a local server on a free port.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "core/S_d.h"
#include "core/Save_record.h"
#include "core/Save_summary.h"
#include "core/WebServer.h"
#include "platform/http/HttpClient.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "utls/Base645.h"

namespace {

using kolvex::S_d;
using kolvex::platform::HttpClient;
using kolvex::platform::HttpReply;

// Each test gets its own server on its own thread. The handlers run on server threads while the
// test body reads what they stored, so last_ and last_type_ are guarded by lock_. Handlers are
// registered before listening starts, and the port is bound before the thread starts so that base_
// can be built from it.
class LocalServer : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Post("/kolvex/echo.php", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> g(lock_);
            last_ = req.params;
            last_type_ = req.get_header_value("Content-Type");
            // The list is sent percent-coded: %5B1%2C2%5D has to reach the client's callback as
            // [1,2].
            res.set_content("result=ok&who=" + req.get_param_value("name") + "&list=%5B1%2C2%5D", "text/plain");
        });
        server_.Post("/kolvex/busy.php", [](const httplib::Request&, httplib::Response& res) {
            res.status = 503;
            res.set_content("result=busy", "text/plain");
        });
        server_.Post("/kolvex/slow.php", [](const httplib::Request&, httplib::Response& res) {
            // 800 ms is well past the 300 ms limit of the client in the error test, so the reply
            // comes too late there, yet short enough for stop() to wait out.
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            res.set_content("late=1", "text/plain");
        });
        server_.Post("/kolvex/huge.php", [](const httplib::Request&, httplib::Response& res) {
            // The body is 1024 bytes over the client's limit, enough to be refused for its size
            // alone.
            res.set_content(std::string(HttpClient::kMaxReply + 1024, 'a'), "text/plain");
        });
        server_.Post("/kolvex/upload.php", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> g(lock_);
            last_ = req.params;
            res.set_content("", "text/plain");
        });
        server_.set_keep_alive_max_count(1);  // no idle connection keeps stop() waiting
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        base_ = "http://127.0.0.1:" + std::to_string(port_) + "/kolvex/";
    }
    void TearDown() override {
        // Stop comes before join, because the thread returns only when listening ends; destroying
        // a thread that was not joined would terminate the program.
        server_.stop();
        thread_.join();
    }

    // Polls like the frame loop until the condition holds or the time is up.
    template <class Pred>
    bool pump(HttpClient& client, Pred done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        // Callbacks are delivered from poll(), so merely sleeping would wait in vain. The
        // condition is tested before the deadline, and one that already holds returns true without
        // a poll. The steady clock keeps the limit unaffected by changes of the system time.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::string base_;
    std::mutex lock_;
    std::multimap<std::string, std::string> last_;
    std::string last_type_;
};

TEST_F(LocalServer, FormPostAndUrlVariablesReply) {
    HttpClient client;
    std::string result, who, list;
    bool failed = false;
    std::thread::id called_on;
    // The values hold the characters that have a meaning in a form body. Unescaped, the '&' would
    // split the name into two fields and the '+' would arrive as a space.
    client.post_form(base_ + "echo.php", {{"name", "なまえ & co"}, {"all", "a=b+c"}},
                     [&](const HttpReply& reply) {
                         const auto vars = reply.variables();
                         result = *vars.get("result");
                         who = *vars.get("who");
                         list = *vars.get("list");
                         called_on = std::this_thread::get_id();
                     },
                     [&](const std::string&) { failed = true; });
    // A request counts as pending until poll() has delivered it, so this holds however fast the
    // server answers.
    EXPECT_EQ(client.pending(), 1u);
    // Watching the failure flag too ends the wait at once on an error instead of after ten
    // seconds.
    ASSERT_TRUE(pump(client, [&] { return !result.empty() || failed; }));
    EXPECT_FALSE(failed);
    EXPECT_EQ(result, "ok");
    EXPECT_EQ(list, "[1,2]");
    EXPECT_EQ(called_on, std::this_thread::get_id());  // delivered by poll(), on the caller's thread
    EXPECT_EQ(client.pending(), 0u);
    std::lock_guard<std::mutex> g(lock_);
    EXPECT_EQ(last_.find("name")->second, "なまえ & co");
    EXPECT_EQ(last_.find("all")->second, "a=b+c");
    EXPECT_EQ(last_type_, "application/x-www-form-urlencoded");
}

TEST_F(LocalServer, ErrorsLandInTheErrorPath) {
    kolvex::platform::LogCapture log;
    HttpClient client(std::chrono::milliseconds(300));
    struct Outcome {
        bool done = false;
        std::string reason;
    };
    Outcome busy, slow, refused;
    // Both callbacks keep a reference to the Outcome, not a copy, so the objects have to live
    // until the wait below has drained the client.
    auto track = [&](Outcome& o) {
        return std::make_pair([&o](const HttpReply&) { o.done = true; }, [&o](const std::string& r) { o.reason = r; });
    };
    auto [b1, b2] = track(busy);
    client.post_form(base_ + "busy.php", {}, b1, b2);
    auto [s1, s2] = track(slow);
    client.post_form(base_ + "slow.php", {}, s1, s2);
    // A port nobody listens on.
    httplib::Server probe;
    const int closed = probe.bind_to_any_port("127.0.0.1");
    probe.stop();
    Outcome huge;
    auto [h1, h2] = track(huge);
    // This request brings its own limit of ten seconds in place of the client's 300 ms, so that
    // the large body fails for its size and not for its time.
    client.post_form(base_ + "huge.php", {}, h1, h2, std::chrono::seconds(10));
    auto [r1, r2] = track(refused);
    client.post_form("http://127.0.0.1:" + std::to_string(closed) + "/kolvex/x.php", {}, r1, r2);
    ASSERT_TRUE(pump(client, [&] { return client.pending() == 0; }));
    // The 503 reply has a well-formed body, yet it goes to the error callback: the status decides,
    // not the content.
    EXPECT_FALSE(busy.done);
    EXPECT_EQ(busy.reason, "status 503");
    EXPECT_FALSE(slow.done);
    EXPECT_EQ(slow.reason, "timed out");
    EXPECT_FALSE(huge.done);
    EXPECT_NE(huge.reason.find("larger than"), std::string::npos) << huge.reason;
    EXPECT_FALSE(refused.done);
    EXPECT_FALSE(refused.reason.empty());
    EXPECT_TRUE(log.contains("busy.php: status 503", kolvex::platform::LogLevel::warning));
}

TEST_F(LocalServer, CallbacksMayStartNewRequests) {
    HttpClient client;
    int completed = 0;
    client.post_form(base_ + "echo.php", {{"name", "1"}}, [&](const HttpReply&) {
        ++completed;
        // The second request starts while poll() is still delivering the first, so poll() has to
        // cope with its list of requests growing under it. The error callbacks are empty; a
        // failure would show as the pump running out of time.
        client.post_form(base_ + "echo.php", {{"name", "2"}}, [&](const HttpReply&) { ++completed; }, {});
    }, {});
    ASSERT_TRUE(pump(client, [&] { return completed == 2; }));
}

TEST_F(LocalServer, SummaryUploadIsScrambledWithTheConfiguredKey) {
    // The process id keeps test programs that run side by side out of each other's folder.
    // Removing it first clears what an aborted run with the same id may have left.
    const auto folder = std::filesystem::temp_directory_path() / ("kolvex-upload-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    S_d::local_store(std::make_shared<kolvex::platform::KeyValueStore>(folder));
    // The domain has to be set before the upload, since it is what points the request at the local
    // server.
    S_d::domain(base_);
    {
        kolvex::platform::LogCapture quiet;  // no tables here, only the settings rows 7 and 13
        S_d::parse_tables([](std::string_view) { return std::string_view(); });
    }
    // Key and marker are read from the configuration rows the upload uses, so the test holds for
    // whatever values are configured.
    const std::string key = S_d::crypt_data()[7][1], marker = S_d::crypt_data()[13][1];
    S_d::write_record(kolvex::Save_record::first_record("Qw3rTy", "プレイヤー", 1, 4));
    S_d::save_data({{"money", 321}});

    kolvex::Save_summary::upload_my_data();
    // The upload goes through the client shared by WebServer, so that one must be polled here; a
    // client made in the test would never deliver it.
    ASSERT_TRUE(pump(kolvex::WebServer::http(), [&] { return kolvex::WebServer::http().pending() == 0; }));

    std::lock_guard<std::mutex> g(lock_);
    // This is an ASSERT because the lookups below dereference find() without a check.
    ASSERT_EQ(last_.count("all"), 1u);
    // The server's reversal of a scrambled field.
    auto reverse = [&](const std::string& field) {
        EXPECT_EQ(field.substr(2, marker.size()), marker);
        const std::string inner = kolvex::Base645::decrypt(field.substr(2 + marker.size()), key);
        EXPECT_EQ(inner.substr(2, marker.size()), marker);
        return inner.substr(2 + marker.size());
    };
    // The summary is built anew for the comparison, so the saved record must not change between
    // the upload and this line.
    EXPECT_EQ(reverse(last_.find("all")->second), kolvex::Save_summary::text());
    EXPECT_EQ(reverse(last_.find("id")->second), "Qw3rTy");
    // The name travels as plain text, while the id and the summary are scrambled.
    EXPECT_EQ(last_.find("name")->second, "プレイヤー");
    // The store is taken out before its folder is deleted, so later tests do not work on a
    // directory that is gone.
    S_d::local_store(nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace
