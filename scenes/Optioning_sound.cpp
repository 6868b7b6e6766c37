// The sound window of the options screen: the music and effect switches, saved at once and applied
// to what is playing.
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "scenes/Optioning.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

bool saved_on(const std::string& key) {
    const Value v = S_d::load_data(key);
    return !v.is_boolean() || v.get<bool>();  // a record without the key counts as on, as the sounds do
}

}  // namespace

void Optioning::make_sound_window() {
    auto window = make_feature_window("sound", 450, 450, "b_sound");
    const double cx = window->pivot_x;
    for (const auto& [key, y] : {std::pair<std::string, double>{"bgm", 125}, {"se", 205}}) {
        window->add_child(word(key == "bgm" ? "t_now_bgm" : "t_now_se", cx - 85, y, 0.45));
        auto state = word("t_ari", cx + 10, y, 0.45);
        state->name = key;
        window->add_child(state);
        image_A.push_back(state);
        make_button("w_change_nasi", key, cx + 105, y, *window);
    }
    make_button("w_close", "close_sound", cx, 300, *window);
}

void Optioning::show_switches() {
    for (const std::string key : {"bgm", "se"}) {
        const bool on = saved_on(key + "_on");
        if (auto state = s_image(key)) S_d::image_change(*state, "asset_manager_1", on ? "t_ari" : "t_nasi");
        if (auto button = s_button(key)) button->change(on ? "w_change_nasi" : "w_change_ari");
    }
}

void Optioning::toggle_switch(const std::string& key) {
    S_d::save_data({{key + "_on", !saved_on(key + "_on")}});
    show_switches();
    if (const auto& sound = S_d::sound_managers()) sound->setGlobalVolume(1);
    // The lock holds for 0.4 s, so a second tap cannot toggle again at once.
    Toolkit::clock().delayed_call(this, 0.4, [this] { finish(); });
}

}  // namespace kolvex
