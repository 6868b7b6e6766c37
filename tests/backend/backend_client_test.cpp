// The WebSocket backend client against the real service: availability reports, replies, pushes,
// the queue while the link is down, the reply time-out and the reopen after the service restarts.
#include <gtest/gtest.h>

#include <ostream>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/backend/WebSocketBackendClient.h"
#include "platform/ws/WebSocket.h"
#include "support/backend_server.h"

namespace kolvex::test {
namespace {

using ms = std::chrono::milliseconds;
using platform::WebSocketBackendClient;

// A client with short delays so the tests stay quick (the game uses the 5 s defaults).
struct Device {
    // The parameters come as reopen, then timeout, but Options takes the timeout first, so
    // Device(server, ms(200), ms(400)) reopens after 200 ms and gives up on a reply after 400 ms.
    // The server is kept by reference and has to outlive the device. The availability callback
    // captures this, so a device must stay at one address: copying or moving it would leave
    // reports going to the old object.
    explicit Device(const Backend_server& server, ms reopen = ms(300), ms timeout = ms(1500))
        : server(server), client(WebSocketBackendClient::Options{timeout, reopen, 1000, ""}) {
        client.set_endpoint(server.endpoint());
        client.set_api_secret(server.api_secret());
        client.set_availability_callback([this](bool up) { reports.push_back(up); });
    }
    // Drives this device only; the other device's client is not polled meanwhile, so what was sent
    // to it waits for its own call. The condition is tested before the deadline, so one that
    // already holds returns true without a poll. A condition that is never true turns the call
    // into a plain wait that keeps the client running for the whole limit.
    bool poll_until(const std::function<bool()>& done, ms limit = ms(5000)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            client.poll();
            std::this_thread::sleep_for(ms(1));
        }
        return true;
    }
    // Connects, registers and logs in; true when every step succeeded.
    bool login(const std::string& user) {
        client.set_endpoint(server.endpoint());  // the server may have started after this device
        client.connect();
        if (!poll_until([&] { return client.available(); })) return false;
        int done = 0;
        bool ok = true;
        // The registration reply is counted but not judged, so only the authentication reply
        // decides whether the login succeeded. Both requests go out together, and done reaches 2
        // when both are answered.
        client.register_account(user, "secret-" + user, "vornel_player", [&](const Value&) { ++done; });
        client.authenticate(user, "secret-" + user, [&](const Value& r) {
            ok = !platform::has_errors(r);
            ++done;
        });
        // The order of the operands matters: ok is read after the polling has ended, when the
        // authentication reply has had its chance to clear it.
        return poll_until([&] { return done == 2; }) && ok;
    }

    // Creates a ranked challenge with the message; its id ("" when refused).
    std::string create(const std::string& message) {
        platform::ChallengeRequest req;
        req.short_code = "rate";
        req.message = message;
        std::string id;
        bool done = false;
        client.create_challenge(req, [&](const Value& r) {
            id = r.value("challenge_id", "");
            done = true;
        });
        // The result is ignored because a time-out leaves id empty, which callers already treat as
        // a refusal.
        poll_until([&] { return done; });
        return id;
    }
    // Waits for a reply that says joined. A refusal leaves the flag false, so the call then runs
    // through the full 5 s limit before it returns false.
    bool join(const std::string& id) {
        bool joined = false;
        client.join_challenge(id, "", [&](const Value& r) { joined = r.value("joined", false); });
        return poll_until([&] { return joined; });
    }

