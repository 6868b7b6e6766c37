/*
 * Builds a ParticleConfig from JSON, starting from the defaults and overwriting a field when its
 * value has the right shape. load opens and parses the file and hands the result to from_json,
 * which reads the fields through Reader and then limits a few of them. Bad input is reported
 * through the log alone, so a caller cannot tell from the result that defaults were used.
 */
#include "platform/display/ParticleConfig.h"

#include <cmath>
#include <fstream>

#include "platform/log/Log.h"

namespace kolvex::platform {

namespace {
struct Reader {
    const Value& json;
    const std::string& where;
    void number(const char* key, double& out) const {
        if (!json.contains(key)) return;
        const Value& v = json[key];
        if (v.is_number() && std::isfinite(v.get<double>())) {
            out = v.get<double>();
        } else {
            Log::warning("particles", where + ": \"" + key + "\" is not a number, default kept");
        }
    }
    void pair(const char* key, double& a, double& b) const {
        if (!json.contains(key)) return;
        const Value& v = json[key];
        // Both elements are checked before either is written, so [20, "x"] leaves a and b as they
        // were.
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
            a = v[0].get<double>();
            b = v[1].get<double>();
        } else {
            Log::warning("particles", where + ": \"" + key + "\" is not a pair of numbers, default kept");
        }
    }
    void color(const char* key, std::array<double, 4>& out) const {
        if (!json.contains(key)) return;
        const Value& v = json[key];
        bool ok = v.is_array() && v.size() == 4;
        // The shape test comes first: a false ok stops the loop before v[i] is read on a shorter
        // list or a value that is not an array.
        for (std::size_t i = 0; ok && i < 4; ++i) ok = v[i].is_number();
        if (!ok) {
            Log::warning("particles", where + ": \"" + key + "\" is not four numbers, default kept");
            return;
        }
        for (std::size_t i = 0; i < 4; ++i) out[i] = v[i].get<double>();
    }
};
}  // namespace

ParticleConfig ParticleConfig::from_json(const Value& json, const std::string& where) {
    ParticleConfig c;
    if (!json.is_object()) {
        Log::warning("particles", where + ": not a JSON object, defaults used");
        return c;
    }
    const Reader r{json, where};
    // number() writes doubles, so the int field goes through a local. Clamping comes before the
    // cast because a double outside the int range has no defined conversion: 12.7 becomes 12, 1e12
    // becomes 10000 and -5 becomes 0.
    double max = c.max_particles;
    r.number("max_particles", max);
    c.max_particles = static_cast<int>(std::clamp(max, 0.0, 10000.0));
    r.number("emission_rate", c.emission_rate);
    r.number("lifespan", c.lifespan);
    r.number("lifespan_variance", c.lifespan_variance);
    r.pair("source_variance", c.source_variance_x, c.source_variance_y);
    r.number("speed", c.speed);
    r.number("speed_variance", c.speed_variance);
    r.number("angle", c.angle);
    r.number("angle_variance", c.angle_variance);
    r.pair("gravity", c.gravity_x, c.gravity_y);
    r.number("radial_acceleration", c.radial_acceleration);
    r.number("tangential_acceleration", c.tangential_acceleration);
    r.number("start_size", c.start_size);
    r.number("start_size_variance", c.start_size_variance);
    r.number("end_size", c.end_size);
    r.number("end_size_variance", c.end_size_variance);
    r.number("start_rotation", c.start_rotation);
    r.number("start_rotation_variance", c.start_rotation_variance);
    r.number("end_rotation", c.end_rotation);
    r.number("end_rotation_variance", c.end_rotation_variance);
    r.color("start_color", c.start_color);
    r.color("start_color_variance", c.start_color_variance);
    r.color("end_color", c.end_color);
    r.color("end_color_variance", c.end_color_variance);
    if (json.contains("blend")) {
        const Value& b = json["blend"];
        if (b == "add") {
            c.additive = true;
        } else if (b == "normal") {
            c.additive = false;
        } else {
            Log::warning("particles", where + ": \"blend\" must be \"add\" or \"normal\", default kept");
        }
    }
    // A negative rate or lifespan becomes 0. With rate 0, advance_time emits nothing; a lifespan
    // of 0 still gives particles 0.01 seconds or more, the floor in ParticleSystem::emit_one.
    c.emission_rate = std::max(0.0, c.emission_rate);
    c.lifespan = std::max(0.0, c.lifespan);
    return c;
}

ParticleConfig ParticleConfig::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::error("particles", "cannot read " + path + ", defaults used");
        return {};
    }
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value that has to be checked before use.
    const Value json = Value::parse(in, nullptr, false);
    if (json.is_discarded()) {
        Log::error("particles", path + " is not valid JSON, defaults used");
        return {};
    }
    return from_json(json, path);
}

}  // namespace kolvex::platform
