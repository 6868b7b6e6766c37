/*
 * Builds a tab from stacked pictures: background, highlight once change has run, icon and word,
 * then the marks on top. The constructor makes the two mark pictures once, for the option tab
 * alone, and add_mark attaches or detaches them from the saved data. change throws away the stack
 * and builds it again in the same order.
 */
#include "utls/Menu_button.h"

#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "utls/Toolkit.h"

namespace kolvex {

namespace {
constexpr const char* kStore = "asset_manager_1";
}

std::shared_ptr<platform::Image> Menu_button::picture(const std::string& key, double x, double y, double scale) {
    platform::AssetStore* s = Toolkit::store(kStore);
    auto img = std::make_shared<platform::Image>(s ? s->texture(key) : nullptr);
    img->set_center();
    img->setting(x, y, scale);
    return img;
}

Menu_button::Menu_button(const std::string& word) : name1(word) {
    add_child(picture("menu_button", 0, 0, 0.9));
    add_face();
    if (name1 == "option") {
        // Both must exist before add_mark runs, since it returns at once without them, as it does
        // on the other tabs.
        present_on = picture("present_on", 40, 30, 0.6);
        news_on = picture("news_on", -40, 30, 0.6);
        add_mark();
    }
}

void Menu_button::add_face() {
    add_child(picture("icon_" + name1, 0, 5, 1));
    add_child(picture("w_" + name1, 0, -20, Toolkit::english() ? 0.65 : 0.5));
}

void Menu_button::change(bool now) {
    remove_children();
    add_child(picture("menu_button", 0, 0, 0.9));
    highlight = picture("menu_button_1", 0, 0, 0.9);
    // Starts at the opposite end of the fade: an opened tab goes from 0 to 1, a left one from 1 to
    // 0.
    highlight->alpha = now ? 0 : 1;
    add_child(highlight);
    Toolkit::clock().tween(highlight.get(), 0.2).animate(highlight->alpha, now ? 1 : 0);
    add_face();
    if (name1 == "option") add_mark();
}

void Menu_button::add_mark() {
    if (!present_on || !news_on) return;
    const Value present = Toolkit::load_data("present");
    if (present.is_array() && !present.empty()) add_child(present_on);
    else present_on->remove_from_parent();

    bool unread = false;
    const Value news = Toolkit::load_data("news");
    if (news.is_array()) {
        for (const Value& entry : news) {
            // Field 5 is read below, so entries with fewer than six fields are skipped and count
            // as read.
            if (!entry.is_array() || entry.size() <= 5) continue;
            const Value& flag = entry[5];
            if ((flag.is_boolean() && flag.get<bool>()) || (flag.is_number() && flag.get<double>() != 0)) unread = true;
        }
    }
    if (unread) add_child(news_on);
    else news_on->remove_from_parent();
}

}  // namespace kolvex
