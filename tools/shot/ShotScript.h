#pragma once
// The screenshot driver's command line, parsed:
//   kolvex-shot [--scene NAME] --frames N [--tap X,Y@FRAME]... [--drag X1,Y1,X2,Y2@FRAME]... --out FILE
//   kolvex-shot --list
// Coordinates are stage pixels (0..480, 0..800); FRAME counts from 0 (the first frame run).
// A tap presses at FRAME and releases one frame later; a drag presses at FRAME, moves over ten
// frames and releases on the next.
#include <optional>
#include <string>
#include <vector>

namespace kolvex::shot {

struct ShotScript {
    struct Tap {
        double x, y;
        long long frame;
    };
    struct Drag {
        double x1, y1, x2, y2;
        long long frame;
    };
    std::string scene;  // empty: the game itself
    long long frames = -1;
    std::vector<Tap> taps;
    std::vector<Drag> drags;
    std::string out;
    bool list = false;

    // Null with `error` set when the arguments are not usable.
    static std::optional<ShotScript> parse(const std::vector<std::string>& args, std::string* error);
    static const char* usage();
};

}  // namespace kolvex::shot
