#pragma once
// A small world for the widget tests: three asset stores of plain generated pictures under the
// names the widgets ask for, an animation clock stepped by hand, a save record in memory and the
// language switch.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Texture.h"
#include "utls/Toolkit.h"

namespace kolvex::testing {

class ToolkitFixture : public ::testing::Test {
protected:
    platform::Juggler clock;
    std::map<std::string, std::unique_ptr<platform::AssetStore>> stores;
    Value save = Value::object();
    bool english = false;

    void SetUp() override {
        for (const char* n : {"asset_manager", "asset_manager_1", "asset_manager_2"})
            stores[n] = std::make_unique<platform::AssetStore>(n);
        Toolkit::set_clock(&clock);
        Toolkit::set_store_lookup([this](std::string_view name) -> platform::AssetStore* {
            auto it = stores.find(std::string(name));
            return it == stores.end() ? nullptr : it->second.get();
        });
        Toolkit::set_english_lookup([this] { return english; });
        Toolkit::set_load_data([this](const std::string& key) { return save.contains(key) ? save[key] : Value(); });
    }
    void TearDown() override { Toolkit::reset(); }

    // A plain picture of the given size in a store.
    void picture(const std::string& store, const std::string& key, int w, int h) {
        stores[store]->add_texture(key, platform::Texture::solid(w, h, platform::colors::white));
    }
    void run(double seconds) { clock.advance_frames(static_cast<int>(seconds / platform::Juggler::frame_seconds + 0.5)); }
};

}  // namespace kolvex::testing
