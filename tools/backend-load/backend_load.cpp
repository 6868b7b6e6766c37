// kolvex-backend-load --port P [--sockets N] [--rooms R] [--seconds S] [--rate M]
// Opens N sockets to the backend service on 127.0.0.1:P, logs each into its own account, pairs
// 2R of them into R started challenges and lets both sides of every room relay M messages a second
// for S seconds (the other sockets stay connected and idle). Each relayed text carries its
// direction's sequence number and its send time, so the receiver counts lost and reordered texts
// and the relay latency. Prints one summary; exits 1 when a text was lost or reordered.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "platform/value.h"
#include "platform/ws/WebSocket.h"

namespace {

using namespace kolvex;
using Clock = std::chrono::steady_clock;
namespace ws = platform::ws;

// Steady clock, so a stamp has meaning only inside this process. That is enough here: sender and
// receiver of every text share the process, and latency is the difference of two of these values.
std::int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

struct Peer {
    std::shared_ptr<ws::Socket> socket;
    std::string user;
    int next_id = 1;
    // Keyed by the request's id. Only requests given a callback get an entry, and the entry goes
    // away when its reply arrives.
    std::map<int, std::function<void(const Value&)>> waiting;  // replies someone acts on
    std::string room;
    std::int64_t sent = 0;       // texts sent by this side
    // One past the highest sequence number seen so far, so it never moves back when a late text
    // arrives.
    std::int64_t expected = 0;   // next sequence number from the partner
    std::int64_t received = 0, lost = 0, reordered = 0;
};

struct Load {
    ws::Loop loop;
    std::vector<Peer> peers;
    std::vector<std::int64_t> latency_us;
    int open = 0, closed = 0, counted = 0;
    bool measuring = false;

    Peer& at(int i) { return peers[static_cast<std::size_t>(i)]; }

    // Ids count up per socket, so a reply is matched within its own Peer. The callback is stored
    // before the send, so the entry is there whenever the reply is polled.
    void request(int i, Value body, std::function<void(const Value&)> then = {}) {
        Peer& p = at(i);
        const int id = p.next_id++;
        body["id"] = id;
        if (then) p.waiting[id] = std::move(then);
        p.socket->send(body.dump());
    }

    void received(int i, const std::string& text) {
        Peer& p = at(i);
        // Parsing without exceptions: a malformed text gives a value that is not an object and is
        // dropped by the next line.
        const Value m = Value::parse(text, nullptr, false);
        if (!m.is_object()) return;
        if (const auto push = m.find("push"); push != m.end()) {
            if (*push == "challenge_started") ++counted;
            if (*push == "script_message") relayed(p, m["data"].value("mess", ""));
            return;
        }
        // A reply without an id looks up -1, which no request uses, since ids start at 1. Replies
        // nobody waits for end here too.
        const auto it = p.waiting.find(m.value("id", -1));
        if (it == p.waiting.end()) return;
        // Moved out and erased before the call, so a reply is acted on once and the callback can
        // add new requests to this peer while it runs.
        auto then = std::move(it->second);
        p.waiting.erase(it);
        then(m);
    }

    // "<room>_*_execution_*_<seq>_*_<sent at, us>"
    void relayed(Peer& p, const std::string& mess) {
        const std::string marker = "_*_execution_*_";
        const auto a = mess.find(marker);
        if (a == std::string::npos) return;
        const std::string rest = mess.substr(a + marker.size());
        const auto b = rest.find("_*_");
        if (b == std::string::npos) return;
        const std::int64_t seq = std::atoll(rest.substr(0, b).c_str());
        const std::int64_t sent_at = std::atoll(rest.substr(b + 3).c_str());
        ++p.received;
        // With 3 expected, the arrival of 5 adds 2 to lost and makes 6 the next expected number.
        // If 3 then turns up it counts as reordered and lost stays as it is; main works out the
        // reported loss from the totals instead. A repeated number also counts as reordered.
        if (seq > p.expected) p.lost += seq - p.expected;
        if (seq < p.expected) ++p.reordered;
        p.expected = std::max(p.expected, seq + 1);
        if (measuring) latency_us.push_back(now_us() - sent_at);
    }

