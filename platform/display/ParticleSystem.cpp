/*
 * Emits, moves and draws short-lived sprites. start sets the emission time left; advance_time then
 * moves the existing particles, drops the expired ones and creates new ones through emit_one,
 * which populate also uses. Random scatter is drawn once at birth and stored as velocity and rates
 * of change per second, so later steps need no random numbers. render turns the whole list into
 * one draw call.
 */
#include "platform/display/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/clock/Juggler.h"
#include "platform/display/Painter.h"
#include "platform/display/ScreenRandom.h"

namespace kolvex::platform {

namespace {
constexpr double deg = std::numbers::pi / 180.0;
}

// A generator passed in is borrowed, not owned, so it must outlive the system.
ParticleSystem::ParticleSystem(ParticleConfig config, TexturePtr texture, ScreenRandom* random)
    : config_(std::move(config)), texture_(std::move(texture)), random_(random ? random : &ScreenRandom::shared()) {
    touchable = false;
}

void ParticleSystem::start(double seconds) {
    // Infinity has no integer value, so endless emission is stored as the largest 64-bit count. A
    // second start replaces the time left instead of adding to it.
    emit_left_ = std::isinf(seconds) && seconds > 0 ? std::numeric_limits<std::int64_t>::max() : Juggler::to_micros(seconds);
}

void ParticleSystem::stop(bool clear) {
    emit_left_ = 0;
    emit_carry_ = 0;
    if (clear) particles_.clear();
}

void ParticleSystem::populate(int count) {
    for (int i = 0; i < count; ++i) emit_one();
}

void ParticleSystem::emit_one() {
    // At the maximum the particle is dropped, not queued: advance_time has already taken it off
    // emit_carry_.
    if (static_cast<int>(particles_.size()) >= config_.max_particles) return;
    ScreenRandom& r = *random_;
    const ParticleConfig& c = config_;
    Particle p{};
    // The floor of 0.01 keeps the divisions by life below from dividing by zero.
    p.life = std::max(0.01, c.lifespan + r.spread(c.lifespan_variance));
    p.age = 0;
    p.x = emitter_x + r.spread(c.source_variance_x);
    p.y = emitter_y + r.spread(c.source_variance_y);
    // The emitter's position, not the scattered one, is the centre for the radial and tangential
    // forces; moving the emitter later leaves particles already out on their old centre.
    p.start_x = emitter_x;
    p.start_y = emitter_y;
    const double angle = (c.angle + r.spread(c.angle_variance)) * deg;
    const double speed = c.speed + r.spread(c.speed_variance);
    p.vx = std::cos(angle) * speed;
    p.vy = std::sin(angle) * speed;
    p.radial = c.radial_acceleration;
    p.tangential = c.tangential_acceleration;
    const double s0 = std::max(0.0, c.start_size + r.spread(c.start_size_variance));
    const double s1 = std::max(0.0, c.end_size + r.spread(c.end_size_variance));
    p.size = s0;
    p.size_delta = (s1 - s0) / p.life;
    const double r0 = (c.start_rotation + r.spread(c.start_rotation_variance)) * deg;
    const double r1 = (c.end_rotation + r.spread(c.end_rotation_variance)) * deg;
    p.rotation = r0;
    p.rotation_delta = (r1 - r0) / p.life;
    for (std::size_t i = 0; i < 4; ++i) {
        const double a = std::clamp(c.start_color[i] + r.spread(c.start_color_variance[i]), 0.0, 1.0);
        const double b = std::clamp(c.end_color[i] + r.spread(c.end_color_variance[i]), 0.0, 1.0);
        p.color[i] = a;
        p.color_delta[i] = (b - a) / p.life;
    }
    particles_.push_back(p);
}

void ParticleSystem::advance_time(double seconds) {
    if (disposed()) return;
    for (Particle& p : particles_) {
        p.age += seconds;
        // Radial pull away from the emitter, tangential push around it, plus gravity.
        double dx = p.x - p.start_x, dy = p.y - p.start_y;
        const double dist = std::hypot(dx, dy);
        // Close to the centre there is no usable direction, and at distance 0 the division would
        // give NaN.
        if (dist > 0.01) {
            dx /= dist;
            dy /= dist;
        } else {
            dx = dy = 0;
        }
        // (-dy, dx) is the outward direction turned a quarter: a particle right of the emitter has
        // (1, 0), so radial 10 and tangential 5 accelerate it by (10, 5) before gravity.
        const double ax = dx * p.radial - dy * p.tangential + config_.gravity_x;
        const double ay = dy * p.radial + dx * p.tangential + config_.gravity_y;
        p.vx += ax * seconds;
        p.vy += ay * seconds;
        p.x += p.vx * seconds;
        p.y += p.vy * seconds;
        p.size = std::max(0.0, p.size + p.size_delta * seconds);
        p.rotation += p.rotation_delta * seconds;
        for (std::size_t i = 0; i < 4; ++i) p.color[i] = std::clamp(p.color[i] + p.color_delta[i] * seconds, 0.0, 1.0);
    }
    // Expired particles go before emission, so their places under max_particles are free in this
    // same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (emit_left_ > 0 && config_.emission_rate > 0) {
        // A step longer than the time left emits for that time alone. At 25 a second, a 0.1 second
        // step adds 2.5: two particles go out and 0.5 waits, so the next such step emits three.
        const std::int64_t span = std::min(Juggler::to_micros(seconds), emit_left_);
        emit_carry_ += static_cast<double>(span) * config_.emission_rate / 1e6;
        while (emit_carry_ >= 1.0) {
            emit_carry_ -= 1.0;
            emit_one();
        }
        emit_left_ -= span;
    }
}

