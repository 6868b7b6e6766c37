// Battling: the CPU page (opponents and the puzzle) and the level page of one opponent.
#include <algorithm>
#include <tuple>

#include "battle/B_d.h"
#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "scenes/Battle_button.h"
#include "scenes/Battling.h"
#include "scenes/Battling_art.h"
#include "scenes/Battling_layout.h"
#include "scenes/Battling_rules.h"
#include "scenes/Cpu_button.h"
#include "scenes/Level_button.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

using platform::Transitions;
namespace L = battling_layout;

constexpr std::size_t bonus_column = 3;  // + level: the special ability codes of that level
// Seconds, shared by the layer slide and the arrow fades so that they end together.
constexpr double level_step = 0.4;
constexpr double slide = 30;
// Shared by the level figure and both arrows, which keeps them on one line.
constexpr double figure_y = 122;

// The level figure's key: "w_1" to "w_5" (drawn as full-width digits).
std::string level_key(int level) { return "w_" + std::to_string(std::clamp(level, 1, battling::top_level)); }

// The codes of a level as listed in the CPU row ("1.3.7", a single number, or empty).
std::vector<int> bonus_codes(int cpu, int level) {
    std::vector<int> codes;
    const Value& rows = S_d::cpu_data();
    // An opponent outside the table, or a row too short for the level, gives an empty list, and
    // the page then shows the level figure with no ability lines.
    if (!rows.is_array() || cpu < 0 || static_cast<std::size_t>(cpu) >= rows.size()) return codes;
    const Value& row = rows[static_cast<std::size_t>(cpu)];
    // Level 2, for example, reads column 5.
    const std::size_t column = bonus_column + static_cast<std::size_t>(level);
    if (!row.is_array() || column >= row.size()) return codes;
    const Value& cell = row[column];
    if (cell.is_array()) {
        for (const Value& v : cell) codes.push_back(NumberText::value_to_int(v));
    } else if (cell.is_number()) {
        codes.push_back(NumberText::value_to_int(cell));
    } else if (cell.is_string()) {
        std::string s = cell.get<std::string>();
        std::size_t start = 0;
        // With "1.3.7" the start moves 0, 2, 4 and then 6, which is past the length 5 and ends the
        // loop. A failed find is cut to the length, so the last piece is taken as well. Empty
        // pieces are skipped, so "1..3" gives 1 and 3 and an empty cell gives nothing.
        while (start <= s.size()) {
            const std::size_t end = std::min(s.find('.', start), s.size());
            if (end > start) codes.push_back(NumberText::to_int(s.substr(start, end - start)));
            start = end + 1;
        }
    }
    return codes;
}

}  // namespace

// Needs win_cpu_ and the result of decide_deck, so make_window calls it after both. The page is
// registered without a parent.
void Battling::make_cpu_page() {
    auto page = std::make_shared<New_window>(L::page_w, L::page_h);
    page->name = "cpu";
    page->set_position(L::page_x, L::page_y);
    window_A.push_back(page);
    page->add_child(battling::picture("b_cpu_battle", L::page_cx, 30, 0.42));
    page->add_child(battling::picture("t_choose_cpu", L::page_cx, 62, 0.45));
    auto to_online = std::make_shared<Battle_button>("online");
    to_online->name = "to_online";
    to_online->set_position(L::page_cx, 598);
    to_online->set_scale(0.55);
    sprite_A.push_back(to_online);
    page->add_child(to_online);
    deck_area(page, "cpu", 522);
    for (int n = 0; n < battling::cpu_count; ++n) {
        auto b = std::make_shared<Cpu_button>(n, win_cpu_);
        b->name = "cpu_button_" + std::to_string(n);
        b->set_scale(L::cpu_scale);
        // Four buttons to a row: opponent 6 stands in column 2 of row 1, both counted from 0.
        b->set_position(L::cpu_x + (n % 4) * L::cpu_across, L::cpu_y + (n / 4) * L::cpu_down);
        cpu_A.push_back(b);
        page->add_child(b);
    }
    // The puzzle sits beside the header; it is hidden without a record and grey once solved.
    const bool solved =
        NumberText::value_to_int(battling::padded_archive(S_d::load_data("archive"))[battling::puzzle_slot]) == 1;
    // The puzzle uses the same button class with -1 in place of an opponent number.
    auto puzzle = std::make_shared<Cpu_button>(-1, win_cpu_, solved);
    puzzle->name = "tumemasu";
    puzzle->set_scale(0.25);
    puzzle->set_position(420, 30);
    const Value record = S_d::load_data("tumemasu");
    if (!record.is_array() || record.empty()) puzzle->alpha = 0;
    // Being in cpu_A gets the puzzle the shared touch listener. It is added last, so the
    // opponents' positions in the list still equal their numbers.
    cpu_A.push_back(puzzle);
    page->add_child(puzzle);
}

