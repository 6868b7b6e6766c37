// Two devices of one online duel: each runs on its own thread (the game's state is thread-local),
// with its own store, accounts and backend client, and plays through the matchmaker.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "scenes/Online_duel.h"
#include "battle/Ability.h"
#include "battle/B_d.h"
#include "battle/Flow_motion.h"
#include "core/Backend_setup.h"
#include "core/G_d.h"
#include "core/S_d.h"
#include "core/Settings.h"
#include "core/WebServer.h"
#include "network/Online_record.h"
#include "utls/Base645.h"
#include "network/Matching_battle.h"
#include "platform/backend/BackendClient.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "platform/display/ScreenRandom.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Battle.h"
#include "scenes/Battle_sim.h"
#include "scenes/Online_battle_host.h"
#include "utls/Sfmt.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

using Clock = std::chrono::steady_clock;


constexpr int kDropFrames = 400;        // how long a dropped link stays quiet
// A loop pass advances the battle by one frame at most, so battle time follows the passes and not
// the wall clock.
constexpr auto kFramePace = std::chrono::milliseconds(2);
constexpr auto kDuelLimit = std::chrono::seconds(300);

using Outcome = Duel_outcome;

// One player of the duel, driven by run() on a single thread. The login replies set logged_in_,
// the matchmaker then calls the Host methods to build and start the battle, and the battle's
// on_end sets done_. Callbacks capture this, so the device has to stay in place while client_ and
// the web requests are polled.
class Device : public Online_battle_host {
public:
    // The index keeps the two generators apart: seed 3 gives 291 and 292.
    Device(int index, const Duel_options& o) : index_(index), o_(o), rng_(static_cast<std::uint32_t>(o.seed) * 97u + index) {}

    Outcome run() {
        Battle_sim::ensure_tables();
        S_d::local_store(platform::KeyValueStore::in_memory());
        platform::ScreenRandom::shared().seed(static_cast<std::uint32_t>(o_.seed) * 747796405U + 1U + index_);
        // The toolkit gets a pointer to a member, so run() takes it back before the device goes
        // away.
        Toolkit::set_clock(&clock_);
        G_d::asset_manager_2(std::make_shared<platform::AssetStore>("asset_manager_2"));
        G_d::asset_manager(std::make_shared<platform::AssetStore>("asset_manager"));
        id_ = make_id();
        const Settings& settings = o_.settings;
        S_d::domain(settings.web_base);
        S_d::write_record(Value{{"id", id_}, {"replay", Value::array()}, {"replay_save", Value::array()}});
        client_ = make_backend_client(settings);
        client_->set_endpoint(settings.backend_endpoint);
        client_->set_api_secret(settings.backend_api_secret);
        client_->set_availability_callback([this](bool up) { up_ = up; });
        client_->connect();
        // The matchmaker gets references to this host and to the client, so the client has to
        // exist first.
        matching_ = std::make_unique<network::Matching_battle>(*this, *client_);
        login();
        const auto start = Clock::now();
        bool started = false;
        // Ends on a finished or failed duel, on the time limit, or on the caller's stop flag,
        // which may be null. The limit covers login and matching as well as the battle.
        while (!done_ && Clock::now() - start < kDuelLimit && !(o_.stop && o_.stop->load())) {
            client_->poll();
            WebServer::poll();
            // Runs once, on the first pass after the login. Mode, connect type and password are
            // set before start(), because search_values() reads the password from S_d.
            if (logged_in_ && !started) {
                started = true;
                S_d::battle_mode(-1);
                S_d::connect_type_default(o_.mode == "room" ? "friend" : o_.mode);
                S_d::both_battle(false);
                S_d::battle_password(room_password());
                matching_->start();
            }
            // Sending comes before the matchmaker's frame, so a link that has just gone quiet is
            // marked down before that frame. What the frame queues goes out on the next pass at
            // the earliest.
            flush();
            matching_->frame();
            // Between set_battle_data() and start_net_battle() the battle exists but its clock
            // stands still, as the mode is not yet 20.
            if (battle_ && S_d::battle_mode() == 20) {
                clock_.advance_frame();
                ++battle_frames_;
                // Only the second device gives up. give_up() may return false, and then it is
                // tried again on the next pass.
                if (index_ == 1 && o_.surrender_turn >= 0 && !gave_up_ && B_d::surrender_enable() &&
                    B_d::now_turn() >= o_.surrender_turn)
                    gave_up_ = battle_->give_up();
            }
            std::this_thread::sleep_for(kFramePace);
        }
        // Reached without done_ only by the time limit or the stop flag; a battle that was built
        // tells the two texts apart.
        if (!done_) out_.error = battle_ ? "the battle did not end" : "no opponent met";
        // What is still held back (the delay) goes out before the device leaves: the last move
        // ends the battle on the other device too.
        const auto leave = Clock::now() + std::chrono::seconds(2);
        const auto leave_web = Clock::now() + std::chrono::seconds(10);
        // Two separate waits: up to 2 seconds for queued events and the linger time, up to 10 for
        // the replay read-back. Both need the polling here, since the main loop has ended.
        while (((!pending_.empty() || Clock::now() < linger_until_) && Clock::now() < leave) ||
               (web_waiting_ && Clock::now() < leave_web)) {
            flush();
            client_->poll();
            WebServer::poll();
            std::this_thread::sleep_for(kFramePace);
        }
        // The results are copied out of the thread's state and the battle before the teardown
        // below.
        out_.side = B_d::player();
        out_.turns = B_d::now_turn();
        out_.digest = Battle::digest();
        out_.finish = B_d::finish_type();
        out_.entries = B_d::phase().is_array() ? B_d::phase().size() : 0;
        if (battle_) out_.refused = battle_->refused_entries + matching_->refused_messages();
        // The battle goes first, while the clock, the asset stores and the generator are still
        // there.
        battle_.reset();
        still_.reset();
        clock_.purge();
        G_d::asset_manager_2(nullptr);
        G_d::asset_manager(nullptr);
        S_d::random(nullptr);
        Toolkit::set_clock(nullptr);
        return out_;
    }

