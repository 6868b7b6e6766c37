#pragma once
// A device at the home hub: a headless application with the embedded tables, picture stores
// holding plain stand-ins for the interface pictures the home hub and its tabs touch (so taps hit
// them), a save record of a returning player in a store of its own, and a Title on the stage that
// a test starts with start_home().
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "battle/B_d.h"
#include "core/G_d.h"
#include "core/S_d.h"
#include "core/Save_record.h"
#include "platform/app/Application.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Battle_sim.h"
#include "scenes/Title.h"
#include "utls/Toolkit.h"

namespace kolvex::test {

class Home_fixture : public ::testing::Test {
protected:
    // Where the tabs sit on the menu bar (y 750).
    static constexpr double tab_y = 750;
    static double tab_x(const std::string& mode) {
        for (int i = 0; i < 4; ++i)
            if (mode == Title::tabs[i].mode) return 90 + 100 * i;
        return -100;
    }

    void SetUp() override {
        platform::AppConfig config;
        config.headless = true;
        app = std::make_unique<platform::Application>(config);
        Battle_sim::ensure_tables();
        auto menu = std::make_shared<platform::AssetStore>("asset_manager_1");
        for (const char* key : {"menu_button", "menu_button_1", "button"})
            menu->add_texture(key, platform::Texture::solid(110, 100, 0x3060C0));
        menu->add_texture("menu_bar", platform::Texture::solid(120, 105, 0x202838));
        menu->add_texture("com_change_ground_2", platform::Texture::solid(480, 800, 0x101820));
        G_d::asset_manager_1(menu);
        G_d::asset_manager(std::make_shared<platform::AssetStore>("asset_manager"));
        G_d::asset_manager_2(std::make_shared<platform::AssetStore>("asset_manager_2"));

        folder = std::filesystem::temp_directory_path() /
                 ("kolvex-home-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        S_d::local_store(std::make_shared<platform::KeyValueStore>(folder));
        Value record = Save_record::first_record("H0ME01", "Mika", 1, static_cast<int>(S_d::card_data().size()));
        Value archive = Value::array();
        for (int i = 0; i < 35; ++i) archive.push_back(1);
        record["archive"] = archive;
        S_d::write_record(record);

        S_d::exe(false);
        S_d::battle_mode(-2);
        S_d::sound_stock("");
        S_d::replay(false);
        S_d::tutorial(false);
        S_d::tumemasu(false);
        S_d::random(nullptr);
        title = std::make_shared<Title>();
        app->start([this](platform::Application&) {
            auto root = std::make_shared<platform::Sprite>();
            root->add_child(title);
            return root;
        });
    }

    void TearDown() override {
        title.reset();
        app->juggler().purge();
        app.reset();
        S_d::exe(false);
        S_d::replay(false);
        S_d::tutorial(false);
        S_d::tumemasu(false);
        S_d::random(nullptr);
        S_d::local_store(nullptr);
        G_d::asset_manager_1(nullptr);
        G_d::asset_manager(nullptr);
        G_d::asset_manager_2(nullptr);
        std::filesystem::remove_all(folder);
    }

    // One slot of the saved archive.
    static void set_archive(std::size_t slot, int value) {
        Value archive = S_d::load_data("archive");
        archive[slot] = value;
        S_d::save_data({{"archive", archive}});
    }

    void start_home() {
        title->start();
        frames(1);
    }
    void frames(int n) { app->step(n); }
    template <class F>
    bool run_until(F done, int limit = 3000) {
        for (int f = 0; f < limit; ++f) {
            if (done()) return true;
            app->step(1);
        }
        return done();
    }
    // A tap on a tab of the menu bar, lifted `dx`, `dy` away from where it went down.
    void tap_tab(const std::string& mode, double dx = 0, double dy = 0) {
        const double x = tab_x(mode);
        app->inject_touch(1, platform::TouchPhase::began, x, tab_y);
        frames(1);
        app->inject_touch(1, platform::TouchPhase::ended, x + dx, tab_y + dy);
        frames(1);
    }
    // The name of the visible scene (mode_A[0]).
    std::string scene_name() const {
        return title->mode_A.empty() || !title->mode_A[0] ? "" : title->mode_A[0]->name;
    }
    bool curtain_up() const { return title->s_sprite("front")->parent() != nullptr; }

    platform::LogCapture quiet;
    std::unique_ptr<platform::Application> app;
    std::shared_ptr<Title> title;
    std::filesystem::path folder;
};

}  // namespace kolvex::test
