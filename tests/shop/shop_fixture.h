#pragma once
// A device at the shop: a headless application with the embedded tables and the catalogue order,
// a menu store with a stand-in for the word buttons' background (so taps hit them), a save record
// in a store of its own, recording fakes of the phone services, a fixed-seed pack generator, and
// a Shopping on the stage once open_shop() has run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "core/G_d.h"
#include "core/S_d.h"
#include "core/Save_record.h"
#include "platform/app/Application.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/log/Log.h"
#include "platform/services/FakeServices.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Battle_sim.h"
#include "scenes/Buy_button.h"
#include "scenes/Shop_card_each.h"
#include "scenes/Shopping.h"
#include "scenes/Title.h"
#include "utls/New_button.h"
#include "utls/Toolkit.h"

namespace kolvex::test {

class Shop_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AppConfig config;
        config.headless = true;
        app = std::make_unique<platform::Application>(config);
        platform::Services::install(&services);
        Battle_sim::ensure_tables();
        auto menu = std::make_shared<platform::AssetStore>("asset_manager_1");
        menu->add_texture("button", platform::Texture::solid(110, 100, 0x3060C0));
        G_d::asset_manager_1(menu);
        G_d::asset_manager(std::make_shared<platform::AssetStore>("asset_manager"));
        G_d::asset_manager_2(std::make_shared<platform::AssetStore>("asset_manager_2"));
        folder = std::filesystem::temp_directory_path() /
                 ("kolvex-shop-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        S_d::local_store(std::make_shared<platform::KeyValueStore>(folder));
        cards = static_cast<int>(S_d::card_data().size());
        record = Save_record::first_record("SH0P01", "Mika", 1, cards);
        Value none = Value::array();
        for (int i = 0; i < cards; ++i) none.push_back(0);
        record["card"] = none;
        record["money"] = 1000;
        record["apple"] = 50;
        Title().card_sort();
        S_d::exe(false);
        S_d::sound_stock("");
        S_d::resemara(false);
        auto engine = std::make_shared<std::mt19937>(11);
        Shopping::platform_random = [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
    }

    void TearDown() override {
        shop.reset();
        app->juggler().purge();
        app.reset();
        platform::Services::install(nullptr);
        Shopping::platform_random = nullptr;
        S_d::exe(false);
        S_d::local_store(nullptr);
        G_d::asset_manager_1(nullptr);
        G_d::asset_manager(nullptr);
        G_d::asset_manager_2(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Writes `record` and puts a new shop on the stage.
    void open_shop() {
        S_d::write_record(record);
        shop = std::make_shared<Shopping>();
        app->start([this](platform::Application&) {
            auto root = std::make_shared<platform::Sprite>();
            root->add_child(shop);
            return root;
        });
        frames(1);
    }

    void frames(int n) { app->step(n); }
    // A touch that goes down on `at` and is lifted (dx, dy) away after `hold` frames.
    void touch(platform::Point at, double dx = 0, double dy = 0, int hold = 1) {
        app->inject_touch(1, platform::TouchPhase::began, at.x, at.y);
        frames(1);
        if (hold > 1) frames(hold - 1);
        app->inject_touch(1, platform::TouchPhase::ended, at.x + dx, at.y + dy);
        frames(1);
    }
    static platform::Point centre(const platform::DisplayObject& o) { return o.local_to_global({0, 0}); }
    void tap(const std::string& button, double dx = 0, double dy = 0) {
        platform::DisplayObject* o = shop->s_buy_button(button).get();
        if (!o) o = shop->s_button(button).get();
        ASSERT_NE(o, nullptr) << button;
        touch(centre(*o), dx, dy);
    }
    // Taps `button`, then lets the action run until the input lock is free again.
    void press(const std::string& button, int limit = 200) {
        tap(button);
        for (int f = 0; f < limit && S_d::exe(); ++f) frames(1);
        EXPECT_FALSE(S_d::exe()) << button << " never released the lock";
    }
    bool shown(const std::string& button) const {
        platform::DisplayObject* o = shop->s_button(button).get();
        return o && o->stage() != nullptr && o->visible;
    }
    static int saved(const char* key) { return S_d::load_data(key).get<int>(); }
    static int owned(int id) { return S_d::load_data("card")[static_cast<std::size_t>(id)].get<int>(); }

    platform::LogCapture quiet;
    platform::FakeServices services;
    std::unique_ptr<platform::Application> app;
    std::shared_ptr<Shopping> shop;
    std::filesystem::path folder;
    Value record;
    int cards = 0;
};

}  // namespace kolvex::test
