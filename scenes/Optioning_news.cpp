// The present and news windows of the options screen: presents received for their crystals, news
// listed with their unread marks and shown with the picture fetched from the web server.
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/log/Log.h"
#include "scenes/Optioning.h"
#include "scenes/Picture_loader.h"
#include "scenes/Scroll_list.h"
#include "scenes/Title.h"
#include "utls/Center_number.h"
#include "utls/Menu_button.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Pixels.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

// Distance between row tops in the list's own units: record 0 sits at y 0, record 2 at 240.
// uketoru() moves the rows below a taken present up by this same amount.
constexpr double row_step = 120;
constexpr double list_height = 550, list_scale = 0.8;

std::string text_of(const Value& v) { return v.is_string() ? v.get<std::string>() : std::string(); }
// The cast cuts a fraction off, so 2.9 gives 2; a field that is no number gives 0.
int int_of(const Value& v) { return v.is_number() ? static_cast<int>(v.get<double>()) : 0; }

// Scans the card table for a row whose first column equals the id. Both sides are compared as
// double, so an id of 3 also matches a table entry of 3.0.
bool known_card(const Value& id) {
    if (!id.is_number_integer()) return false;
    for (const Value& row : S_d::card_data())
        if (row.is_array() && !row.empty() && row[0].is_number() && row[0].get<double>() == id.get<double>()) return true;
    return false;
}

}  // namespace

// Filters a copy of the saved list and keeps the order of the records that pass. A record needs a
// string in field 1 and a whole number from 0 to 1,000,000 in field 2; field 3 may be missing,
// null or a known card id. A count of 30 passes, -5 is dropped, and a list that is no array gives
// an empty one.
Value Optioning::checked_presents(const Value& list) {
    Value kept = Value::array();
    if (!list.is_array()) return kept;
    for (const Value& record : list) {
        const bool shaped = record.is_array() && record.size() >= 3 && record[1].is_string();
        const bool amount_ok = shaped && record[2].is_number_integer() && record[2].get<long long>() >= 0 &&
                               record[2].get<long long>() <= 1'000'000;
        // Counts as fine for a badly shaped record, because the fields may be indexed only once
        // the shape is known.
        const bool card_ok = !shaped || record.size() < 4 || record[3].is_null() || known_card(record[3]);
        if (shaped && amount_ok && card_ok) {
            kept.push_back(record);
            continue;
        }
        // The second wording also covers a bad shape and a count above 1,000,000. The dump is cut
        // to 80 bytes to keep the log line short.
        platform::Log::warning("options: dropped a present record " + record.dump().substr(0, 80) +
                     (shaped && !card_ok ? " (unknown card)" : " (no crystal count of 0 or more)"));
    }
    return kept;
}

// Builds the frames only; the rows come from make_present() and make_news(), the details from
// make_syosai().
void Optioning::make_list_windows() {
    for (const auto& [window_name, title_word] : {std::pair<std::string, std::string>{"present", "b_present"},
                                                  {"news", "b_news"}}) {
        auto window = make_feature_window(window_name, 550, 800, title_word);
        auto inner = std::make_shared<New_window>(500, 600, "asset_manager_1", false, "scroll_back2_");
        inner->set_position(window->pivot_x, 325);
        inner->touchable = false;
        window->add_child(inner);
        make_button("w_close", "close_" + window_name, window->pivot_x, 585, *window);
    }
    make_feature_window("syosai", 550, 800, "");
    // Kept in button_A without a parent, because make_syosai() resets its window and then adds
    // this button again, finding it by name.
    auto close = std::make_shared<New_button>("w_close");
    close->name = "close_syosai";
    listen(*close);
    button_A.push_back(close);
}

namespace {

std::shared_ptr<Scroll_list> new_list(New_window& window) {
    // The width is divided by the scale that follows: 440 / 0.8 = 550 list units, which cover 440
    // units of the window.
    auto list = std::make_shared<Scroll_list>(440 / list_scale, list_height);
    list->set_scale(list_scale);
    list->set_position(window.pivot_x - 176, 90);
    window.add_child(list);
    return list;
}

}  // namespace

