#pragma once
// The matchmaker: one for the run, made by the home hub. It turns the tab's online choice into a
// partner through the game-backend service (search, choice, join or create, the join wait), runs
// the handshake ("check1" from the host, "check2" from the guest), and during the battle receives
// the opponent's messages, merges its log tails and supervises the link.
//
// The online state lives in S_d (battle_mode, room_id, connect_type, ...); what the matchmaker asks
// of the hub, the tab and the battle screen goes through Host, so the tests drive it with a
// recording backend and a recording host. Everything runs on the device's thread: frame() once a
// frame, replies and pushes between frames.
//
// Every message from the peer is checked before it is used: it must name the current challenge,
// fit the state, and its fields must read (a handshake out of range, a log tail that is no log or
// contradicts an executed entry, a mulligan list that is no short list of numbers are dropped).
#include <set>
#include <string>

#include "network/Link_watch.h"
#include "network/Opponent_message.h"
#include "network/Room_descriptor.h"
#include "platform/value.h"

namespace kolvex::platform {
class BackendClient;
}

namespace kolvex::network {

class Matching_battle {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // The hub and the tab.
        virtual void network_error() = 0;
        virtual void cancel_ok() = 0;
        virtual void waiting_opponent() = 0;  // the tab's found state (and the background notice)
        virtual void send_message(const std::string& payload) = 0;  // S_d::send_message
        virtual void challenge_set() = 0;
        virtual Search search_values() = 0;        // the save values the choice reads
        virtual Handshake own_record() = 0;        // the own handshake record (side and seed unset)
        virtual std::size_t card_count() = 0;
        // Fills both sides of the battle state and builds the battle screen (making_game).
        virtual void set_battle_data(const Handshake& own, const Handshake& peer) = 0;
        virtual bool game_ready() = 0;
        virtual void start_net_battle() = 0;
        virtual int random_below(int n) = 0;       // the platform's uniform numbers
        // The battle screen, in state 20.
        virtual Value& action_log() = 0;
        virtual std::size_t executed() = 0;        // entries already run (now_phase)
        virtual bool waiting_for_peer() = 0;       // taiki
        virtual void execute_message() = 0;
        virtual bool surrender_enable() = 0;
        virtual void marigan_decide_2() = 0;
        virtual void got_emotion(int stamp) = 0;
        virtual bool battle_ended() = 0;
        virtual void peer_surrender() = 0;         // surrender flag, ability's surrender, finish type
        virtual void network_catch(const Value& value, long long time_use) = 0;
        virtual bool active() = 0;
        virtual bool own_link_down() = 0;
        virtual bool opponent_gone() = 0;
        virtual void opponent_gone(bool gone) = 0; // marks or unmarks, with the notice
        virtual void resend() = 0;                 // reconnect_execute and reconnect_marigan_execute
        virtual void clear_own_link_down() = 0;
    };

    Matching_battle(Host& host, platform::BackendClient& client);

    void start();
    void searching_room();
    void found_room(const Value& reply);
    void create_room(const Value& reply);
    void joining_room(const Value& reply);
    void match_start(const Value& push);
    void chat_message(const Value& push);
    void frame();  // the join wait and the link supervision
    void disconnect_remove() { watching_ = false; }
    // The state ping ("execution2").
    void check_send();

    bool now_waiting() const { return now_waiting_; }
    int wait_count() const { return join_wait_ ? wait_count_ : -1; }
    bool game_enemy_ready() const { return game_enemy_ready_; }
    bool watching() const { return watching_; }
    const Link_watch& link_watch() const { return watch_; }
    int refused_messages() const { return refused_; }

    static constexpr int kCreateRetryFrames = 60;
    // A host whose challenge found no joiner in this many frames (plus a jitter of up to
    // kHostJitterFrames) withdraws it and searches again, so two players who created challenges at
    // the same moment still meet.
    static constexpr int kHostPatienceFrames = 900;
    static constexpr int kHostJitterFrames = 120;
    static constexpr int kJoinWaitFrames = 300;

private:
    bool once(const std::string& kind);
    void start_watch();
    void handshake_done(const Handshake& own, const Handshake& peer);
    void take_marigan(const std::string& field);
    void take_execution(const std::vector<std::string>& f, bool move);
    void refuse(const std::string& why);

    Host& host_;
    platform::BackendClient& client_;
    bool now_waiting_ = false;
    bool join_wait_ = false;
    int wait_count_ = 0;
    int host_wait_ = 0;
    bool game_enemy_ready_ = false;
    bool watching_ = false;
    std::set<std::string> once_A_;
    Handshake own_;
    Link_watch watch_;
    int refused_ = 0;
};

}  // namespace kolvex::network
