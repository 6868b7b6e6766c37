// Everything of the editor that is not a card pane, made once: the header bar, the backdrop, the
// six windows, the deck tiles and, on a first visit, the three tutorial pages.
#include "core/S_d.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Quad.h"
#include "scenes/Decking.h"
#include "utls/Text_input.h"
#include "scenes/Decking_tile.h"
#include "utls/Card.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

// The order is shared with the gx and gy tables of make_window, so a word and its coordinates must
// keep the same index.
const char* const gem_words[5] = {"topaz", "sapphire", "ruby", "emerald", "amethyst"};
// The index is the colour number used by the filter chips and the tutorial chips; chip_tints
// follows the same order.
const char* const colour_words[6] = {"yellow", "blue", "red", "green", "purple", "grey"};
constexpr platform::Color chip_tints[6] = {0xF0B030, 0x5050C0, 0xF05030, 0x30B030, 0xB020B0, 0xA0A0A0};

// Panel size in window coordinates (the tiles are drawn at 0.8).
double inner(int size) { return size * 0.8; }

// Children draw in the order they are added, so calls for one spot run from back to front. The
// returned picture lets the caller name it or register it in image_A.
std::shared_ptr<platform::Image> put(platform::Sprite& into, const std::string& key, double x, double y,
                                     double scale = 0.5) {
    auto image = Decking::picture(key, x, y, scale);
    into.add_child(image);
    return image;
}

// A colour chip of the tutorial: the swatch, the colour's name and the frame.
std::shared_ptr<platform::Sprite> Color_make(int type) {
    auto chip = std::make_shared<platform::Sprite>();
    chip->touchable = false;
    auto swatch = Decking::picture("color_naka", 0, 0, 0.69);
    swatch->color = chip_tints[type];
    chip->add_child(swatch);
    // The two 30s below cancel out, so the name's y is just dy: 15 for colour 3 in English,
    // otherwise 0.
    const double dy = type == 3 && Toolkit::english() ? 15 : 0;
    chip->add_child(Decking::picture(std::string("t_") + colour_words[type], 1, 30 + dy - 30, 0.45));
    chip->add_child(Decking::picture("color_waku", 0, 0, 0.7));
    return chip;
}

}  // namespace

// The listener captures this screen by plain pointer, so a control must not send touches after the
// screen is gone.
void Decking::command(const std::shared_ptr<platform::DisplayObject>& control) {
    control->add_touch_listener([this](platform::TouchEvent& e) { option_touch(e); });
}