    const Backend_server& server;
    WebSocketBackendClient client;
    // Every availability report in order of arrival. Tests compare the whole vector, so a repeated
    // report fails them as surely as a missing one.
    std::vector<bool> reports;
};

// The server is started once just to obtain an endpoint, then stopped so that connecting to it
// fails. The request is made with no link, stays queued and is answered by the client itself with
// the reason "timeout" after 400 ms. The extra 500 ms leaves room for further attempts at the 200
// ms reopen delay, and reports must still hold a single false.
TEST(BackendClient, FirstFailedAttemptReportsDownOnceAndQueuedRequestsTimeOut) {
    Backend_server server;
    ASSERT_TRUE(server.start());
    server.stop();  // the port is known, nothing listens on it
    Device d(server, ms(200), ms(400));
    d.client.connect();
    Value reply;
    d.client.find_challenges("PUBLIC", "rate", "", [&](const Value& r) { reply = r; });
    ASSERT_TRUE(d.poll_until([&] { return !reply.is_null(); }));
    EXPECT_TRUE(platform::has_errors(reply));
    EXPECT_EQ(reply.value("reason", ""), "timeout");
    d.poll_until([] { return false; }, ms(500));  // several reopen attempts fail meanwhile
    EXPECT_EQ(d.reports, std::vector<bool>{false}) << "down is reported once, never twice";
}

// A service and two devices logged in to it.
class BackendClientPair : public ::testing::Test {
protected:
    // The devices are built with the fixture, before the service runs, so the server has to start
    // first and login then sets the endpoint again. A failed assertion here is fatal and keeps the
    // test body from running.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(host.login("HOST1"));
        ASSERT_TRUE(guest.login("GUEST1"));
    }
    // Declared before the devices, which hold a reference to it; members are destroyed in reverse
    // order, so it also goes last.
    Backend_server server;
    Device host{server}, guest{server};
};

TEST_F(BackendClientPair, MatchDeliversRepliesAndPushesInOrder) {
    // One list is shared by the reply callback and both push handlers, so the position of each
    // entry shows the order in which the host handled them.
    std::vector<std::string> host_events;
    std::string id;
    host.client.set_challenge_started_handler([&](const Value& p) { host_events.push_back("started " + p.value("challenge_id", "")); });
    host.client.set_script_message_handler([&](const Value& p) { host_events.push_back(p["data"].value("mess", "")); });
    platform::ChallengeRequest req;
    req.short_code = "rate";
    req.message = "notdebug_HOST1_1500_3200_nothing_1";
    host.client.create_challenge(req, [&](const Value& r) {
        id = r.value("challenge_id", "");
        host_events.push_back("created");
    });
    ASSERT_TRUE(host.poll_until([&] { return !id.empty(); }));
    Value found;
    guest.client.find_challenges("PUBLIC", "rate", "", [&](const Value& r) { found = r; });
    ASSERT_TRUE(guest.poll_until([&] { return !found.is_null(); }));
    // Fatal on purpose: the next line indexes the first element, which must exist.
    ASSERT_EQ(found["challenges"].size(), 1u);
    EXPECT_EQ(found["challenges"][0].value("message", ""), req.message);
    ASSERT_TRUE(guest.join(id));
    platform::BackendRequestBuilder(guest.client).log_event("message_opponent").set_attribute("str", id + "_*_check2").send();
    // Joining polled only the guest, so the host handles the start push and the relayed text here.
    // Three entries are expected: the create reply, the start push and the text.
    ASSERT_TRUE(host.poll_until([&] { return host_events.size() == 3; }));
    EXPECT_EQ(host_events, (std::vector<std::string>{"created", "started " + id, id + "_*_check2"}));
}

TEST_F(BackendClientPair, QueuesWhileDownAndReopensAfterTheServiceRestarts) {
    std::vector<std::string> heard;
    host.client.set_script_message_handler([&](const Value& p) { heard.push_back(p["data"].value("mess", "")); });
    const std::string id = host.create("m");
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(guest.join(id));

    server.kill();
    // Both devices must notice the loss before anything is sent. Otherwise the three messages
    // could be written to a dying connection instead of being queued, and the count of 3 below
    // would not hold.
    ASSERT_TRUE(guest.poll_until([&] { return !guest.client.available(); }));
    ASSERT_TRUE(host.poll_until([&] { return !host.client.available(); }));
    platform::BackendRequestBuilder builder(guest.client);
    for (const char* text : {"_*_execution_*_1", "_*_execution_*_2", "_*_execution_*_3"})
        builder.log_event("message_opponent").set_attribute("str", id + text).send();
    EXPECT_EQ(guest.client.queued(), 3u);

    ASSERT_TRUE(server.restart());
    // Both reopen by themselves, log in again first, then send what waited, in order.
    ASSERT_TRUE(host.poll_until([&] { return host.client.available(); }));
    // Being available is not enough, since the link is reported up while messages may still be
    // waiting; an empty queue shows that they have left.
    ASSERT_TRUE(guest.poll_until([&] { return guest.client.available() && guest.client.queued() == 0; }));
    ASSERT_TRUE(host.poll_until([&] { return heard.size() == 3; }));
    EXPECT_EQ(heard, (std::vector<std::string>{id + "_*_execution_*_1", id + "_*_execution_*_2", id + "_*_execution_*_3"}));
    // Up at login, down at the kill, up after the restart. Reopen attempts that failed in between
    // must add no entries.
    EXPECT_EQ(guest.reports, (std::vector<bool>{true, false, true}));
}

