#pragma once
// How the 480 x 800 stage is mapped onto a screen or window rectangle. Both rules show the whole
// stage, keep its aspect ratio and centre it (letterbox bars where the shapes differ):
//   standard  the largest exact scale that fits;
//   fit_2     a whole-number scale (1x, 2x, 3x...) when the stage fits at least once, so pixels
//             stay crisp; smaller screens fall back to the standard rule.
// Results are in the screen's units; the application rounds them to pixels.
#include "platform/display/Geometry.h"

namespace kolvex::platform {

enum class FitRule { standard, fit_2 };

class StageFit {
public:
    static Rect standard(double stage_width, double stage_height, const Rect& screen);
    static Rect fit_2(double stage_width, double stage_height, const Rect& screen);
    static Rect fit(FitRule rule, double stage_width, double stage_height, const Rect& screen);
    // A point of the screen back to stage coordinates through a viewport.
    static Point to_stage(const Rect& viewport, double stage_width, double stage_height, double sx, double sy);
};

}  // namespace kolvex::platform