// Reads the month from field 1 and the day from field 2. For 7 and 24 it sets 7, the month sign,
// 24 and the day sign in a line; in English it sets the picture w_month_7 and then 24.
std::shared_ptr<platform::Sprite> Optioning::date_line(const Value& record) {
    auto line = std::make_shared<platform::Sprite>();
    line->touchable = false;
    const int month = int_of(record[1]), day = int_of(record[2]);
    const auto number = [&](int n, double px) {
        // Centred in a field of fixed width, so one-digit and two-digit numbers share a midpoint.
        auto field = text(std::to_string(n), px, -14, 40, 28, 20, platform::TextField::HAlign::center);
        field->set_v_align(platform::TextField::VAlign::center);
        line->add_child(field);
    };
    if (!Toolkit::english()) {
        number(month, 0);
        line->add_child(word("w_month", 52, 0, 0.45));
        number(day, 64);
        line->add_child(word("w_day", 116, 0, 0.45));
    } else {
        line->add_child(word("w_month_" + std::to_string(month), 24, 0, 0.45));
        number(day, 52);
    }
    return line;
}

// Appends the row and its button together, so one index names the same row in scroll_A and
// scroll_button_A; uketoru() and uketori_end() rely on that. scroll_container must be set before
// the call.
void Optioning::add_row(const std::shared_ptr<New_Sprite>& row, const std::string& label, const std::string& button_name) {
    auto button = std::make_shared<New_button>(label);
    button->name = button_name;
    button->set_position(375, 55);
    button->set_scale(button_scale);
    listen(*button);
    row->add_child(button);
    scroll_container->content->add_child(row);
    scroll_A.push_back(row);
    scroll_button_A.push_back(button);
}

void Optioning::make_present() {
    const Value stored = S_d::load_data("present");
    const Value list = checked_presents(stored);
    // Written back before the rows are built, because uketoru() loads the saved list again and
    // indexes it with the number in the button's name. Without this, a dropped record would shift
    // the numbers against the save.
    if (list != stored) S_d::save_data({{"present", list}});
    auto window = s_window("present");
    scroll_container = new_list(*window);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Value& record = list[i];
        auto row = std::make_shared<New_Sprite>();
        row->y = row_step * static_cast<double>(i);
        auto back = word("scroll_each", 0, 0, 1);
        // With the pivot at 0 the back hangs from the row's origin, the point from which the other
        // offsets count.
        back->pivot_x = back->pivot_y = 0;
        row->add_child(back);
        row->add_child(word("w_unei", 70, 25, 0.5));
        row->add_child(word("icon_apple", 170, 25, 0.5));
        row->add_child(word("w_x", 200, 25, 0.5));
        auto count = std::make_shared<Center_number>(int_of(record[2]), "asset_manager_1");
        count->set_position(240, 25);
        count->set_scale(0.5);
        row->add_child(count);
        row->add_child(text(text_of(record[1]), 20, 50, 300, 50, 20, platform::TextField::HAlign::left));
        add_row(row, "w_uketoru", "uketoru_" + std::to_string(i));
    }
    scroll_container->update();
}

// Lists the saved news without rewriting the save. A record needs six fields, of which the row
// shows the date in 1 and 2, the title in 3 and the unread flag in 5. The button's name carries
// the record's index in the saved list, which open_syosai() uses to load it again.
void Optioning::make_news() {
    const Value list = S_d::load_data("news");
    auto window = s_window("news");
    scroll_container = new_list(*window);
    if (!list.is_array()) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Value& record = list[i];
        if (!record.is_array() || record.size() < 6) continue;
        auto row = std::make_shared<New_Sprite>();
        row->y = row_step * static_cast<double>(i);
        auto back = word("scroll_each", 0, 0, 1);
        back->pivot_x = back->pivot_y = 0;
        row->add_child(back);
        auto date = date_line(record);
        date->set_position(20, 30);
        row->add_child(date);
        row->add_child(text(text_of(record[3]), 20, 55, 300, 40, 23, platform::TextField::HAlign::left));
        // Goes in at child index 1, directly above the back, where open_syosai() looks for it.
        // Change both places together.
        if (record[5].is_boolean() && record[5].get<bool>()) row->add_child_at(word("new", 180, 28, 0.6), 1);
        add_row(row, "w_syosai", "syosai_" + std::to_string(i));
    }
    scroll_container->update();
}

