#pragma once
// Anything the animation clock advances once a frame besides tweens and calls: frame clips,
// particle systems, the asset loader. The clock holds it (shared) until it reports finished().
namespace kolvex::platform {

class Animatable {
public:
    virtual ~Animatable() = default;
    // One step of `seconds` (a frame is 0.02 s).
    virtual void advance_time(double seconds) = 0;
    // True when the clock may let go of it (a disposed clip, a loader that is done).
    virtual bool finished() const { return false; }
};

}  // namespace kolvex::platform
