#pragma once
// A headless device for the touch tests: an application whose stage shows a real battle board
// (the embedded tables and the built atlases), synthetic touches on the stage, and the clock
// stepped frame by frame. Touches are the only way the tests act on a battle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/Ability.h"
#include "battle/B_d.h"
#include "core/Asset_list.h"
#include "core/G_d.h"
#include "core/S_d.h"
#include "platform/app/Application.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Sprite.h"
#include "platform/log/Log.h"
#include "scenes/Battle.h"
#include "scenes/Battle_sim.h"
#include "support/find_named.h"
#include "utls/Card.h"
#include "utls/New_Sprite.h"
#include "utls/Sfmt.h"
#include "battle_atlases.h"
#include "tutorial_touches.h"

namespace kolvex::test {

class Touch_fixture : public ::testing::Test {
protected:
    static constexpr int cpu_row = 0, cpu_level = 1;

    void SetUp() override {
        platform::AppConfig config;
        config.headless = true;
        app = std::make_unique<platform::Application>(config);
        Battle_sim::ensure_tables();
        Asset_list::register_fonts(KOLVEX_ASSET_DIR);
        install_battle_atlases();
        S_d::prepare();
        S_d::english(false);
    }

    void TearDown() override {
        battle.reset();
        app.reset();
        G_d::asset_manager(nullptr);
        G_d::asset_manager_1(nullptr);
        G_d::asset_manager_2(nullptr);
        S_d::random(nullptr);
        S_d::exe(false);
        S_d::option_exe(false);
    }

    // A CPU battle as the simulator sets one up (so its log replays there), shown on the stage.
    void make_cpu_battle(int seed, const std::vector<int>& deck0, const std::vector<int>& deck1) {
        Battle_sim::reset_state(seed);
        B_d::now_cpu(cpu_row);
        B_d::now_lv(cpu_level);
        B_d::moto_deck({deck0, deck1});
        B_d::gem()[0] = 2;
        Battle_sim::set_up_cpu_side(cpu_row, cpu_level);
        B_d::phase(Value::array());
        B_d::now_phase(0);
        S_d::random(std::make_shared<Sfmt>(seed));
        log = Value::object();
        log["seed"] = seed;
        log["cpu"] = cpu_row;
        log["level"] = cpu_level;
        log["decks"] = Value::array({deck0, deck1});
        show_battle();
    }

    void show_battle() {
        battle = std::make_unique<Battle>(true);
        battle->on_exit = [this] { ++exits; };
        app->start([](platform::Application&) {
            auto scene = std::make_shared<platform::Sprite>();
            scene->add_child(B_d::total_sprite());
            return scene;
        });
    }

    // A CPU side that summons a unit when it can and otherwise ends its turn; targets by default.
    Battle::Cpu_policy summoning_cpu() {
        return [this](int kind) -> Value {
            if (kind != 0) return Value::array({6, 1, 0, -1, -1});
            for (const Value& e : battle->legal_actions(1))
                if (e[0] == 1) return e;
            return Value::array({2, 0, 0, 0, 0});
        };
    }

    // Counts per card number from {card, copies} pairs.
    static std::vector<int> deck(std::initializer_list<std::pair<int, int>> cards) {
        std::vector<int> counts;
        for (const auto& [card, n] : cards) {
            if (counts.size() <= static_cast<std::size_t>(card)) counts.resize(static_cast<std::size_t>(card) + 1, 0);
            counts[static_cast<std::size_t>(card)] += n;
        }
        return counts;
    }

    void frames(int n) { app->step(n); }
    bool run_until(const std::function<bool()>& done, int limit = 3000) {
        for (int f = 0; f < limit; ++f) {
            if (done()) return true;
            app->step(1);
        }
        return done();
    }

    // A tap and a drag on the stage, with the frames they take.
    void tap(double x, double y) {
        app->tap(x, y);
        frames(3);
    }
    void drag(double x1, double y1, double x2, double y2) {
        app->drag(x1, y1, x2, y2, -1, 10);
        frames(13);
    }
    // A finger down, moved and lifted by hand, one frame apart.
    void down(double x, double y) { app->inject_touch(1, platform::TouchPhase::began, x, y), frames(1); }
    void move(double x, double y) { app->inject_touch(1, platform::TouchPhase::moved, x, y), frames(1); }
    void up(double x, double y) { app->inject_touch(1, platform::TouchPhase::ended, x, y), frames(1); }

    // The stage point at the middle of an object.
    static platform::Point centre(const platform::DisplayObject& o) {
        const platform::Rect r = o.local_bounds();
        return o.local_to_global({r.x + r.width / 2, r.y + r.height / 2});
    }
    // A stage point where a touch lands on `o` (or inside it), and the middle of a place's touch
    // rectangle.
    platform::Point touch_point_of(const platform::DisplayObject& o) { return Tutorial_touches::touch_point_of(*app, o); }
    static platform::Point place_centre(int side, int place) { return Tutorial_touches::place_centre(side, place); }
    // The object named `name` under `root`, depth first.
    static platform::DisplayObject* find(platform::DisplayObject* root, const std::string& name) {
        return test::find_named(root, name);
    }
    platform::DisplayObject* named(const std::string& name) { return find(B_d::total_sprite().get(), name); }

    // The local hand, and the log's length.
    static const std::vector<std::shared_ptr<Card>>& hand() { return B_d::hand_A[static_cast<std::size_t>(B_d::player())]; }
    static std::size_t logged() { return B_d::phase().size(); }

    // The local player may act, or a decision is asked of it, or the battle is over.
    bool local_ready() const {
        if (battle->ended() || B_d::end()) return true;
        if (B_d::effect_exe() || B_d::selecting_exe()) return true;
        return !S_d::exe() && B_d::mover() == B_d::player() && B_d::now_phase() > 0 &&
               static_cast<int>(B_d::phase().size()) <= B_d::now_phase();
    }

    // Deals the opening hands and decides the mulligan by the button, sending `exchange` cards
    // back by dragging them over the board first.
    void mulligan(int exchange) {
        battle->load_ready_2();
        ASSERT_TRUE(run_until([] { return hand().size() == 4 && !S_d::exe(); }, 600));
        for (int k = 0; k < exchange; ++k) {
            const platform::Point at = touch_point_of(*hand()[static_cast<std::size_t>(k)]);
            drag(at.x, at.y, at.x, 420);
        }
        tap(435, 360);
        ASSERT_TRUE(run_until([] { return B_d::now_phase() >= 2; }, 300));
    }

    platform::LogCapture quiet;
    std::unique_ptr<platform::Application> app;
    std::unique_ptr<Battle> battle;
    Value log;
    int exits = 0;
};

}  // namespace kolvex::test