// Run it before a list is built again: make_present() and make_news() append to scroll_A without
// clearing it, so old rows would shift the indexes.
void Optioning::discard_list() {
    for (auto& row : scroll_A) row->remove_from_parent(true);
    scroll_A.clear();
    scroll_button_A.clear();
    if (scroll_container) scroll_container->remove_from_parent(true);
    scroll_container = nullptr;
}

// Pays out present n and closes the gap it leaves. The save is settled first, then the row fades
// while those below slide up, and uketori_end() finishes once the movement is over.
void Optioning::uketoru(int n) {
    Value list = S_d::load_data("present");
    // The index must fit both the saved list and the rows on show; otherwise the tap ends with
    // nothing changed.
    if (!list.is_array() || n < 0 || n >= static_cast<int>(list.size()) || n >= static_cast<int>(scroll_A.size())) {
        S_d::exe(false);
        return;
    }
    S_d::sound_stock("present");
    const int crystals = int_of(list[static_cast<std::size_t>(n)][2]);
    S_d::change_apple(crystals);
    list.erase(static_cast<std::size_t>(n));
    // Saved before the animation starts, so the present is already gone from the save while its
    // row still fades.
    S_d::save_data({{"present", list}});
    redraw_apple();
    // Closed to taps while the rows move, until uketori_end() opens it again.
    scroll_container->touchable = false;
    if (menu_button_A_2.size() > 3 && menu_button_A_2[3]) menu_button_A_2[3]->add_mark();
    platform::Juggler& clock = Toolkit::clock();
    auto row = scroll_A[static_cast<std::size_t>(n)];
    // Decides which tween calls uketori_end(), so that it runs once. Taking the last row leaves
    // nothing to slide, so the fade calls it after 0.2 s; otherwise the bottom row's slide does,
    // after 0.1 + 0.4 = 0.5 s, when the fade is over.
    const bool last = n + 1 == static_cast<int>(scroll_A.size());
    clock.tween(row.get(), 0.2, "easeOut").animate(row->alpha, 0).on_complete([this, n, last] {
        if (last) uketori_end(n);
    });
    if (last) return;
    for (std::size_t i = static_cast<std::size_t>(n) + 1; i < scroll_A.size(); ++i) {
        auto& below = scroll_A[i];
        // Renamed at once to match the shortened save. With four rows and n = 1, row 2 becomes
        // uketoru_1 and slides from 240 to 120, and row 3 becomes uketoru_2. scroll_A keeps its
        // old order until uketori_end().
        scroll_button_A[i]->name = "uketoru_" + std::to_string(i - 1);
        auto& tween = clock.tween(below.get(), 0.4, "easeOut").delay(0.1).animate(below->y, below->y - row_step);
        if (i + 1 == scroll_A.size()) tween.on_complete([this, n] { uketori_end(n); });
    }
}

// Takes the faded row out of both lists, after which their indexes agree with the button names and
// the save again. The checks on n and scroll_container cover a list that discard_list() removed in
// the meantime.
void Optioning::uketori_end(int n) {
    if (n < static_cast<int>(scroll_A.size())) {
        scroll_A[static_cast<std::size_t>(n)]->remove_from_parent(true);
        scroll_A.erase(scroll_A.begin() + n);
        scroll_button_A.erase(scroll_button_A.begin() + n);
    }
    S_d::exe(false);
    if (scroll_container) {
        scroll_container->touchable = true;
        scroll_container->update();
    }
}