// Windows are numbered by the order of the window() calls, which push to window_A: 0 to 5 on each
// visit and 6 to 8 only with the tutorial. A new window put in between shifts the later numbers.
// The windows are only collected here; the header bar is the one part added to window_sprite.
void Decking::make_window() {
    const bool english = Toolkit::english();
    // Each button is registered in button_A and wired to option_touch here, so a control made
    // through this helper needs no further setup.
    auto add_button = [this](platform::Sprite& into, const std::string& name, const std::string& label, double x,
                             double y, const std::string& second = "") {
        auto button = std::make_shared<New_button>(label, "asset_manager_1", second);
        button->name = name;
        button->set_position(x, y);
        button->set_scale(0.7);
        into.add_child(button);
        button_A.push_back(button);
        command(button);
        return button;
    };
    // The pivot is half the drawn size: a 500 by 700 panel measures 400 by 560, so its pivot is
    // (200, 280), and with y 400 its top edge lies at 120. This is why contents of a 500 wide
    // window are centred on x 200 and those of a 550 wide one on 220.
    auto window = [this](const std::string& name, int w, int h, double y = 400) {
        auto win = std::make_shared<New_window>(w, h);
        win->name = name;
        // The centre of the panel, also when its tiles are missing.
        win->pivot_x = inner(w) / 2;
        win->pivot_y = inner(h) / 2;
        win->set_position(245, y);
        window_A.push_back(win);
        return win;
    };

    // The backdrop: it takes every touch outside an open window.
    black_back = picture("white_rect", 0, 67, 1, false);
    // Tinting a white picture gives the plain tint colour, here black.
    black_back->color = platform::colors::black;
    black_back->scale_x = 5;
    black_back->scale_y = 8;
    black_back->touchable = true;
    black_back->add_touch_listener([](platform::TouchEvent&) {});
    image_A.push_back(black_back);

    // The header bar.
    auto bar = std::make_shared<New_Sprite>();
    bar->name = "header";
    // Seven tiles in steps of 68.8 begin at 0 and end with one that starts at 412.8.
    for (int i = 0; i < 7; ++i) bar->add_child(picture("com_bar", 68.8 * i, 0, 0.8, false));
    auto plate = put(*bar, "gem_back", 40, 30, 0.35);
    plate->name = "gem_plate";
    auto now_gem = put(*bar, "w_nasi", 40, 30, 0.35);
    now_gem->name = "now_gem";
    image_A.push_back(now_gem);
    window_sprite->add_child(bar);
    sprite_A.push_back(bar);
    add_button(*bar, "button_gem", "w_gem_sentaku", 123, 30, "w_sentaku");
    add_button(*bar, "button_deck", "w_deck_choose", 223, 30);
    add_button(*bar, "button_save", "w_save", 323, 30, "w_clear");
    add_button(*bar, "button_siborikomi", "w_siborikomi", 423, 30);
    // At this point button_A holds just the header's four buttons, so only they grow to 0.8. Moved
    // below the windows, this loop would enlarge the window buttons as well.
    for (const auto& b : button_A) b->set_scale(0.8);

    // 0: the Jewel list.
    auto gem = window("window_gem", 500, 700);
    put(*gem, "b_gem_sentaku", inner(500) / 2, 40);
    put(*gem, "t_gem_1", inner(500) / 2, 85);
    put(*gem, "t_gem_2", inner(500) / 2, 112);
    const double gx[5] = {200, 118, 333, 67, 282};  // topaz, sapphire, ruby, emerald, amethyst
    const double gy[5] = {195, 445, 290, 290, 445};
    for (int j = 0; j < 5; ++j) {
        // The picture itself is the control, named for example gem_detail_ruby; the word 62 below
        // it is plain decoration.
        auto pic = put(*gem, gem_words[j], gx[j], gy[j], 0.7);
        pic->name = std::string("gem_detail_") + gem_words[j];
        pic->touchable = true;
        image_A.push_back(pic);
        command(pic);
        put(*gem, std::string("w_") + gem_words[j], gx[j], gy[j] + 62, 0.45);
    }

    // 1: the Jewel detail.
    auto detail = window("window_gem_detail", 500, 700);
    put(*detail, "b_gem_syousai", 200, 40);
    for (const auto& [key, x, y, scale] : std::vector<std::tuple<std::string, double, double, double>>{
             {"gem_top_gem", 110, 140, 0.8}, {"gem_top_name", 270, 140, 0.5}, {"gem_power_0_0", 200, 270, 0.45},
             {"gem_power_0_1", 200, 300, 0.45}, {"gem_power_1_0", 200, 390, 0.45}, {"gem_power_1_1", 200, 420, 0.45}}) {
        // These six pictures start with the placeholder w_nasi. fill_gem_detail later finds them
        // by these names and gives them the textures of the chosen Jewel.
        auto line = put(*detail, "w_nasi", x, y, scale);
        line->name = key;
        image_A.push_back(line);
    }
    put(*detail, "w_gempower_1", 200, 235, 0.5);
    put(*detail, "w_gempower_2", 200, 355, 0.5);
    add_button(*detail, "button_gem_ok", "w_this_ok", 110, 505);
    add_button(*detail, "button_gem_other", "w_other", 290, 505);

    // 2: the deck list with its tiles on two pages.
    auto list = window("window_deck_choose", 550, 750);
    put(*list, "b_deck_choose", 220, 35);
    // deck_3 and deck_4 share one spot and start at alpha 0, so at first the list shows the
    // captions deck_1 and deck_2.
    for (const auto& [name, key, y, alpha] : std::vector<std::tuple<std::string, std::string, double, double>>{
             {"deck_1", "t_deck_1", 68, 1}, {"deck_2", "t_deck_2", 92, 1}, {"deck_3", "t_copy_moto", 80, 0},
             {"deck_4", "t_copy_saki", 80, 0}}) {
        auto line = put(*list, key, 220, y, 0.45);
        line->name = name;
        line->alpha = alpha;
        image_A.push_back(line);
    }
    auto frame = std::make_shared<platform::Quad>(392, 360, 0x1B2433);
    frame->set_position(19, 130);
    frame->touchable = false;
    list->add_child(frame);
    deck_scroll = std::make_shared<New_Sprite>();
    deck_scroll->name = "deck_scroll";
    deck_scroll->set_position(29, 136);
    list->add_child(deck_scroll);
    for (int s = 0; s < 16; ++s) {
        auto tile = std::make_shared<Deck_tile>(model);
        tile->name = "deck_button_" + std::to_string(s);
        // A page has two columns and four rows, and the second page lies 400 to the right. Tile 11
        // is on page 1 with k 3, so it stands at x 276 + 400 = 676 and y 46 + 85 = 131.
        const int page = s / 8;
        const int k = s % 8;
        tile->set_position((k % 2 == 0 ? 94 : 276) + 400 * page, 46 + 85 * (k / 2));
        deck_scroll->add_child(tile);
        deck_button_A.push_back(tile);
        command(tile);
    }
    // The list opens on the page of the current deck: for deck 9 the page is 1 and the scroll
    // layer starts at x 29 - 400 = -371.
    deck_page = model.now_deck >= 8 ? 1 : 0;
    deck_scroll->x = 29 - 400 * deck_page;
    // The arrow that would lead past the first or last page starts at alpha 0 and untouchable:
    // deck_down on page 0, deck_up on page 1.
    auto down = add_button(*list, "deck_down", "w_mae", 70, 112);
    auto upb = add_button(*list, "deck_up", "w_tugi", 360, 112);
    down->set_scale(0.5);
    upb->set_scale(0.5);
    (deck_page == 0 ? down : upb)->alpha = 0;
    (deck_page == 0 ? down : upb)->touchable = false;
    add_button(*list, "button_copy", "w_copy", 220, 545);
    // Only tiles whose x within the frame is from 0 to below 372 are shown. On page 0 that keeps
    // 94 and 276 and hides 494 and 676; on page 1 the first page's tiles fall below 0.
    for (const auto& tile : deck_button_A) tile->visible = (tile->x + deck_scroll->x - 29) >= 0 && tile->x + deck_scroll->x - 29 < 372;

    // 3: the deck name.
    auto name_window = window("window_deck_name", 500, 400);
    put(*name_window, "t_deck_name", 200, 40);
    put(*name_window, "t_deck_3", 200, 85, 0.45);
    // The name input: at most 10 characters of any kind, typed once a touch gives it the focus.
    text_input = std::make_shared<Text_input>(10, "", 18, "asset_manager_1", "name_back");
    text_input->name = "text_input";
    text_input->set_scale(0.8);
    // The field is placed by its corner, so half its scaled size is taken off the centre (200,
    // 155): 260 by 46 at 0.8 puts the corner at (96, 136.6).
    text_input->set_position(200 - 260 * 0.8 / 2, 155 - 46 * 0.8 / 2);
    name_window->add_child(text_input);
    add_button(*name_window, "button_name_ok", "w_kettei", 110, 260);
    add_button(*name_window, "button_name_cancel", "w_cancel", 290, 260);

    // 4: the filter.
    auto filter = window("window_siborikomi", 550, 550);
    put(*filter, "b_siborikomi", 220, 35);
    put(*filter, "t_check", 220, 72, 0.45);
    put(*filter, "t_check_3", 60, 110, 0.45);
    for (int i = 0; i < 6; ++i) {
        put(*filter, std::string("limit_") + colour_words[i], 57 + 65 * i, 150, 0.8);
        // The shade lies over its chip and starts at alpha 0, which means the colour is selected.
        // check_touch builds the same name from the chip's number, so the two must agree.
        auto shade = put(*filter, "limit_color_" + std::to_string(i), 57 + 65 * i, 150, 0.8);
        shade->name = "limit_color_" + std::to_string(i);
        shade->alpha = 0;
        image_A.push_back(shade);
    }
    put(*filter, "t_check_2", 60, 200, 0.45);
    for (int i = 0; i < 8; ++i) {
        const double x = 55 + 46 * i;
        put(*filter, "limit_mana", x, 240, 0.65);
        // The digits run from 1 to 8. The first chip also gets a minus and the last a plus, so
        // these two stand for 1 or less and 8 or more.
        put(*filter, "number_white_" + std::to_string(i == 0 ? 1 : i == 7 ? 8 : i + 1), x, 240, 0.5);
        if (i == 0) put(*filter, "mini_minus", x + 12, 250, 0.4);
        if (i == 7) put(*filter, "mini_plus", x + 12, 250, 0.4);
        auto shade = put(*filter, "limit_mana_" + std::to_string(i), x, 240, 0.65);
        shade->name = "limit_mana_" + std::to_string(i);
        shade->alpha = 0;
        image_A.push_back(shade);
    }
    // One nearly invisible sheet from (25, 120) to (400, 260) lies over both chip rows and takes
    // their touches, so a single stroke can paint several chips. It is added after the chips to be
    // on top of them.
    auto area = std::make_shared<platform::Quad>(375, 140, platform::colors::white);
    area->name = "check_area";
    area->alpha = 0.01;
    area->set_position(25, 120);
    area->add_touch_listener([this](platform::TouchEvent& e) { check_touch(e); });
    filter->add_child(area);
    auto check = put(*filter, "check_on", 70, 315, 0.6);
    check->name = "show_all";
    check->touchable = true;
    image_A.push_back(check);
    command(check);
    put(*filter, "t_check_1", 240, 315, 0.45);
    add_button(*filter, "button_siborikomi_ok", "w_kettei", 110, 385);
    add_button(*filter, "button_siborikomB_default", "w_default", 310, 385);

    // 5: the reset confirmation.
    auto confirm = window("window_confirm", 400, 300, 360);
    put(*confirm, "t_confirm", 160, 35);
    put(*confirm, "t_deck_clear", 160, 90, 0.45);
    // The second line of the question is used only outside English.
    if (!english) put(*confirm, "t_yorosi", 160, 120, 0.45);
    add_button(*confirm, "button_confirm_ok", "w_ok", 85, 190);
    add_button(*confirm, "button_confirm_cancel", "w_cancel", 235, 190);

    // A later visit stops here with six windows, so indices 6 to 8 of window_A exist only when
    // first_come is 0.
    if (first_come != 0) return;
    // 6-8: the tutorial pages.
    auto page_1 = window("tutorial", 550, 800, 360);
    put(*page_1, "b_deck_make", 220, 35);
    for (int k = 0; k < 4; ++k) put(*page_1, "t_deck_tutorial_" + std::to_string(k), 220, 80 + 28 * k, 0.42);
    // These are colour numbers: yellow, green and grey in the row marked maru, and yellow, green
    // and purple in the row marked batu.
    const int rows[2][3] = {{0, 3, 5}, {0, 3, 4}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            auto chip = Color_make(rows[r][c]);
            chip->set_position(70 + 72 * c, 235 + 72 * r);
            page_1->add_child(chip);
        }
        put(*page_1, "w_arrow", 285, 235 + 72 * r, 0.5);
        put(*page_1, r == 0 ? "maru" : "batu", 350, 235 + 72 * r, 0.6);
    }
    put(*page_1, "t_deck_tutorial_4", 220, 390, 0.42);
    put(*page_1, "t_deck_tutorial_5", 220, 416, 0.42);
    const int examples[2] = {108, 119};
    for (int k = 0; k < 2; ++k) {
        const double x0 = 20 + 210 * k;
        // A card table too short for an example leaves out the card but keeps its arrow, Jewel and
        // text: with 110 cards the first example shows its card and the second does not.
        if (examples[k] < static_cast<int>(S_d::card_data().size())) {
            auto card = std::make_shared<Card>(examples[k], 0);
            card->set_scale(0.35);
            card->set_position(x0 + 35, 500);
            card->touchable = false;
            page_1->add_child(card);
        }
        put(*page_1, "yazirusi", x0 + 95, 500, 0.5);
        put(*page_1, k == 0 ? "topaz" : "sapphire", x0 + 155, 500, 0.4);
        put(*page_1, k == 0 ? "t_yellow_card" : "t_blue_card", x0 + 90, 560, 0.4);
        put(*page_1, "t_need", x0 + 155, 545, 0.4);
    }
    add_button(*page_1, "setumei_1", "w_next", 220, 612);

    auto page_2 = window("gamen_tutorial", 600, 800, 360);
    put(*page_2, "b_deck_watch", 240, 35);
    put(*page_2, "how_to_deck", 110, 230, 0.6);
    double y = 80;
    for (int k = 6; k <= 14; ++k) {
        if (k == 9 && english) continue;
        put(*page_2, "t_deck_tutorial_" + std::to_string(k), 340, y, 0.38);
        y += 34;
    }
    for (int k = 15; k <= 17; ++k) put(*page_2, "t_deck_tutorial_" + std::to_string(k), 240, 470 + 30 * (k - 15), 0.42);
    add_button(*page_2, "setumei_2", "w_next", 240, 605);

    auto page_3 = window("gamen_tutorial_1", 600, 800, 360);
    put(*page_3, "b_deck_watch", 240, 35);
    put(*page_3, "t_mana_curve_1", 240, 80, 0.42);
    // The sample curve is drawn from the panel's own pictures (a curve of a typical deck).
    auto sample = std::make_shared<platform::Sprite>();
    sample->touchable = false;
    sample->add_child(picture("mana_curve_1", 0, 0, 1, false));
    // The first eight levels are the blue bars; the last two are the green and the red one, which
    // stand further apart at x 308 and 348.
    const int levels[10] = {2, 5, 6, 4, 3, 2, 1, 1, 5, 2};
    for (int bar = 0; bar < 10; ++bar) {
        const std::string colour = bar < 8 ? "blue" : bar == 8 ? "green" : "red";
        auto image = picture("bar_" + colour + "_" + std::to_string(levels[bar]), bar < 8 ? 18 + 35 * bar : 40 * bar - 12, 0,
                             1, false);
        // Bars stand on a common base line at 88, so y depends on the loaded picture's height: a
        // bar 50 high starts at 38.
        image->y = 88 - image->height();
        sample->add_child(image);
    }
    sample->set_position(50, 120);
    page_3->add_child(sample);
    for (int k = 2; k <= 7; ++k) put(*page_3, "t_mana_curve_" + std::to_string(k), 240, 260 + 32 * (k - 2), 0.42);
    put(*page_3, "t_mana_curve_8", 240, 470, 0.42);
    add_button(*page_3, "setumei_3", "w_ryokai", 240, 605);
}

// Refills the placeholders of window 1 for one Jewel, so make_window must have run first. Without
// a picture store the window keeps what it showed before.
void Decking::fill_gem_detail(int gem) {
    platform::AssetStore* store = Toolkit::store("asset_manager_1");
    if (!store) return;
    const std::string word = gem_key(gem);
    auto set = [&](const std::string& image, const std::string& key) {
        auto pic = s_image(image);
        if (!pic) return;
        // A missing texture hides its line, so no picture of the Jewel shown before stays in view.
        pic->visible = store->has_texture(key);
        pic->set_texture(store->texture(key));
        // The new texture may differ in size from the old one, so the centre is set again after
        // the swap.
        pic->set_center();
    };
    set("gem_top_gem", word);
    set("gem_top_name", "t_" + word);
    auto power = [gem](int level, int line) {
        return "t_gempower_" + std::to_string(gem) + "_" + std::to_string(level) + "_" + std::to_string(line);
    };
    set("gem_power_0_0", power(0, 0));
    set("gem_power_0_1", gem == 1 ? power(1, 1) : power(0, 1));
    set("gem_power_1_0", power(1, 0));
    set("gem_power_1_1", power(1, 1));
}

}  // namespace kolvex
