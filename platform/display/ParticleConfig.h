#pragma once
// The settings of a particle system, read from a small JSON file of ours, e.g.
//   { "max_particles": 60, "emission_rate": 30, "lifespan": 1.2, "lifespan_variance": 0.3,
//     "source_variance": [20, 20], "speed": 60, "speed_variance": 20,
//     "angle": -90, "angle_variance": 30, "gravity": [0, 40],
//     "radial_acceleration": 0, "tangential_acceleration": 0,
//     "start_size": 24, "start_size_variance": 6, "end_size": 4, "end_size_variance": 2,
//     "start_rotation": 0, "start_rotation_variance": 0, "end_rotation": 0, "end_rotation_variance": 0,
//     "start_color": [1, 1, 0.8, 1], "start_color_variance": [0, 0, 0, 0],
//     "end_color": [1, 1, 1, 0], "end_color_variance": [0, 0, 0, 0], "blend": "add" }
// Angles in degrees (0 points right, -90 up), times in seconds, distances in pixels, colours as
// r, g, b, a in 0..1. Every field is optional; a missing one keeps the default below, a malformed
// one is logged and keeps it too.
#include <array>
#include <string>

#include "platform/value.h"

namespace kolvex::platform {

struct ParticleConfig {
    int max_particles = 50;
    double emission_rate = 25;  // particles a second
    double lifespan = 1.0, lifespan_variance = 0.2;
    double source_variance_x = 0, source_variance_y = 0;
    double speed = 50, speed_variance = 10;
    double angle = -90, angle_variance = 20;
    double gravity_x = 0, gravity_y = 0;
    double radial_acceleration = 0, tangential_acceleration = 0;
    double start_size = 20, start_size_variance = 4, end_size = 4, end_size_variance = 0;
    double start_rotation = 0, start_rotation_variance = 0, end_rotation = 0, end_rotation_variance = 0;
    std::array<double, 4> start_color{1, 1, 1, 1}, start_color_variance{0, 0, 0, 0};
    std::array<double, 4> end_color{1, 1, 1, 0}, end_color_variance{0, 0, 0, 0};
    bool additive = false;  // "blend": "add" or "normal"

    // Reads what it can; `where` names the source in log lines.
    static ParticleConfig from_json(const Value& json, const std::string& where = "particles");
    // Reads a file; a missing or unparsable file is logged and gives the defaults.
    static ParticleConfig load(const std::string& path);
};

}  // namespace kolvex::platform
