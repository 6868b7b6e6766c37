#pragma once
// The battle tab inside the home hub on a headless stage: the built atlases, the embedded tables, a
// save record of its own (every first-visit slot done, two complete decks: the starter deck in
// slots 0 and 12, no CPU progress) that a test may change before open_home(), and taps on the
// stage at a piece's centre.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/Asset_list.h"
#include "core/G_d.h"
#include "core/S_d.h"
#include "core/Save_record.h"
#include "platform/app/Application.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Battling.h"
#include "scenes/Title.h"

namespace kolvex {

class BattleTabFixture : public ::testing::Test {
protected:
    void SetUp() override {
        S_d::parse_tables();
        platform::AppConfig config;
        config.headless = true;
        config.asset_root = KOLVEX_ASSET_DIR;
        app = std::make_unique<platform::Application>(config);
        auto m0 = std::make_shared<platform::AssetStore>("asset_manager", KOLVEX_ASSET_DIR);
        auto m1 = std::make_shared<platform::AssetStore>("asset_manager_1", KOLVEX_ASSET_DIR);
        auto m2 = std::make_shared<platform::AssetStore>("asset_manager_2", KOLVEX_ASSET_DIR);
        Asset_list::enqueue(*m1, Asset_list::menu_stage());
        Asset_list::enqueue(*m2, Asset_list::card_stage());
        m1->load_now();
        m2->load_now();
        ASSERT_TRUE(m1->has_texture("menu_button") && m2->has_texture("battle_background"))
            << "the built atlases are missing from " << KOLVEX_ASSET_DIR << ": build the assets first";
        G_d::asset_manager(m0);
        G_d::asset_manager_1(m1);
        G_d::asset_manager_2(m2);

        folder = std::filesystem::temp_directory_path() /
                 ("kolvex-battle-tab-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        S_d::local_store(std::make_shared<platform::KeyValueStore>(folder));
        record = Save_record::first_record("T3STID", "TESTER", 1.0, static_cast<int>(S_d::card_data().size()));
        Value archive = Value::array();
        for (int i = 0; i < 35; ++i) archive.push_back(1);
        record["archive"] = archive;
        record["win_cpu"] = Value::array({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        record["deck"][12] = record["deck"][0];
        record["deck"][12][2] = "TWELVE";
        S_d::exe(false);
        S_d::battling_battle_mode("online");
    }

    void TearDown() override {
        title.reset();
        app.reset();
        G_d::asset_manager(nullptr);
        G_d::asset_manager_1(nullptr);
        G_d::asset_manager_2(nullptr);
        S_d::local_store(nullptr);
        std::filesystem::remove_all(folder);
    }

    // The home screen with the record as it stands, before its first frame.
    void start_home() {
        S_d::write_record(record);
        app->start([this](platform::Application&) {
            auto root = std::make_shared<platform::Sprite>();
            title = std::make_shared<Title>();
            root->add_child(title);
            title->start();
            return root;
        });
    }

    // The home screen shown and free to touch.
    void open_home() {
        start_home();
        frames(60);
        ASSERT_FALSE(S_d::exe()) << "the home screen should be free to touch";
    }

    Battling& tab() {
        auto scene = std::dynamic_pointer_cast<Battling>(title->mode_A.at(0));
        if (!scene) throw std::runtime_error("the visible scene is not the battle tab");
        return *scene;
    }

    void frames(int n) { app->step(n); }

    // A tap at the piece's centre on the stage, then enough frames for its action to finish.
    void tap(const platform::DisplayObject& piece, int after = 40, double dx = 0) {
        const platform::Rect r = piece.bounds_in(nullptr);
        app->tap(r.x + r.width / 2 + dx, r.y + r.height / 2);
        frames(after);
    }

    Value saved(const std::string& key) { return S_d::load_data(key); }

    std::unique_ptr<platform::Application> app;
    std::shared_ptr<Title> title;
    std::filesystem::path folder;
    Value record;
};

}  // namespace kolvex