    // ---- Host ----------------------------------------------------------------------------------
    void network_error() override {
        out_.error = "network error";
        done_ = true;
    }
    void cancel_ok() override {}
    void waiting_opponent() override {}
    void send_message(const std::string& payload) override {
        // The room id goes in front of the payload: "ready" in room "r1" is sent as "r1_*_ready".
        // Without a text id the prefix is "null".
        const Value& room = S_d::room_id();
        outgoing("message_opponent",
                 {{"str", Value((room.is_string() ? room.get<std::string>() : std::string("null")) + "_*_" + payload)}});
    }
    void challenge_set() override { outgoing("challenge_set", {{"challenge_id", S_d::room_id()}, {"player_id", Value(id_)}}); }
    network::Search search_values() override {
        network::Search s;
        s.own_rate = 1500;
        s.window = 500;
        s.battle_password = S_d::battle_password();
        s.before_opponent = S_d::before_opponent();
        return s;
    }
    network::Handshake own_record() override {
        network::Handshake h;
        h.device = "duel";
        h.jewel = 2;
        h.chara = index_;
        h.name = "duel" + std::to_string(index_);
        h.rate = 1500;
        h.player_id = id_;
        h.deck = Value::array();
        const std::vector<int> counts = Battle_sim::starter_deck();
        // The deck gets one count for each row of the card table. Rows past the end of the starter
        // deck get 0, so 3 counts and 5 cards give two zeros at the end.
        for (std::size_t i = 0; i < card_count(); ++i) h.deck.push_back(i < counts.size() ? counts[i] : 0);
        return h;
    }
    Battle* online_battle() override { return battle_.get(); }
    void set_battle_data(const network::Handshake& own, const network::Handshake& peer) override {
        // The reset comes before the handshake's values are filled in, and the callbacks are set
        // before "ready" tells the peer that play may begin.
        B_d::battle_reset();
        fill_battle_state(own, peer);
        const int P = own.side;
        still_ = std::make_unique<Flow_motion::Still>(true);
        battle_ = std::make_unique<Battle>(false);
        // Seeded by side, not by device index, so the two policies draw different sequences while
        // a repeated seed and side repeat theirs.
        battle_->local_policy = Battle_sim::random_policy(*battle_, P, static_cast<std::uint32_t>(o_.seed) * 2654435761U + P);
        battle_->send_online = [this](const std::string& p) { send_message(p); };
        // The order matters: the win event copies the room id, so it is queued before the id is
        // cleared. The event is only queued here; the leaving loop in run() sends it, and the
        // linger time keeps that loop polling for 200 ms more even with an empty queue.
        battle_->on_end = [this](int loser) {
            out_.loser = loser;
            records(loser);
            outgoing("challenge_win", {{"challenge_id", S_d::room_id()}});
            S_d::battle_mode(-2);
            S_d::room_id(nullptr);
            matching_->disconnect_remove();
            linger_until_ = Clock::now() + std::chrono::milliseconds(200);
            done_ = true;
        };
        game_ready_ = true;
        send_message("ready");
        // If the peer was ready first, the battle starts here; otherwise the start is left to the
        // matchmaker's call of start_net_battle().
        if (matching_->game_enemy_ready()) start_net_battle();
    }
    bool game_ready() override { return game_ready_; }
    void start_net_battle() override {
        S_d::battle_mode(20);
        battle_started_ = true;
        battle_->load_ready_2();
    }
    // n must be above 0, as it is the divisor.
    int random_below(int n) override { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    void got_emotion(int) override {}
    bool active() override { return true; }
    bool own_link_down() override { return quiet(); }
private:
    // An event held back until its time `at`.
    struct Pending {
        Clock::time_point at;
        platform::LogEvent event;
    };

    std::string make_id() {
        const std::string& digits = S_d::random_str();  // the account id alphabet
        // The id does not come from the duel's seed, so a repeated duel still logs in with new
        // ids. The alphabet must not be empty.
        std::random_device device;
        std::string id;
        for (int i = 0; i < 6; ++i) id += digits[device() % digits.size()];
        return id;
    }
    // Both devices work out the same password from the shared seed, as five base-26 digits with
    // the lowest first: seed 28 gives 2, 1, 0, 0, 0 and so "dcbaaa".
    std::string room_password() const {
        std::string p = "d";
        int n = o_.seed;
        for (int i = 0; i < 5; ++i, n /= 26) p += static_cast<char>('a' + n % 26);
        return p;
    }

    // The web server's account first (a new id registers), then the backend's.
    void login() {
        const Settings& settings = o_.settings;
        // Same field order as Login_request::text: the zeros are the login count, the news id and
        // the present id, and a count of 0 marks a first run.
        const std::string all = id_ + " 0 0 0 duel" + std::to_string(index_) + " duel-token";
        WebServer::post("login.php", {{"all", Base645::encrypts(all, settings.crypt_key, settings.crypt_marker)}},
                        [this](const platform::UrlVariables&) { backend_login(); },
                        [this](const std::string& why) {
                            out_.error = "web login failed: " + why;
                            done_ = true;
                        });
    }

    void backend_login() {
        std::random_device device;
        secret_ = std::to_string(device()) + std::to_string(device());
        // A refused login is taken as an account that does not exist yet: it is registered with
        // the same secret and tried once more. The registration's own reply is not looked at,
        // because the second attempt decides.
        client_->authenticate(id_, secret_, [this](const Value& reply) {
            if (!platform::has_errors(reply)) {
                logged_in_ = true;
                return;
            }
            client_->register_account(id_, secret_, "vornel_player", [this](const Value&) {
                client_->authenticate(id_, secret_, [this](const Value& r) {
                    if (platform::has_errors(r)) {
                        out_.error = "login refused";
                        done_ = true;
                    } else {
                        logged_in_ = true;
                    }
                });
            });
        });
    }

    // The records every online device leaves; the uploader reads its replay back from the web
    // server to see it stored.
    void records(int loser) {
        const Settings& settings = o_.settings;
        const std::string kind = S_d::connect_type();
        // The callback uses out_.replay, which is filled from the return value further down, so it
        // has to run from a later poll and not inside this call. It reads the replay back whatever
        // the upload's result was.
        const network::Records r = network::post_records(
            loser, settings.crypt_key, settings.crypt_marker, network::replay_date(1, 1, 0, 0), [this, kind](bool) {
                const std::string fetch = kind == "rate" ? "rate_battle" : kind == "free" ? "free_battle" : "friend_battle";
                WebServer::post("replay.php", {{"id", out_.replay}, {"type", fetch}},
                                [this](const platform::UrlVariables& reply) {
                                    const Value rows = S_d::network_data(reply, "replay");
                                    out_.stored = rows.is_array() && !rows.empty() ? "yes" : "no";
                                    if (out_.stored == "yes") out_.record = rows.back();
                                    web_waiting_ = false;
                                },
                                [this](const std::string&) { web_waiting_ = false; });
            });
        out_.replay = r.replay;
        out_.uploader = r.uploader;
        // Only the uploader waits. Both handlers of the read-back clear the flag, so an error ends
        // the wait too.
        web_waiting_ = r.uploader;
        out_.list_entries = r.list_entries;
    }

    bool quiet() const {
        // The window is counted in this device's own battle frames: drop_at 100 is quiet from
        // frame 100 to 499. A negative drop_at turns the drop off.
        return index_ == 1 && o_.drop_at >= 0 && battle_started_ && battle_frames_ >= o_.drop_at &&
               battle_frames_ < o_.drop_at + kDropFrames;
    }

    // Outgoing events keep their order; each waits the chosen delay, and a quiet link holds them.
    void outgoing(const std::string& key, std::vector<std::pair<std::string, Value>> attributes) {
        platform::LogEvent e{key, std::move(attributes)};
        const int delay = o_.delay_ms > 0 ? static_cast<int>(rng_() % static_cast<std::uint32_t>(o_.delay_ms + 1)) : 0;
        Clock::time_point at = Clock::now() + std::chrono::milliseconds(delay);
        // An event never gets an earlier time than the one queued before it. With the last at 80
        // ms, a new one drawn for 10 ms is moved to 80, so flush() need only look at the front.
        if (!pending_.empty() && pending_.back().at > at) at = pending_.back().at;
        pending_.push_back({at, std::move(e)});
    }
    void flush() {
        // While quiet nothing is sent and the queue keeps growing; events whose time has passed
        // all go out together once the link is back.
        if (quiet()) {
            B_d::net_disconnect(true);
            return;
        }
        // The mark set during the quiet time outlives it, which is how the return is noticed.
        // start() is called on each pass until the mark is cleared, as clear_own_link_down() does.
        if (B_d::net_disconnect() && S_d::battle_mode() == 20) matching_->start();  // the link is back
        while (!pending_.empty() && pending_.front().at <= Clock::now()) {
            client_->send_log_event(pending_.front().event, {});
            pending_.pop_front();
        }
    }

    int index_;
    Duel_options o_;
    std::mt19937 rng_;
    std::string id_, secret_;
    // Declared before matching_, so it is destroyed after the matchmaker that was given a
    // reference to it.
    std::shared_ptr<platform::BackendClient> client_;
    std::unique_ptr<network::Matching_battle> matching_;
    std::unique_ptr<Flow_motion::Still> still_;
    std::unique_ptr<Battle> battle_;
    platform::Juggler clock_;
    std::deque<Pending> pending_;
    bool up_ = false, logged_in_ = false, done_ = false, game_ready_ = false, web_waiting_ = false;
    bool battle_started_ = false, gave_up_ = false;
    long long battle_frames_ = 0;
    // The default lies at the clock's epoch, so there is no lingering unless a battle has ended.
    Clock::time_point linger_until_{};
    Outcome out_;
};

}  // namespace

// Runs on the calling thread and so takes over that thread's B_d and S_d until it returns.
Duel_outcome play_online_device(const Duel_options& o, int index) { return Device(index, o).run(); }

std::array<Duel_outcome, 2> play_online_duel(const Duel_options& o) {
    std::array<Duel_outcome, 2> outcomes;
    std::thread devices[2];
    for (int d = 0; d < 2; ++d) {
        // The index is captured by value because the loop changes it. Each thread writes only its
        // own slot, and the joins below come before the results are read, so no lock is needed.
        devices[d] = std::thread([&, d] { outcomes[static_cast<std::size_t>(d)] = Device(d, o).run(); });
        if (d == 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the first one creates
    }
    for (auto& t : devices) t.join();
    return outcomes;
}

}  // namespace kolvex