// Creates the parts of the level page that are reused for every opponent. They are built once,
// without a place in the window, so that make_window can attach their listeners; choose_cpu adds
// them each time the page is filled.
void Battling::make_level_page() {
    auto win = std::make_shared<New_window>(560, 460);
    win->name = "cpu_battle";
    win->set_position(240, 380);
    window_A.push_back(win);
    const struct {
        const char* name;
        const char* label;
    } buttons[] = {{"cpu_kettei", "w_kettei"}, {"cpu_cancel", "w_cancel"}};
    for (const auto& b : buttons) {
        auto button = std::make_shared<New_button>(b.label);
        button->name = b.name;
        button->set_scale(0.75);
        button_A.push_back(button);
    }
    for (const auto& [n, label, arrow] :
         {std::tuple{"lv_down", "w_mae", "lv_down"}, std::tuple{"lv_up", "w_tugi", "lv_up"}}) {
        auto button = std::make_shared<Level_button>(label, arrow);
        button->name = n;
        button_A.push_back(button);
    }
    // Two layers take turns showing a level, one sliding out while the other slides in. They are
    // added over the arrows, so they must not take touches.
    for (const char* n : {"cpu_before", "cpu_after"}) {
        auto layer = std::make_shared<New_Sprite>();
        layer->name = n;
        layer->touchable = false;
        sprite_A.push_back(layer);
    }
}

// Expects an empty layer, which both callers see to, and B_d::now_cpu already set to the opponent.
// The ability lines go down in steps of 20, at 178, 198 and so on.
void Battling::level_content(const std::shared_ptr<platform::Sprite>& layer, int level) {
    const std::vector<int> codes = bonus_codes(B_d::now_cpu(), level);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        auto line = battling::picture("t_cpu_skill_" + std::to_string(codes[i]), 300, 178 + 20.0 * static_cast<double>(i), 0.42);
        layer->add_child(line);
    }
    layer->add_child(battling::picture(level_key(level), 300, figure_y, 0.8));
}

