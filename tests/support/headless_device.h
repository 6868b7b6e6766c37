#pragma once
// The headless device of the board tests: an application (its clock is the one the units and the
// views use) and the two picture stores of G_d, empty until a test fills them.
#include <memory>

#include "core/G_d.h"
#include "platform/app/Application.h"
#include "platform/display/AssetStore.h"

namespace kolvex::test {

struct Headless_device {
    void open_device() {
        platform::AppConfig config;
        config.headless = true;
        app = std::make_unique<platform::Application>(config);
        cards = std::make_shared<platform::AssetStore>("asset_manager_2");
        effects = std::make_shared<platform::AssetStore>("asset_manager");
        G_d::asset_manager_2(cards);
        G_d::asset_manager(effects);
    }
    void close_device() {
        G_d::asset_manager_2(nullptr);
        G_d::asset_manager(nullptr);
        app.reset();
    }

    void frames(int n) { app->step(n); }

    std::unique_ptr<platform::Application> app;
    std::shared_ptr<platform::AssetStore> cards;
    std::shared_ptr<platform::AssetStore> effects;
};

}  // namespace kolvex::test