    // Takes an id from the same counter as request() but registers no callback, so a reply to it
    // is ignored. The first text of a side has sequence number 0, matching the receiver's initial
    // expected value.
    void send_text(Peer& p) {
        const std::string str = p.room + "_*_execution_*_" + std::to_string(p.sent++) + "_*_" + std::to_string(now_us());
        Value body{{"op", "log_event"}, {"key", "message_opponent"}, {"attributes", {{"str", str}}}, {"id", p.next_id++}};
        p.socket->send(body.dump());
    }

    // Polls until the condition holds; false after the limit.
    bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (!done()) {
            // One closed socket ends the wait at once, since the stages need every connection. The
            // condition is tested first, so one that already holds succeeds regardless.
            if (Clock::now() >= end || closed > 0) return false;
            if (loop.poll() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
};

int fail(const char* step) {
    std::fprintf(stderr, "kolvex-backend-load: %s did not complete\n", step);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0, sockets = 1000, rooms = 300, seconds = 30, rate = 20;
    // Arguments are read as name and value pairs. A value that is no number becomes 0, which the
    // check below refuses for the port, the rate and the seconds.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i];
        const int v = std::atoi(argv[i + 1]);
        if (k == "--port") port = v;
        else if (k == "--sockets") sockets = v;
        else if (k == "--rooms") rooms = v;
        else if (k == "--seconds") seconds = v;
        else if (k == "--rate") rate = v;
    }
    // Each room takes two sockets: the default 300 rooms use 600 of the 1000, and 400 stay idle.
    if (port <= 0 || rooms * 2 > sockets || rate <= 0 || seconds <= 0) {
        std::fprintf(stderr, "usage: kolvex-backend-load --port P [--sockets N] [--rooms R] [--seconds S] [--rate M]\n");
        return 2;
    }
    const Settings settings;
    const std::string url = "ws://127.0.0.1:" + std::to_string(port) + "/kolvex/" + settings.backend_api_key();
    // The last eight digits of the clock, 123456789012 giving 56789012, keep this run's user names
    // and short code apart from those of earlier runs.
    const std::string run = std::to_string(now_us() % 100000000);
    Load load;
    // Sized once, before any handler exists. Handlers hold the index and a reference to load, so
    // load must outlive every poll of the loop.
    load.peers.resize(static_cast<std::size_t>(sockets));
    using secs = std::chrono::seconds;

    for (int i = 0; i < sockets; ++i) {
        ws::ClientOptions o;
        o.url = url;
        o.headers = {{"X-Api-Secret", settings.backend_api_secret}};
        ws::Handlers h;
        h.opened = [&load] { ++load.open; };
        h.message = [&load, i](std::string text) { load.received(i, text); };
        h.closed = [&load](const std::string& why) {
            ++load.closed;
            std::fprintf(stderr, "socket closed: %s\n", why.c_str());
        };
        load.at(i).user = "L" + run + "n" + std::to_string(i);
        load.at(i).socket = ws::connect(load.loop, o, h);
    }
    if (!load.pump([&] { return load.open == sockets; }, secs(30))) return fail("opening the sockets");

    int logged_in = 0;
    // Register and authenticate go out back to back. Only the authenticate reply is counted, and
    // one without an "error" field is taken as a failure, so the wait below then runs out.
    for (int i = 0; i < sockets; ++i) {
        const std::string secret = "load-secret-" + load.at(i).user;
        load.request(i, {{"op", "register"}, {"user", load.at(i).user}, {"password", secret}, {"display_name", "load"}});
        load.request(i, {{"op", "authenticate"}, {"user", load.at(i).user}, {"password", secret}},
                     [&logged_in](const Value& r) { logged_in += r.value("error", true) ? 0 : 1; });
    }
    if (!load.pump([&] { return logged_in == sockets; }, secs(60))) return fail("logging in");

    // Room r belongs to sockets 2r, which creates it, and 2r + 1, which joins: room 3 is sockets 6
    // and 7. The id from the create reply is stored in both, so joining must wait until all the
    // rooms are created.
    int created = 0, joined = 0;
    for (int r = 0; r < rooms; ++r)
        load.request(2 * r, {{"op", "create"}, {"access", "PUBLIC"}, {"short_code", "load" + run}, {"message", "load room"},
                             {"max_players", 2}},
                     [&load, &created, r](const Value& reply) {
                         load.at(2 * r).room = load.at(2 * r + 1).room = reply.value("challenge_id", "");
                         ++created;
                     });
    if (!load.pump([&] { return created == rooms; }, secs(30))) return fail("creating the rooms");
    for (int r = 0; r < rooms; ++r)
        load.request(2 * r + 1, {{"op", "join"}, {"challenge_id", load.at(2 * r).room}},
                     [&joined](const Value& reply) { joined += reply.value("joined", false) ? 1 : 0; });
    // Besides the join replies, this waits for exactly one challenge_started push per room,
    // counted over all sockets.
    if (!load.pump([&] { return joined == rooms && load.counted == rooms; }, secs(30))) return fail("joining the rooms");

    // Relay: both sides of every room send at the rate, paced by the elapsed time.
    load.measuring = true;
    const auto start = Clock::now();
    const auto end = start + secs(seconds);
    while (Clock::now() < end && load.closed == 0) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // Each side has its own phase, so the texts are spread over the second, not sent in bursts.
        for (int i = 0; i < rooms * 2; ++i) {
            const double phase = static_cast<double>(i) / (rooms * 2);
            // Texts due so far, the first one at once. At rate 20 with 600 senders, after 0.03 s
            // sender 0 has 0.6 + 0, so 1 text is due, and sender 300 has 0.6 + 0.5, so 2 are. The
            // loop below catches up after a slow pass.
            const auto due = static_cast<std::int64_t>(elapsed * rate + phase) + 1;
            while (load.at(i).sent < due) load.send_text(load.at(i));
        }
        if (load.loop.poll() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double sending = std::chrono::duration<double>(Clock::now() - start).count();
    // i ^ 1 is the partner: 6 gives 7 and 7 gives 6. Known gaps count as settled, so they don't
    // hold up the wait.
    const auto all_in = [&] {
        for (int i = 0; i < rooms * 2; ++i)
            if (load.at(i).received + load.at(i).lost < load.at(i ^ 1).sent) return false;
        return true;
    };
    // The result is not needed: whatever is still missing after ten seconds shows up as lost in
    // the totals.
    load.pump(all_in, secs(10));

    std::int64_t sent = 0, received = 0, lost = 0, reordered = 0;
    for (int i = 0; i < rooms * 2; ++i) {
        sent += load.at(i).sent;
        received += load.at(i).received;
        reordered += load.at(i).reordered;
        lost += load.at(i ^ 1).sent - load.at(i).received;  // also counts texts that never came
    }
    auto& lat = load.latency_us;
    std::sort(lat.begin(), lat.end());
    const auto pct = [&](double q) {
        // Index q * size into the sorted samples, capped at the last one: for 1000 samples p50
        // reads index 500. Microseconds become milliseconds.
        return lat.empty() ? 0.0 : lat[std::min(lat.size() - 1, static_cast<std::size_t>(q * static_cast<double>(lat.size())))] / 1000.0;
    };
    std::printf("sockets=%d rooms=%d seconds=%.1f sent=%lld received=%lld lost=%lld reordered=%lld closed=%d\n", sockets,
                rooms, sending, static_cast<long long>(sent), static_cast<long long>(received), static_cast<long long>(lost),
                static_cast<long long>(reordered), load.closed);
    std::printf("relayed messages/s=%.0f latency ms: p50=%.2f p99=%.2f max=%.2f\n", static_cast<double>(received) / sending,
                pct(0.5), pct(0.99), lat.empty() ? 0.0 : lat.back() / 1000.0);
    // A closed socket fails the run too, even when no text was lost.
    return lost == 0 && reordered == 0 && load.closed == 0 ? 0 : 1;
}