void Battling::choose_cpu(int number) {
    B_d::now_cpu(number);
    // True means that "cpu_before" is the layer on show, which matches the one filled below;
    // lv_change relies on it to tell the two apart.
    change_switch = true;
    auto before = s_sprite("cpu_before");
    auto after = s_sprite("cpu_after");
    for (const auto& layer : {before, after}) {
        // A slide left over from the last opening would go on changing x and alpha after they are
        // reset here.
        Toolkit::clock().remove_tweens(layer.get());
        layer->remove_children(true);
        layer->x = 0;
    }
    before->alpha = 1;
    after->alpha = 0;
    auto win = s_window("cpu_battle");
    win->reset();
    const double cx = win->width() / 2;

    auto panel = std::make_shared<platform::Image>(battling::tex("white_rect"));
    panel->set_position(190, 160);
    panel->scale_x = 2.2;
    panel->scale_y = 1.05;
    panel->alpha = 0.4;
    win->add_child(panel);
    auto kettei = s_button("cpu_kettei");
    auto cancel = s_button("cpu_cancel");
    kettei->set_position(cx - 75, 312);
    cancel->set_position(cx + 75, 312);
    kettei->alpha = cancel->alpha = 1;
    kettei->set_scale(0.75);
    cancel->set_scale(0.75);
    win->add_child(kettei);
    win->add_child(cancel);
    // Only a portrait: it is not in cpu_A and takes no touches.
    auto face = std::make_shared<Cpu_button>(number, win_cpu_);
    face->set_scale(0.5);
    face->set_position(90, 120);
    face->touchable = false;
    win->add_child(face);

    const int wins = battling::wins_of(win_cpu_, number);
    now_lv = battling::first_level(wins);
    // The level is held both here and in B_d, so each change has to write both, as lv_change also
    // does.
    B_d::now_lv(now_lv);
    const battling::Level_arrows arrows = battling::level_arrows(now_lv, wins);
    auto down = s_button("lv_down");
    auto up = s_button("lv_up");
    Toolkit::clock().remove_tweens(down.get());
    Toolkit::clock().remove_tweens(up.get());
    // The arrows are set at once, without a fade, as the page is only now being filled.
    down->alpha = arrows.down ? 1 : 0;
    up->alpha = arrows.up ? 1 : 0;
    down->set_position(232, figure_y);
    up->set_position(368, figure_y);
    win->add_child(down);
    win->add_child(up);
    win->add_child(battling::picture("w_lv", 300, 82, 0.5));
    win->add_child(battling::picture("t_fight_this_cpu", cx, 30, 0.5));
    win->add_child(before);
    level_content(before, now_lv);
    kettei->to_normal();
}

// Moves one level up or down by swapping the two layers. Going up, the new layer comes in from x
// 30 to 0 while the old one leaves to -30; going down mirrors this. The level is not range checked
// here, so the caller must ask only for a direction that the arrows offer.
void Battling::lv_change(bool up) {
    auto old_layer = s_sprite(change_switch ? "cpu_before" : "cpu_after");
    auto layer = s_sprite(change_switch ? "cpu_after" : "cpu_before");
    change_switch = !change_switch;
    platform::Juggler& clock = Toolkit::clock();
    // The layer coming in may still be fading out from the previous change, so its tweens must go
    // before its position and alpha are set anew.
    clock.remove_tweens(layer.get());
    clock.remove_tweens(old_layer.get());
    layer->remove_children(true);
    auto win = s_window("cpu_battle");
    // choose_cpu adds only "cpu_before", so the first change has to bring the other layer into the
    // window.
    win->add_child(layer);
    layer->alpha = 0;
    now_lv += up ? 1 : -1;
    const double from = up ? slide : -slide;
    layer->x = from;
    clock.tween(layer.get(), level_step, Transitions::ease_out).animate(layer->x, 0).animate(layer->alpha, 1);
    clock.tween(old_layer.get(), level_step, Transitions::ease_out).animate(old_layer->x, -from).animate(old_layer->alpha, 0);
    B_d::now_lv(now_lv);
    level_content(layer, now_lv);

    // Worked out after now_lv has moved, so the arrows fit the level now shown.
    const battling::Level_arrows arrows = battling::level_arrows(now_lv, battling::wins_of(win_cpu_, B_d::now_cpu()));
    for (const auto& [arrow, shown] : {std::pair{s_button("lv_down"), arrows.down}, std::pair{s_button("lv_up"), arrows.up}}) {
        clock.remove_tweens(arrow.get());
        // An arrow already fully shown is left alone; one whose fade was just cut off halfway goes
        // on from its present alpha.
        if (shown && arrow->alpha != 1) clock.tween(arrow.get(), level_step, Transitions::linear).animate(arrow->alpha, 1);
        if (!shown) clock.tween(arrow.get(), level_step, Transitions::linear).animate(arrow->alpha, 0);
    }
    s_button("cpu_kettei")->to_normal();
}

}  // namespace kolvex