// Uses the client's default options instead of the short delays in Device, so this test really
// waits several seconds.
TEST(BackendClient, DefaultReopenWaitsFiveSeconds) {
    Backend_server server;
    ASSERT_TRUE(server.start());
    WebSocketBackendClient client;
    bool up = false;
    client.set_endpoint(server.endpoint());
    client.set_api_secret(server.api_secret());
    client.set_availability_callback([&](bool u) { up = u; });
    client.connect();
    const auto poll_for = [&](ms t, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + t;
        while (!done() && std::chrono::steady_clock::now() < end) {
            client.poll();
            std::this_thread::sleep_for(ms(2));
        }
        // Evaluated again after the loop, so a change made by the very last poll still counts.
        return done();
    };
    ASSERT_TRUE(poll_for(ms(3000), [&] { return up; }));
    server.kill();
    ASSERT_TRUE(poll_for(ms(3000), [&] { return !up; }));
    ASSERT_TRUE(server.restart());
    // The two windows bracket the 5 s delay: 3.5 s ends short of it, and 3.5 s + 4 s = 7.5 s
    // reaches past it. Since the delay starts when the loss is seen, the time the restart takes
    // uses up part of the 1.5 s margin of the first window.
    EXPECT_FALSE(poll_for(ms(3500), [&] { return up; })) << "no reopen before the delay";
    EXPECT_TRUE(poll_for(ms(4000), [&] { return up; }));
}

}  // namespace
}  // namespace kolvex::test

