#pragma once
// How an Application runs: in a window or headless, its title, where its assets are, the
// window's first size, the fit rule and the seed of the screen-only random generator.
#include <cstdint>
#include <string>

#include "platform/display/StageFit.h"

namespace kolvex::platform {

struct AppConfig {
    bool headless = false;
    std::string title = "kolvex";
    // Empty: the "asset" folder beside the program's folder (build/asset beside build/bin).
    std::string asset_root;
    int window_width = 480;
    int window_height = 800;
    FitRule fit = FitRule::standard;
    // 0: a fixed seed headless (screenshots repeat), from the time with a window.
    std::uint32_t screen_seed = 0;
};

}  // namespace kolvex::platform