// Marks news n as read, then fetches its picture. The detail window is built in the loader's
// answer, so it slides in with either the picture or the notice in place.
void Optioning::open_syosai(int n) {
    Value list = S_d::load_data("news");
    if (!list.is_array() || n < 0 || n >= static_cast<int>(list.size()) || !list[static_cast<std::size_t>(n)].is_array() ||
        list[static_cast<std::size_t>(n)].size() < 6) {
        S_d::exe(false);
        return;
    }
    // A reference into list, so clearing the flag below changes the list that is then saved.
    Value& record = list[static_cast<std::size_t>(n)];
    if (record[5].is_boolean() && record[5].get<bool>()) {
        record[5] = false;
        S_d::save_data({{"news", list}});
        if (n < static_cast<int>(scroll_A.size())) {
            auto& row = scroll_A[static_cast<std::size_t>(n)];
            // A row built without the mark has its date at index 1, so the name is tested before
            // anything is removed.
            if (row->num_children() > 1 && row->child_at(1)->name == "new") row->remove_child_at(1, true);
        }
        if (menu_button_A_2.size() > 3 && menu_button_A_2[3]) menu_button_A_2[3]->add_mark();
    }
    load_ok = false;
    // Replacing the loader lets go of the earlier one, whose destructor drops an answer still
    // pending; a late picture of other news then cannot land in this window.
    image_loader = std::make_shared<Picture_loader>();
    mode = "syosai";
    // Set before the fetch, because make_syosai() reads it when the answer arrives.
    now_syosai = n;
    to_left_only("news");
    if (title.now_connecting) title.now_connecting->start();
    image_loader->load(text_of(record[4]), [this](platform::TexturePtr arrived) {
        load_ok = arrived != nullptr;
        picture = arrived ? std::make_shared<platform::Image>(arrived) : nullptr;
        make_syosai();
        to_left_only_2("syosai");
        if (title.now_connecting) title.now_connecting->stop();
    });
}

// Serves the news details and the share window alike, from the load_ok and picture that their
// loader callbacks set just before. py is the picture's top edge; the two lines of the notice sit
// 60 and 95 below it.
void Optioning::add_picture_or_notice(New_window& window, double py) {
    if (load_ok && picture) {
        picture->pivot_x = picture->pivot_y = 0;
        picture->scale_x = 0.81;
        picture->scale_y = 0.807;
        picture->set_position(window.pivot_x - picture->width() / 2, py);
        picture->touchable = false;
        window.add_child(picture);
        return;
    }
    window.add_child(word("t_cannot_connect", window.pivot_x, py + 60, 0.5));
    window.add_child(word("t_cannot_connect_1", window.pivot_x, py + 95, 0.5));
}

void Optioning::make_syosai() {
    auto window = s_window("syosai");
    window->reset();
    auto inner = std::make_shared<New_window>(500, 600, "asset_manager_1", false, "scroll_back_");
    inner->set_position(window->pivot_x, 300);
    inner->touchable = false;
    window->add_child(inner);
    const Value list = S_d::load_data("news");
    // If the saved list no longer reaches now_syosai, a blank record with zero dates and an empty
    // title stands in, so the fields below can still be read.
    const Value record = list.is_array() && now_syosai < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(now_syosai)]
                                                                                        : Value::array({0, 0, 0, "", "", false});
    window->add_child(text(text_of(record[3]), 20, 20, 400, 34, 23, platform::TextField::HAlign::center));
    auto date = date_line(record);
    date->set_position(40, 80);
    window->add_child(date);
    add_picture_or_notice(*window, 120);
    // The reset above emptied the window, so the button kept in button_A has to be added again.
    if (auto close = s_button("close_syosai")) {
        close->set_scale(button_scale);
        close->set_position(window->pivot_x, 585);
        window->add_child(close);
    }
}

}  // namespace kolvex