namespace kolvex::test {
namespace {

// A self-signed certificate for localhost and 127.0.0.1, made once per test program.
struct Test_certificate {
    Test_certificate() {
        // The process id keeps test programs that run side by side from overwriting each other's
        // key and certificate.
        dir = std::filesystem::temp_directory_path() / ("kolvex-tls-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        // The alternative names cover both the DNS name and the IP address, because the cases
        // connect by either one. The key is written without a passphrase so the server can load it
        // unattended.
        const std::string cmd = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout '" +
                                (dir / "key.pem").string() + "' -out '" + (dir / "cert.pem").string() +
                                "' -days 30 -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 "
                                ">/dev/null 2>&1";
        // Stays false when openssl is absent or exits with an error; its output is discarded, so
        // the test checks this flag first.
        ok = std::system(cmd.c_str()) == 0;
    }
    ~Test_certificate() {
        // The error_code overload keeps a failed removal from throwing out of a destructor, which
        // would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    bool ok = false;
};

// One case: the host the server is told to use for TLS, and whether the client is handed the
// server's certificate as one to trust.
struct Tls_case {
    const char* name;
    const char* host;
    bool trusted;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Tls_case; failures then show the case name instead of raw bytes.
void PrintTo(const Tls_case& c, std::ostream* os) { *os << c.name; }

class BackendClientTls : public ::testing::TestWithParam<Tls_case> {};

TEST_P(BackendClientTls, ConnectsOnlyToATrustedCertificateForItsHost) {
    // Static, so the certificate is made when the first case runs, is reused by the others and is
    // deleted at program exit.
    static Test_certificate cert;
    ASSERT_TRUE(cert.ok) << "openssl could not make a test certificate";
    Backend_server server;
    server.tls_cert = (cert.dir / "cert.pem").string();
    server.tls_key = (cert.dir / "key.pem").string();
    server.tls_host = GetParam().host;
    ASSERT_TRUE(server.start());
    WebSocketBackendClient::Options options{ms(1500), ms(300), 1000, GetParam().trusted ? server.tls_cert : ""};
    WebSocketBackendClient client(options);
    std::vector<bool> reports;
    client.set_endpoint(server.endpoint());
    client.set_api_secret(server.api_secret());
    client.set_availability_callback([&](bool up) { reports.push_back(up); });
    client.connect();
    Value reply;
    // Sent before the link is up, so it waits in the queue. A reply comes in either case: the
    // service's answer when the certificate is accepted, or the client's own time-out after 1.5 s,
    // well inside the 3 s loop below.
    client.register_account("TLS1", "secret-tls-1", "vornel_player", [&](const Value& r) { reply = r; });
    const auto end = std::chrono::steady_clock::now() + ms(3000);
    while (reply.is_null() && std::chrono::steady_clock::now() < end) {
        client.poll();
        std::this_thread::sleep_for(ms(2));
    }
    if (GetParam().trusted) {
        EXPECT_FALSE(platform::has_errors(reply));
        EXPECT_EQ(reports, std::vector<bool>{true});
    } else {
        EXPECT_EQ(reply.value("reason", ""), "timeout");
        EXPECT_EQ(reports, std::vector<bool>{false});
    }
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Certificates, BackendClientTls,
                         ::testing::Values(Tls_case{"trusted_name", "localhost", true},
                                           Tls_case{"trusted_address", "127.0.0.1", true},
                                           Tls_case{"untrusted", "localhost", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvex::test

namespace kolvex::test {
namespace {

// A stand-in service that answers the first request with junk around the real reply.
TEST(BackendClient, BadFramesFromTheServiceAreIgnored) {
    // Declared first so that it outlives the socket and the listener that run on it.
    platform::ws::Loop server_loop;
    std::shared_ptr<platform::ws::Socket> peer;
    std::string error;
    auto listener = platform::ws::Listener::listen(
        server_loop, "127.0.0.1", 0, {}, [](const platform::ws::UpgradeRequest&) { return true; },
        [&](const std::shared_ptr<platform::ws::Socket>& s) {
            peer = s;
            platform::ws::Handlers h;
            h.message = [&](std::string text) {
                // With exceptions turned off, text that fails to parse gives a discarded value
                // instead of throwing inside the handler.
                const Value request = Value::parse(text, nullptr, false);
                for (const char* junk : {"not json", "[1,2]", R"({"push":"fireworks"})", R"({"id":999,"error":false})",
                                         R"({"id":"x"})", R"({"push":"script_message"})"})
                    peer->send(junk);
                // Copying the request's id ties this reply to the waiting call. It goes out after
                // the junk on the same socket, so once it arrives the client has already been
                // through every bad frame.
                peer->send(Value{{"id", request["id"]}, {"error", false}, {"challenges", Value::array()}}.dump());
            };
            return h;
        },
        &error);
    ASSERT_TRUE(listener) << error;
    WebSocketBackendClient client;
    // Listening on port 0 lets the system choose a free port, which is read back here.
    client.set_endpoint("ws://127.0.0.1:" + std::to_string(listener->port()) + "/kolvex/key");
    client.connect();
    Value reply;
    int scripts = 0;
    client.set_script_message_handler([&](const Value&) { ++scripts; });
    client.find_challenges("PUBLIC", "rate", "", [&](const Value& r) { reply = r; });
    const auto end = std::chrono::steady_clock::now() + ms(3000);
    while (reply.is_null() && std::chrono::steady_clock::now() < end) {
        // Both ends run on this thread, so each turn has to poll the server's loop and the client;
        // leaving out either one would stall the exchange until the deadline.
        server_loop.poll();
        client.poll();
        std::this_thread::sleep_for(ms(1));
    }
    EXPECT_FALSE(platform::has_errors(reply));
    EXPECT_TRUE(reply["challenges"].is_array());
    EXPECT_EQ(scripts, 1) << "a push without data still reaches its handler, which checks it";
}

}  // namespace
}  // namespace kolvex::test
