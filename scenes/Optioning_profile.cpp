// The avatar, name and page windows of the options screen: the face among the unlocked ones, the
// name under the name filter, and the rules, league and seller pages in the system browser.
#include "core/S_d.h"
#include "core/Settings.h"
#include "platform/clock/Juggler.h"
#include "platform/log/Log.h"
#include "platform/services/Services.h"
#include "platform/utf8.h"
#include "scenes/Chara_button.h"
#include "scenes/Option_button.h"
#include "scenes/Optioning.h"
#include "utls/Text_input.h"
#include "utls/Mozi.h"
#include "utls/New_window.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

// Face 0 needs no win; faces 1 to 12 depend on entries 0 to 11 of win_cpu.
constexpr int face_count = 13;
constexpr double face_scale = 0.43, face_dx = 80, face_dy = 80;

}  // namespace

// Face n is open when entry n - 1 of win_cpu is above 0, so face 3 looks at win_cpu[2]. A list too
// short to hold the entry, or an entry that is no number, leaves the face closed.
bool Optioning::face_open(int n, const Value& win_cpu) {
    if (n == 0) return true;
    if (n < 1 || n >= face_count || !win_cpu.is_array() || win_cpu.size() < static_cast<std::size_t>(n)) return false;
    const Value& level = win_cpu[static_cast<std::size_t>(n - 1)];
    return level.is_number() && level.get<double>() > 0;
}

// Looks for the word in column 2 of each table row anywhere inside the name, byte for byte, so
// upper and lower case differ. Rows without a string there are passed over, and a table that is no
// array refuses nothing.
bool Optioning::name_refused(const std::string& text, const Value& face_table) {
    if (!face_table.is_array()) return false;
    for (const Value& row : face_table) {
        if (!row.is_array() || row.size() < 3 || !row[2].is_string()) continue;
        std::string bad = row[2].get<std::string>();
        // The table's rows may keep their line end's carriage return; it is no part of the word.
        while (!bad.empty() && (bad.back() == '\r' || bad.back() == '\n')) bad.pop_back();
        // An empty word has to be skipped: find() reports it at position 0 of any text, so one
        // blank cell would refuse every name.
        if (!bad.empty() && text.find(bad) != std::string::npos) return true;
    }
    return false;
}

// Sets up the preview of the current face, which takes no taps and is later found as now_chara,
// and a button for each of the 13 faces. The number in a button's name is the face it stands for.
void Optioning::make_chara_window() {
    auto window = make_feature_window("chara", 550, 800, "b_chara");
    const double cx = window->pivot_x;
    window->add_child(word("w_chara_1", cx - 60, 120, 0.6));
    const Value saved = S_d::load_data("chara");
    auto now = std::make_shared<Chara_button>(saved.is_number() ? saved.get<int>() : 0);
    now->name = "now_chara";
    now->touchable = false;
    now->set_position(cx + 60, 120);
    window->add_child(now);
    chara_button_A.push_back(now);
    window->add_child(word("t_chara_1", cx, 205, 0.5));
    for (int n = 0; n < face_count; ++n) {
        auto face = std::make_shared<Chara_button>(n);
        face->name = "change_chara_" + std::to_string(n);
        // Two rows of five, then the last three in columns 1 to 3 so that they sit centred. Face 7
        // gets column 2 and y 360; face 11 gets 11 - 10 + 1 = 2, which is the middle, and y 440.
        const int place = n < 10 ? n % 5 : n - 10 + 1;
        face->set_position(cx + face_dx * (place - 2), 280 + face_dy * (n / 5));
        face->set_scale(face_scale);
        listen(*face);
        window->add_child(face);
        chara_button_A.push_back(face);
    }
    make_button("w_close", "close_chara", cx, 585, *window);
}

// Shows the new face in the preview and saves it. A number out of range or the face already saved
// ends the tap without a write.
void Optioning::change_chara(int n) {
    const Value saved = S_d::load_data("chara");
    if (n < 0 || n >= face_count || (saved.is_number() && saved.get<int>() == n)) {
        S_d::exe(false);
        return;
    }
    if (auto now = s_chara_button("now_chara")) now->change(n);
    S_d::save_data({{"chara", n}});
    Toolkit::clock().delayed_call(this, 0.4, [this] { finish(); });
}

