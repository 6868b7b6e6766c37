/*
 * Picks the output device at run time through an installed function pointer, falling back to the
 * silent device, and holds the default file check and the pan arithmetic.
 */
#include "platform/sound/SoundDevice.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "platform/sound/NullSoundDevice.h"

namespace kolvex::platform {

bool SoundDevice::file_exists(const std::string& path) const {
    // The error code makes an unreadable path count as absent instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

namespace {
std::atomic<Sound_opener> installed_opener{nullptr};
}

void install_sound_opener(Sound_opener opener) { installed_opener.store(opener); }

std::unique_ptr<SoundDevice> open_sound_device(bool headless) {
    if (!headless) {
        if (const Sound_opener open = installed_opener.load())
            if (auto audible = open()) return audible;
    }
    return std::make_unique<NullSoundDevice>();
}

void pan_to_left_right(double volume, double pan, double& left, double& right) {
    const double v = std::clamp(volume, 0.0, 1.0);
    const double p = std::clamp(pan, -1.0, 1.0);
    // Volume 0.8 with pan 0.5 gives left 0.4 and right 0.8.
    left = v * (p > 0 ? 1 - p : 1);
    right = v * (p < 0 ? 1 + p : 1);
}

}  // namespace kolvex::platform