Rect ParticleSystem::local_bounds() const {
    Rect r;
    for (const Particle& p : particles_) r = r.united({p.x - p.size / 2, p.y - p.size / 2, p.size, p.size});
    return r;
}

void ParticleSystem::render(Painter& painter, const Matrix& to_screen, double alpha) {
    if (!texture_ || !texture_->source() || particles_.empty()) return;
    TexturePtr tex = texture_;
    if (painter.hue() != 0) {
        if (TexturePtr turned = texture_->hue_rotated(painter.hue())) tex = std::move(turned);
    }
    TextureSource* src = tex->source().get();
    const double sw = src->width(), sh = src->height();
    const Rect& reg = tex->region();
    const float u0 = static_cast<float>(reg.x / sw), v0 = static_cast<float>(reg.y / sh);
    const float u1 = static_cast<float>(reg.right() / sw), v1 = static_cast<float>(reg.bottom() / sh);
    const double tw = std::max(1.0, tex->width());
    const Rect shown = tex->draw_rect();
    std::vector<Painter::Vertex> verts;
    std::vector<int> idx;
    verts.reserve(particles_.size() * 4);
    idx.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        // size stands for the texture's width() and the height follows in proportion: size 16 on a
        // texture 32 wide gives k = 0.5, so a draw_rect of 32 by 20 has halves of 8 and 5.
        const double k = p.size / tw;
        const double half_w = shown.width * k / 2, half_h = shown.height * k / 2;
        const double cs = std::cos(p.rotation), sn = std::sin(p.rotation);
        // The corners are laid out around (0, 0), so this turns the sprite about its centre before
        // moving it to the particle's place.
        const Matrix local{cs, sn, -sn, cs, p.x, p.y};
        const Matrix m = to_screen * local;
        const double xs[4] = {-half_w, half_w, -half_w, half_w};
        const double ys[4] = {-half_h, -half_h, half_h, half_h};
        const float us[4] = {u0, u1, u0, u1};
        const float vs[4] = {v0, v0, v1, v1};
        auto ch = [](double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
        const int base = static_cast<int>(verts.size());
        for (std::size_t i = 0; i < 4; ++i) {
            const Point q = m.apply(xs[i], ys[i]);
            verts.push_back({static_cast<float>(q.x), static_cast<float>(q.y), us[i], vs[i], ch(p.color[0]),
                             ch(p.color[1]), ch(p.color[2]), ch(p.color[3] * alpha)});
        }
        for (int i : {0, 1, 2, 1, 3, 2}) idx.push_back(base + i);
    }
    painter.draw_triangles(src, verts, idx, true, config_.additive ? Painter::Blend::add : Painter::Blend::normal);
}

void ParticleSystem::dispose() {
    particles_.clear();
    emit_left_ = 0;
    DisplayObject::dispose();
}

}  // namespace kolvex::platform