void Optioning::make_name_window() {
    auto window = make_feature_window("name", 450, 400, "b_name");
    const double cx = window->pivot_x;
    window->add_child(word("t_name_1", cx, 85, 0.45));
    window->add_child(word("t_no_kanji", cx, 110, 0.45));
    text_input_name = std::make_shared<Text_input>(8, "", 18, "asset_manager_1", "name_back");
    text_input_name->name = "name_input";
    text_input_name->set_position(cx, 160);
    window->add_child(text_input_name);
    auto out = word("t_t7", cx, 205, 0.45);
    // Starts invisible; name_kettei() finds it by this name in image_A and blinks it when a name
    // is refused.
    out->name = "name_out";
    out->alpha = 0;
    window->add_child(out);
    image_A.push_back(out);
    make_button("w_kettei", "name_kettei", cx - 80, 260, *window);
    make_button("w_cancel", "close_name", cx + 80, 260, *window);
}

void Optioning::open_name() {
    if (auto out = s_image("name_out")) {
        // The tween goes first, since a blink still running from an earlier refusal would
        // overwrite the alpha set next.
        Toolkit::clock().remove_tweens(out.get());
        out->alpha = 0;
    }
    const Value saved = S_d::load_data("player_name");
    text_input_name->set_text(saved.is_string() ? saved.get<std::string>() : "");
    mode = "name";
    to_left("name");
    text_input_name->focus();
}

// A refused name blinks the notice and leaves the window open. Otherwise the window returns to the
// top menu, and the name is saved if it is neither empty nor the one already stored; an empty
// entry thus keeps the old name.
void Optioning::name_kettei() {
    std::string t = text_input_name->text();
    if (name_refused(t, S_d::face_data())) {
        if (auto out = s_image("name_out")) {
            platform::Juggler& clock = Toolkit::clock();
            clock.remove_tweens(out.get());
            out->alpha = 0;
            // 0, 1, 0, 1, 0: four steps of 0.4 s.
            clock.tween(out.get(), 0.4, "easeOut").animate(out->alpha, 1).reverse().repeat_count(4);
        }
        S_d::exe(false);
        return;
    }
    S_d::sound_stock("save");
    const Value saved = S_d::load_data("player_name");
    if (!t.empty() && (!saved.is_string() || saved.get<std::string>() != t)) {
        const auto chars = platform::utf8::characters(t);
        // Counts characters, not bytes, so a multi-byte letter is not split. Eight or more are cut
        // to the first seven: "abcdefgh" is saved as "abcdefg".
        if (chars.size() >= 8) {
            t.clear();
            for (std::size_t i = 0; i < 7; ++i) t += chars[i];
        }
        S_d::save_data({{"player_name", t}});
        redraw_name();
    }
    to_right("name", "top");
    mode = "top";
}

void Optioning::make_other_window() {
    auto window = make_feature_window("other", 300, 550, "");
    const double cx = window->pivot_x;
    const std::pair<const char*, const char*> pages[] = {{"rule", "other_rule"}, {"league", "other_league"},
                                                         {"tokusyo", "tokusyo"}};
    double y = 70;
    for (const auto& [made_for, button_name] : pages) {
        auto button = std::make_shared<Option_button>(made_for);
        button->name = button_name;
        button->set_position(cx, y);
        button->set_scale(0.66);
        // The button still takes its step of 95, so the third one stays at y 260 in both
        // languages.
        if (std::string(made_for) == "league" && Toolkit::english()) button->alpha = 0;  // drawn fully transparent; at opacity 0 it takes no taps
        listen(*button);
        window->add_child(button);
        o_button_A.push_back(button);
        y += 95;
    }
    make_button("w_close", "close_other", cx, 385, *window);
}

// Any name other than the two tested here opens the seller page, so a new page button needs its
// own case.
void Optioning::open_page(const std::string& button_name) {
    const Settings& s = Settings::current();
    const std::string url = button_name == "other_rule"     ? S_d::domain() + "rule_all.html"
                            : button_name == "other_league" ? S_d::domain() + "board/menutop.html"
                                                            : s.seller_page;
    if (platform::Services* services = platform::Services::current()) services->browser().open(url);
    else platform::Log::warning("options: no browser for " + url);
    S_d::exe(false);
}

}  // namespace kolvex
