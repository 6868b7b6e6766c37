#pragma once
// The options tab of a device at the home hub: the home fixture with stand-in pictures for every
// control of the tab (so taps hit them), recording phone services, a picture fetch the test answers
// (or a real one, when a test clears it), and helpers that tap a control where it is drawn.
#include <functional>
#include <string>
#include <vector>

#include "home/home_fixture.h"
#include "platform/services/FakeServices.h"
#include "scenes/Chara_button.h"
#include "scenes/Option_button.h"
#include "scenes/Optioning.h"
#include "scenes/Picture_loader.h"
#include "utls/New_button.h"
#include "utls/New_window.h"

namespace kolvex::test {

class Options_fixture : public Home_fixture {
protected:
    void SetUp() override {
        Home_fixture::SetUp();
        add_pictures();
        platform::Services::install(&services);
        Picture_loader::set_fetch([this](const std::string& url, std::function<void(bool, const std::string&)> answer) {
            fetched.push_back(url);
            answers.push_back(std::move(answer));
        });
    }
    void TearDown() override {
        Picture_loader::set_fetch({});
        answers.clear();
        Home_fixture::TearDown();
        platform::Services::install(nullptr);
    }

    static void add_pictures() {
        auto store = G_d::asset_manager_1();
        const auto solid = [&](const std::string& key, int w, int h) {
            if (!store->has_texture(key)) store->add_texture(key, platform::Texture::solid(w, h, 0x808080));
        };
        solid("long_button", 400, 80);
        solid("scroll_each", 440, 110);
        solid("taizi", 160, 160);
        solid("name_back", 260, 46);
        for (const char* key : {"t_ari", "t_nasi", "w_change_ari", "w_change_nasi", "new", "t_cannot_connect",
                                "t_cannot_connect_1", "t_t7"})
            solid(key, 80, 20);
        for (const std::string prefix : {"com_window_", "scroll_back_", "scroll_back2_"})
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) solid(prefix + std::to_string(i) + "_" + std::to_string(j), 50, 50);
        for (int n = 0; n < 13; ++n) solid("fa_" + std::to_string(n) + "_circle", 200, 200);
    }

    // Opens the option tab and waits until its switch is over.
    Optioning& open_options() {
        start_home();
        tap_tab("option");
        EXPECT_TRUE(run_until([&] { return scene_name() == "Optioning" && !S_d::exe() && !title->switching(); }));
        return options();
    }
    Optioning& options() { return *dynamic_cast<Optioning*>(title->mode_A[0].get()); }

    // A touch on the stage point, lifted after `hold` frames, `dx` units to the right.
    void touch_at(platform::Point p, int hold = 1, double dx = 0) {
        app->inject_touch(1, platform::TouchPhase::began, p.x, p.y);
        frames(1);
        if (dx != 0) {
            app->inject_touch(1, platform::TouchPhase::moved, p.x + dx, p.y);
            frames(1);
            --hold;
        }
        if (hold > 1) frames(hold - 1);
        app->inject_touch(1, platform::TouchPhase::ended, p.x + dx, p.y);
        frames(1);
    }
    static platform::Point centre_of(const platform::DisplayObject& o) {
        const platform::Rect r = o.local_bounds();
        return o.local_to_global({r.x + r.width / 2, r.y + r.height / 2});
    }
    void tap(const platform::DisplayObject& o, int hold = 1, double dx = 0) { touch_at(centre_of(o), hold, dx); }
    // Taps a control by name (menu buttons, word buttons, faces) and waits until the lock is free.
    void tap_named(const std::string& name) {
        Optioning& o = options();
        const platform::DisplayObject* control = o.s_o_button(name).get();
        if (!control) control = o.s_button(name).get();
        if (!control) control = o.s_chara_button(name).get();
        for (const auto& b : o.scroll_button_A)
            if (!control && b->name == name) control = b.get();
        ASSERT_NE(control, nullptr) << name;
        tap(*control);
        settle();
    }
    void settle() { EXPECT_TRUE(run_until([] { return !S_d::exe(); })) << "the lock was never released"; }
    // The layer of the windows holds exactly this window.
    ::testing::AssertionResult only_window(const std::string& name) {
        auto layer = options().s_sprite("back");
        if (layer->num_children() != 1) return ::testing::AssertionFailure() << layer->num_children() << " windows";
        if (layer->child_at(0)->name != name) return ::testing::AssertionFailure() << layer->child_at(0)->name;
        return ::testing::AssertionSuccess();
    }
    bool shows(const platform::Image& image, const std::string& key) {
        return image.texture() == G_d::asset_manager_1()->texture(key);
    }
    static Value present(int id, const std::string& text, int crystals) { return Value::array({id, text, crystals}); }
    static Value news(int id, int month, int day, const std::string& title, const std::string& path, bool unread) {
        return Value::array({id, month, day, title, path, unread});
    }
    static int apple() { return S_d::load_data("apple").get<int>(); }

    platform::FakeServices services;
    std::vector<std::string> fetched;
    std::vector<std::function<void(bool, const std::string&)>> answers;
};

}  // namespace kolvex::test
