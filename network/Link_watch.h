#pragma once
// The link supervision's two counters during an online battle: the state ping goes out every 151
// frames in the foreground (every 16 in the background), and an opponent is marked gone on the
// 252nd frame after its last message, at the same pace in the background; the first frame after
// its next message brings it back. The matchmaker calls frame() only in a running battle with the
// own link up, and heard() for every message of the current challenge.
namespace kolvex::network {

class Link_watch {
public:
    static constexpr int kPing = 150;
    static constexpr int kSilence = 250;

    struct Step {
        bool ping = false;  // send the state ping now
        bool back = false;  // the opponent marked gone spoke again
        bool gone = false;  // mark the opponent gone now
    };

    void start() {
        ping_ = kPing;
        silence_ = kSilence;
    }
    void heard() { silence_ = kSilence; }
    void ping_next_frame() { ping_ = -1; }

    Step frame(bool active, bool opponent_marked) {
        Step s;
        ping_ -= active ? 1 : 10;
        if (ping_ < 0) {
            ping_ = kPing;
            s.ping = true;
        }
        if (silence_ == kSilence && opponent_marked) s.back = true;
        else if (silence_ < 0 && !opponent_marked) s.gone = true;
        --silence_;
        return s;
    }

    int ping_count() const { return ping_; }
    int silence_count() const { return silence_; }

private:
    int ping_ = kPing;
    int silence_ = kSilence;
};

}  // namespace kolvex::network
