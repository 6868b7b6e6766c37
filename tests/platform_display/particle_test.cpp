// Particle systems: the config file's fields and their bad forms, emission over time, the cap,
// and repeatable scatter from the screen-only generator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "platform/clock/Juggler.h"
#include "platform/display/ParticleSystem.h"
#include "platform/display/ScreenRandom.h"

namespace kolvex::platform {
namespace {

// A bad form is a word where a number belongs, a list of the wrong length or a null. Each such
// field falls back on its own, so the good fields beside it still load.
TEST(ParticleConfig, ReadsItsFieldsAndKeepsDefaultsForBadOnes) {
    testing::LogCapture log;
    const Value json = Value::parse(R"({
        "max_particles": 12, "emission_rate": 40, "lifespan": 0.5, "gravity": [0, 30],
        "start_color": [1, 0.5, 0, 1], "blend": "add",
        "speed": "fast", "source_variance": [1], "end_color": [1, 1], "angle": null
    })");
    const ParticleConfig c = ParticleConfig::from_json(json, "P_test");
    const ParticleConfig d;
    EXPECT_EQ(c.max_particles, 12);
    EXPECT_DOUBLE_EQ(c.emission_rate, 40);
    EXPECT_DOUBLE_EQ(c.lifespan, 0.5);
    EXPECT_DOUBLE_EQ(c.gravity_y, 30);
    EXPECT_DOUBLE_EQ(c.start_color[1], 0.5);
    EXPECT_TRUE(c.additive);
    EXPECT_DOUBLE_EQ(c.speed, d.speed);
    EXPECT_DOUBLE_EQ(c.source_variance_x, d.source_variance_x);
    EXPECT_EQ(c.end_color, d.end_color);
    EXPECT_DOUBLE_EQ(c.angle, d.angle);
    // The quotes are part of the searched text, so a key cannot match inside a longer one such as
    // "angle_variance".
    for (const char* key : {"speed", "source_variance", "end_color", "angle"})
        EXPECT_EQ(log.count(std::string("\"") + key + "\""), 1) << key;
    // One message for each of the four bad fields, so the fields that were read properly add none
    // under this name.
    EXPECT_EQ(log.count("P_test"), 4);
}

TEST(ParticleConfig, UnreadableFilesGiveDefaults) {
    testing::LogCapture log;
    const auto path = std::filesystem::temp_directory_path() / "kolvex_particles_bad.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load opens it.
    std::ofstream(path) << "{ not json";
    EXPECT_EQ(ParticleConfig::load(path.string()).max_particles, ParticleConfig{}.max_particles);
    EXPECT_EQ(ParticleConfig::load((path.string() + ".absent")).max_particles, ParticleConfig{}.max_particles);
    EXPECT_EQ(log.count("defaults used"), 2);
    std::filesystem::remove(path);
}

// Lives of 10 s without variance outlast the runs below that keep them, so there the count depends
// on emission and the cap alone.
ParticleConfig steady() {
    ParticleConfig c;
    c.max_particles = 100;
    c.emission_rate = 50;
    c.lifespan = 10;
    c.lifespan_variance = 0;
    return c;
}

TEST(ParticleSystem, EmitsAtItsRateForTheGivenTimeThenParticlesDie) {
    Juggler clock;
    ScreenRandom random(7);
    ParticleConfig c = steady();
    c.lifespan = 0.5;
    auto ps = std::make_shared<ParticleSystem>(c, Texture::solid(8, 8, colors::white), &random);
    clock.add(ps);
    ps->start(0.1);
    // Ten frames are 0.2 s: emission stops at 0.1 s after 50 * 0.1 = 5 particles, and none has yet
    // reached its 0.5 s life.
    clock.advance_frames(10);
    EXPECT_EQ(ps->num_particles(), static_cast<int>(c.emission_rate * 0.1));
    EXPECT_FALSE(ps->is_emitting());
    // 0.5 / 0.02 = 25 more frames bring the clock to 0.7 s, past 0.6 s when the last particle's
    // life ends.
    clock.advance_frames(static_cast<int>(c.lifespan / Juggler::frame_seconds));
    EXPECT_EQ(ps->num_particles(), 0);
}

TEST(ParticleSystem, NeverExceedsItsMaximumAndStopCanClear) {
    ScreenRandom random(7);
    ParticleConfig c = steady();
    c.max_particles = 30;
    ParticleSystem ps(c, Texture::solid(8, 8, colors::white), &random);
    ps.populate(1000);
    EXPECT_EQ(ps.num_particles(), c.max_particles);
    ps.start();
    // Two seconds at 50 per second would add 100 particles, but none of the 30 dies to make room.
    for (int i = 0; i < 100; ++i) ps.advance_time(0.02);
    EXPECT_LE(ps.num_particles(), c.max_particles);
    ps.stop(true);
    EXPECT_EQ(ps.num_particles(), 0);
}

TEST(ParticleSystem, SameScreenSeedGivesTheSameScatter) {
    ParticleConfig c = steady();
    c.source_variance_x = c.source_variance_y = 30;
    c.angle_variance = 180;
    auto run = [&] {
        // Seeded anew in each run, or the second would continue the first one's sequence.
        ScreenRandom random(42);
        ParticleSystem ps(c, Texture::solid(8, 8, colors::white), &random);
        ps.start();
        for (int i = 0; i < 20; ++i) ps.advance_time(0.02);
        return ps.local_bounds();
    };
    const Rect a = run(), b = run();
    EXPECT_DOUBLE_EQ(a.x, b.x);
    EXPECT_DOUBLE_EQ(a.y, b.y);
    EXPECT_DOUBLE_EQ(a.width, b.width);
    // Two empty systems would also compare equal, so the bounds must have some width.
    EXPECT_GT(a.width, 0);
}

}  // namespace
}  // namespace kolvex::platform
