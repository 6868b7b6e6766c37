// The phone-service stand-ins: answers come on a later frame, every awaited answer times out into
// the failure path, and addresses from outside are checked before the desktop opens them.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/services/FakeServices.h"
#include "platform/services/Services.h"

namespace kolvex::platform {
namespace {

// The first poll runs only what was queued when it began, so 3, posted from inside the first
// callback, lands behind 2 and waits for the second poll.
TEST(ServiceQueue, AnswersComeOnTheNextPollNeverInsideTheCall) {
    ServiceQueue q;
    std::vector<int> order;
    q.post([&] {
        order.push_back(1);
        q.post([&] { order.push_back(3); });  // posted while polling: next frame
    });
    q.post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    q.poll();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    q.poll();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Both waits have a limit of three frames. Two polls expire neither, settling withdraws one, and
// the third poll fires the other, so the shared counter reads 1 and not 2.
TEST(ServiceQueue, AnAwaitedAnswerTimesOutOnceAndALateSettleIsRefused) {
    ServiceQueue q;
    int timeouts = 0;
    const int kFrames = 3;
    const auto late = q.await(kFrames, [&] { ++timeouts; });
    const auto in_time = q.await(kFrames, [&] { ++timeouts; });
    for (int i = 0; i < kFrames - 1; ++i) q.poll();
    EXPECT_EQ(timeouts, 0);
    EXPECT_TRUE(q.settle(in_time));
    q.poll();
    EXPECT_EQ(timeouts, 1) << "only the unsettled one times out, on frame " << kFrames;
    // The timeout has already used up this wait. The false result tells the caller that its answer
    // came too late to deliver.
    EXPECT_FALSE(q.settle(late));
    for (int i = 0; i < 10; ++i) q.poll();
    EXPECT_EQ(timeouts, 1);
}

TEST(Browser, OpensOnlyWebAddresses) {
    // The scheme is matched in either letter case, something must stand between the slashes and
    // the path, and a space or line break refuses the whole address.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/rule_all.html", true},
        {"HTTP://127.0.0.1:8080/kolvex/board/menutop.html", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-h", false},
        {"https://", false},
        {"https:///path", false},
        {"https://host/a b", false},
        {"https://host/\n", false},
        {"", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(Browser::acceptable(url), ok) << url;
}

TEST(Mail, EveryFieldIsPercentEncoded) {
    // Inside a value, & and = become %26 and %3D, so the only bare ones left are those that
    // separate subject from body. A space becomes %20, not a plus sign.
    EXPECT_EQ(Mail::mailto("help@example.org", "a b&c=d", "1\n2?"),
              "mailto:help@example.org?subject=a%20b%26c%3Dd&body=1%0A2%3F");
    // A subject cannot smuggle in a header of its own; UTF-8 travels as its bytes.
    EXPECT_EQ(Mail::mailto("x@y", "s&cc=evil@z", "\xE3\x81\x82"), "mailto:x@y?subject=s%26cc%3Devil%40z&body=%E3%81%82");
    // The recipient keeps its @, but its ? is encoded, so the first bare ? still starts the
    // fields. Empty fields keep their keys.
    EXPECT_EQ(Mail::mailto("a?b@c", "", ""), "mailto:a%3Fb@c?subject=&body=");
}

TEST(Reachability, EndpointOfAnAddress) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port;
    };
    // Without a port the scheme decides: 443 for https, 80 for http. Brackets and a user part are
    // stripped from the host, and a ? ends the port just as a slash does. Port 0, 70000 (above
    // 65535) and 8a are refused, as is an unclosed bracket.
    const Case cases[] = {
        {"https://example.org/kolvex", true, "example.org", 443},
        {"http://example.org", true, "example.org", 80},
        {"http://127.0.0.1:8080/kolvex/", true, "127.0.0.1", 8080},
        {"https://[::1]:9443/x", true, "::1", 9443},
        {"https://user@host:81?q", true, "host", 81},
        {"ftp://example.org", false, "", 0},
        {"http://:80/", false, "", 0},
        {"http://host:0/", false, "", 0},
        {"http://host:70000/", false, "", 0},
        {"http://host:8a/", false, "", 0},
        {"http://[::1/", false, "", 0},
    };
    for (const Case& c : cases) {
        const auto e = Reachability::endpoint(c.url);
        ASSERT_EQ(e.has_value(), c.ok) << c.url;
        // Refused rows have no endpoint to compare; their empty host and port 0 are only fillers.
        if (!e) continue;
        EXPECT_EQ(e->host, c.host) << c.url;
        EXPECT_EQ(e->port, c.port) << c.url;
    }
}

// A listening socket on a free loopback port, closed by the destructor.
struct Listener {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    // The zeroed address leaves the port at 0, which asks the kernel to pick a free one;
    // getsockname then reads back the choice. Nothing calls accept: the kernel completes
    // connections to a listening socket by itself, which is enough for a probe.
    Listener() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, 4);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~Listener() { close(fd); }
};

// Polls like the frame loop until the answer came (bounded so a fault cannot hang the test).
template <typename Done>
void frames_until(Services& s, Done done) {
    // Gives up after 2000 rounds of at least 2 ms, about four seconds, without reporting it, so
    // callers must check their results afterwards.
    for (int i = 0; i < 2000 && !done(); ++i) {
        s.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST(DesktopReachability, ProbesAnOpenAndAClosedPort) {
    auto s = Services::desktop("1.2.3");
    int closed_port = 0;
    {
        // The inner scope closes this socket before any probe starts, leaving a port number with
        // no listener behind it.
        Listener gone;
        closed_port = gone.port;
    }
    Listener open;
    // An empty optional means no answer yet, which a plain bool could not tell from a false
    // answer. The wait below therefore tests for presence, and a false result counts as answered.
    std::optional<bool> up, down, bad;
    s->reachability().probe("http://127.0.0.1:" + std::to_string(open.port) + "/", [&](bool r) { up = r; });
    s->reachability().probe("http://127.0.0.1:" + std::to_string(closed_port) + "/", [&](bool r) { down = r; });
    s->reachability().probe("mailto:x@y", [&](bool r) { bad = r; });
    EXPECT_FALSE(up || down || bad) << "never answered inside the call";
    frames_until(*s, [&] { return up && down && bad; });
    EXPECT_EQ(up, true);
    EXPECT_EQ(down, false);
    EXPECT_EQ(bad, false);
}

TEST(DesktopReachability, StopSilencesProbesStillRunning) {
    auto s = Services::desktop("1.2.3");
    Listener open;
    int answers = 0;
    s->reachability().probe("http://127.0.0.1:" + std::to_string(open.port), [&](bool) { ++answers; });
    // No poll has run yet, so no answer can have been delivered before the stop. The loop then
    // gives the loopback connection time to finish.
    s->reachability().stop();
    for (int i = 0; i < 100; ++i) {
        s->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(answers, 0);
}

TEST(DesktopServices, TheHonestDesktopForms) {
    auto s = Services::desktop("1.2.3");
    EXPECT_EQ(s->device().platform(), "desktop");
    EXPECT_EQ(s->device().app_version(), "1.2.3");
    EXPECT_FALSE(s->rating().supported());
    EXPECT_FALSE(s->browser().open("file:///etc/passwd"));

    // No video exists here: never ready, and a show asked anyway closes once, unrewarded.
    EXPECT_FALSE(s->ads().supported());
    s->ads().preload();
    EXPECT_FALSE(s->ads().ready());
    int started = 0, rewarded = 0, closed = 0;
    s->ads().show({[&] { ++started; }, [&] { ++rewarded; }, [&] { ++closed; }});
    EXPECT_EQ(closed, 0);
    // More than one poll, so that a second close would show up in the count.
    for (int i = 0; i < 3; ++i) s->poll();
    EXPECT_EQ(std::make_tuple(started, rewarded, closed), std::make_tuple(0, 0, 1));

    std::optional<DeviceInfo> info;
    s->device().request([&](const DeviceInfo& i) { info = i; });
    s->poll();
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->os_version.empty());

    std::optional<bool> granted;
    s->notifications().authorise([&](bool g) { granted = g; });
    s->poll();
    EXPECT_EQ(granted, true);
}

TEST(FakeServices, AwaitedAnswersTimeOutIntoTheFailurePath) {
    FakeServices s;
    int closed = 0, rewarded = 0;
    // The started callback may be left null.
    s.ads().show({nullptr, [&] { ++rewarded; }, [&] { ++closed; }});
    std::optional<bool> shared, granted, reachable;
    std::optional<DeviceInfo> info;
    s.share().share("text", "https://example.org", [&](bool ok) { shared = ok; });
    s.notifications().authorise([&](bool g) { granted = g; });
    s.reachability().probe("https://example.org", [&](bool r) { reachable = r; });
    // Filled in so that the empty model below proves the timeout does not hand out the prepared
    // info.
    s.fake_device().info_ = {"model", "os"};
    s.device().request([&](const DeviceInfo& i) { info = i; });

    s.frames(DeviceFacts::kTimeoutFrames);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->model, "") << "a timed-out device request answers with nothing known";
    EXPECT_FALSE(s.fake_device().answer()) << "a late answer is dropped";

    // The false values checked below differ from empty optionals: each failure was actually
    // reported to its callback.
    s.frames(Ads::kShowTimeoutFrames);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(shared, false);
    EXPECT_EQ(granted, false);
    EXPECT_EQ(reachable, false);
    EXPECT_FALSE(s.fake_ads().play(true)) << "a video that timed out cannot reward later";
    s.frames(2);
    EXPECT_EQ(closed, 1);
}

TEST(FakeServices, RecordsCallsAndDeliversScriptedAnswers) {
    FakeServices s;
    s.analytics().screen_view("Battling");
    s.browser().open("https://example.org/rule_all.html");
    s.mail().compose("a@b", "s", "b");
    s.ads().preload();
    EXPECT_TRUE(s.ads().ready());
    int started = 0, rewarded = 0, closed = 0;
    s.ads().show({[&] { ++started; }, [&] { ++rewarded; }, [&] { ++closed; }});
    // Playing settles the pending show but only queues its callbacks: closed is still 0 here, and
    // all three run on the next frame.
    EXPECT_TRUE(s.fake_ads().play(true));
    EXPECT_EQ(closed, 0);
    s.frames(1);
    EXPECT_EQ(std::make_tuple(started, rewarded, closed), std::make_tuple(1, 1, 1));
    s.frames(Ads::kShowTimeoutFrames);
    EXPECT_EQ(closed, 1) << "a played video does not time out as well";

    EXPECT_EQ(s.calls_to("analytics"), std::vector<Value>{Value::array({"analytics", "screen_view", "Battling"})});
    EXPECT_EQ(s.calls_to("ads").size(), 2u);
    // The five are the screen view, the browser open, the mail, the preload and the show. Asking
    // ready() and playing the video leave no entry.
    EXPECT_EQ(s.journal().size(), 5u);
}

TEST(Services, TheCurrentBundleIsPerThread) {
    FakeServices s;
    Services::install(&s);
    EXPECT_EQ(Services::current(), &s);
    // Starts out non-null, so a null afterwards can only have been read by the other thread.
    Services* seen_elsewhere = &s;
    std::thread([&] { seen_elsewhere = Services::current(); }).join();
    EXPECT_EQ(seen_elsewhere, nullptr);
    // The bundle is a local, so the pointer must be cleared before it is destroyed, or later tests
    // on this thread would find it dangling.
    Services::install(nullptr);
}

}  // namespace
}  // namespace kolvex::platform
