#pragma once
// The running application as the game's code sees it: the device's animation clock, the per-frame
// hooks, the typed text, the rendering switches. The application (Application.h, the display
// library's window and loop) is the one implementation; game code reaches it through current(),
// so the rules and the screens need no window code. One per device (per thread).
#include <functional>

#include "platform/app/KeyEvent.h"
#include "platform/clock/Juggler.h"
#include "platform/display/DisplayObject.h"

namespace kolvex::platform {

class Runtime {
public:
    virtual ~Runtime() = default;

    // The runtime of the calling thread (null when none exists).
    static Runtime* current();

    virtual Juggler& juggler() = 0;
    virtual bool headless() const = 0;

    // Per-frame hooks, run first in every frame (http, backend, worker polls).
    virtual ListenerId add_frame_hook(std::function<void()> hook) = 0;
    virtual void remove_frame_hook(ListenerId id) = 0;

    // Typed text goes to one handler, the focused text input's (none: dropped).
    virtual void on_text(std::function<void(const TextEdit&)> handler) = 0;

    // stop_rendering() suspends drawing (the clock keeps running); restart_rendering() resumes
    // it and draws one frame at once.
    virtual void stop_rendering() = 0;
    virtual void restart_rendering() = 0;
    virtual void set_skip_unchanged_frames(bool skip) = 0;

protected:
    Runtime() = default;
    // Makes `runtime` the calling thread's current one and gives the one it replaces.
    static Runtime* make_current(Runtime* runtime);
};

}  // namespace kolvex::platform
