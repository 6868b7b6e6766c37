#pragma once
// Easing curves by name: f(0) = 0 and f(1) = 1, t in 0..1 (overshooting curves leave 0..1 in
// between). Built in:
//   linear; easeIn, easeOut, easeInOut, easeOutIn (cubic, the standard ease);
//   easeInQuad, easeOutQuad, easeInOutQuad; easeInCubic, easeOutCubic, easeInOutCubic;
//   easeInBack, easeOutBack, easeInOutBack, easeOutInBack (overshoot 1.70158);
//   easeInElastic, easeOutElastic, easeInOutElastic, easeOutInElastic;
//   easeInBounce, easeOutBounce, easeInOutBounce, easeOutInBounce;
// and the game's named curves:
//   MESSAGE  a quick rise with a small overshoot (back, 1.2) for prompts popping in;
//   EFFECT1  holds 0 until t 0.35, a smooth step to 1 by 0.65, then holds: a page fading out;
//   EFFECT2  the same step over 0.30..0.60, a little earlier, so the incoming page is there before
//            the outgoing one has gone and two cross-fading pages never show the background;
//   CHANGE1  sin(pi t): out to the target and back (a unit stretching during a transformation);
//   CHANGE2  sin(2 pi t)(1 - t): a wobble that settles (the other axis of that squash).
// CHANGE1 and CHANGE2 end where they started, so the object keeps its size afterwards.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvex::platform {

class Transitions {
public:
    using Fn = std::function<double(double)>;
    using Plain = double (*)(double);

    inline static constexpr const char* linear = "linear";
    inline static constexpr const char* ease_in = "easeIn";
    inline static constexpr const char* ease_out = "easeOut";
    inline static constexpr const char* ease_in_out = "easeInOut";
    inline static constexpr const char* ease_out_back = "easeOutBack";

    // The curve of that name; an unknown name is logged once and gives linear.
    static Fn get(std::string_view name);
    // The same curve as a plain function, or null when it is registered as anything else (then
    // ask get()). The built-in curves are all plain.
    static Plain plain(std::string_view name);
    static bool has(std::string_view name);
    // Adds or replaces a curve (main thread, before use).
    static void register_transition(std::string name, Fn fn);
    static std::vector<std::string> names();
};

}  // namespace kolvex::platform
