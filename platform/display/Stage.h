#pragma once
// The root of the display tree: 480 x 800 logical pixels on a black background. It turns raw
// touch input into TouchEvents (hit test at began, the target kept until ended, bubbling to the
// stage) and runs the enter-frame listeners of everything on it once a frame. The application
// owns one stage; scenes are its children.
#include <map>
#include <vector>

#include "platform/display/Color.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"

namespace kolvex::platform {

class Stage : public Sprite {
public:
    static constexpr int stage_width = 480;
    static constexpr int stage_height = 800;

    Stage();

    Color color = colors::black;

    // Raw input in stage coordinates, processed in arrival order by the next process_touches():
    // began for a new finger, moved while it is down, ended when it is lifted. A moved or ended
    // without a began, or a second began for a finger that is down, is ignored.
    void queue_touch(int id, TouchPhase phase, double stage_x, double stage_y);
    // Dispatches the queued input; `frame` stamps the touches.
    void process_touches(long long frame);
    // Fingers that are down now.
    int num_touches() const { return static_cast<int>(active_.size()); }

    // Runs every enter-frame listener of the objects on the stage (a snapshot taken first: objects
    // added during the pass wait for the next frame, removed ones are skipped).
    void advance_enter_frame(double seconds);

    // The topmost touchable object at a stage point (the stage itself when nothing else is hit).
    DisplayObject* hit_test_stage(double stage_x, double stage_y);

    Rect local_bounds() const override { return {0, 0, stage_width, stage_height}; }
    DisplayObject* hit_test(Point local) override;
    void render(Painter& painter, const Matrix& to_screen, double alpha) override;

private:
    struct Raw {
        int id;
        TouchPhase phase;
        double x, y;
    };
    struct Active {
        Touch touch;
        std::weak_ptr<void> target_life;
    };
    void dispatch(const std::vector<Touch>& touches, DisplayObject* target, std::weak_ptr<void> life);
    std::vector<Raw> queue_;
    std::map<int, Active> active_;
};

}  // namespace kolvex::platform
