#pragma once
// Particles from a ParticleConfig, drawn with one texture. Put it on the animation clock
// (Juggler::add) and start() it; particles live in the system's own coordinates, emitted around
// (emitter_x, emitter_y). Scatter comes from the screen-only generator.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/clock/Animatable.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/ParticleConfig.h"
#include "platform/display/Texture.h"

namespace kolvex::platform {

class ScreenRandom;

class ParticleSystem : public DisplayObject, public Animatable {
public:
    // `random` null: the thread's shared screen generator.
    ParticleSystem(ParticleConfig config, TexturePtr texture, ScreenRandom* random = nullptr);

    // Emits for `seconds` (for ever by default); particles already out live on after it ends.
    void start(double seconds = std::numeric_limits<double>::infinity());
    // Stops emitting; `clear` also removes the particles out now.
    void stop(bool clear = false);
    // Emits `count` particles at once (up to the maximum).
    void populate(int count);
    bool is_emitting() const { return emit_left_ > 0; }
    int num_particles() const { return static_cast<int>(particles_.size()); }
    const ParticleConfig& config() const { return config_; }

    double emitter_x = 0, emitter_y = 0;

    void advance_time(double seconds) override;
    bool finished() const override { return disposed(); }
    Rect local_bounds() const override;
    DisplayObject* hit_test(Point) override { return nullptr; }  // decoration only
    void render(Painter& painter, const Matrix& to_screen, double alpha) override;
    void dispose() override;

private:
    struct Particle {
        double x, y, start_x, start_y;
        double vx, vy;
        double radial, tangential;
        double size, size_delta;
        double rotation, rotation_delta;
        std::array<double, 4> color, color_delta;
        double age, life;
    };
    void emit_one();
    ParticleConfig config_;
    TexturePtr texture_;
    ScreenRandom* random_;
    std::vector<Particle> particles_;
    std::int64_t emit_left_ = 0;  // microseconds, counted like the clock so rates add up exactly
    double emit_carry_ = 0;
};

}  // namespace kolvex::platform
