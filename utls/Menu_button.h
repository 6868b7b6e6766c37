#pragma once
// Menu_button: one tab of the home screen's bottom menu ("battle", "deck_make", "shop",
// "option"). The owner names it ("menu_battle", ...) and registers it; the home hub calls
// change(true) on the tab it opens and change() on the one it leaves. The option tab also shows
// the present and news marks from the save record (add_mark).
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace kolvex {

class Menu_button : public platform::Sprite {
public:
    explicit Menu_button(const std::string& word);

    // Rebuilds the tab; the highlight fades in over 0.2 s when `now` (the tab being opened), out
    // when not (the tab being left).
    void change(bool now = false);
    // Option tab: shows the present mark while the saved present list is not empty and the news
    // mark while a saved news entry is unread (field 5).
    void add_mark();

    std::string name1;
    std::shared_ptr<platform::Image> present_on;  // option tab only
    std::shared_ptr<platform::Image> news_on;
    std::shared_ptr<platform::Image> highlight;   // "menu_button_1" after the first change

private:
    void add_face();
    std::shared_ptr<platform::Image> picture(const std::string& key, double x, double y, double scale);
};

}  // namespace kolvex
