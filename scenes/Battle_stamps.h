#pragma once
// Battle_stamps: the emotion stamps of the local side. The opener (the laughing button) opens the
// stamp menu at the touch-down; the release point picks a stamp or the mute switch; a sent stamp
// starts the 500-frame cool-down (counted down by the frame loop). Stamps never enter the action
// log. The online send and receive go through send_emotion and got_emotion. Made by Battle for a
// board outside replays, the puzzle and the tutorial (whose opener is the next button).
#include <functional>
#include <memory>

#include "platform/display/TouchEvent.h"

namespace kolvex {

class Battle_stamps {
public:
    Battle_stamps();
    ~Battle_stamps();
    Battle_stamps(const Battle_stamps&) = delete;
    Battle_stamps& operator=(const Battle_stamps&) = delete;

    // Attaches emotion_touch to the opener (when the mulligan's cards are dealt).
    void attach();
    void emotion_touch(platform::TouchEvent& event);
    // An opponent's stamp: shown on the opponent's side unless muted; other numbers show nothing.
    void got_emotion(int n);
    // The stamp a release at (x, y) picks: 0-3 a stamp, 4 the mute switch, -1 none.
    static int stamp_at(double x, double y);
    // Sends a stamp number to the online opponent; unset (and never used) against the CPU.
    std::function<void(int)> send_emotion;
    // Frames of the cool-down after a send.
    static constexpr int cool_down_frames = 500;

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool attached_ = false;
};

}  // namespace kolvex
