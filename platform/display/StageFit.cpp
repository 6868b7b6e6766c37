/*
 * Scales a stage rectangle to a screen rectangle and centres it there, and maps screen points back
 * through the resulting viewport.
 */
#include "platform/display/StageFit.h"

#include <algorithm>
#include <cmath>

namespace kolvex::platform {

namespace {
Rect centred(double stage_w, double stage_h, const Rect& screen, double scale) {
    const double w = stage_w * scale, h = stage_h * scale;
    return {screen.x + (screen.width - w) / 2, screen.y + (screen.height - h) / 2, w, h};
}
double fit_scale(double stage_w, double stage_h, const Rect& screen) {
    // An empty stage or screen gives scale 0, hence an empty viewport, which to_stage() answers
    // with (0, 0) instead of dividing by zero.
    if (stage_w <= 0 || stage_h <= 0 || screen.width <= 0 || screen.height <= 0) return 0;
    return std::min(screen.width / stage_w, screen.height / stage_h);
}
}  // namespace

Rect StageFit::standard(double stage_w, double stage_h, const Rect& screen) {
    return centred(stage_w, stage_h, screen, fit_scale(stage_w, stage_h, screen));
}

Rect StageFit::fit_2(double stage_w, double stage_h, const Rect& screen) {
    const double s = fit_scale(stage_w, stage_h, screen);
    // For 480 x 800 on 1080 x 1920 the scale is 2.25, floored to 2: 960 x 1600 at (60, 160). Below
    // 1 the floor would be 0 and nothing would show.
    if (s < 1) return centred(stage_w, stage_h, screen, s);
    return centred(stage_w, stage_h, screen, std::floor(s));
}

Rect StageFit::fit(FitRule rule, double stage_w, double stage_h, const Rect& screen) {
    return rule == FitRule::fit_2 ? fit_2(stage_w, stage_h, screen) : standard(stage_w, stage_h, screen);
}

Point StageFit::to_stage(const Rect& viewport, double stage_w, double stage_h, double sx, double sy) {
    if (viewport.width <= 0 || viewport.height <= 0) return {0, 0};
    return {(sx - viewport.x) * stage_w / viewport.width, (sy - viewport.y) * stage_h / viewport.height};
}

}  // namespace kolvex::platform
