// The editor's two panes, the mana-curve panel and the toast.
#include "platform/clock/Juggler.h"
#include "platform/display/Quad.h"
#include "scenes/Decking.h"
#include "utls/Mozi.h"
#include "utls/Right_number.h"
#include "utls/Slash_number.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

constexpr double up_top = 75;
constexpr double up_card_offset = 27;
constexpr double down_card_offset = 35;
constexpr platform::Color pane_colour = 0x1C2636;
constexpr platform::Color collection_colour = 0x24301F;

double label_scale() { return Toolkit::english() ? 0.6 : 0.5; }

std::shared_ptr<New_Sprite> layer(const std::string& name, double x, double y) {
    auto s = std::make_shared<New_Sprite>();
    s->name = name;
    s->set_position(x, y);
    return s;
}

// A pane's header strip across the stage.
std::shared_ptr<platform::Image> strip(const std::string& key, double height) {
    auto image = Decking::picture(key, 0, 0, 1, false);
    image->set_width(480);
    image->set_height(height);
    return image;
}

// The slots of the 16 cells, under the cells.
void add_grid(New_Sprite& card_layer) {
    // Uses the same 120 by 140 pitch as the cells, inset by 4 and 3: slot 5 is at (134, 144) and
    // cell 5 at (130, 141). Changing one pitch without the other would pull cards off their slots.
    for (int i = 0; i < 16; ++i) {
        auto slot = std::make_shared<platform::Quad>(112, 134, platform::colors::white);
        slot->alpha = 0.06;
        slot->touchable = false;
        slot->set_position(14 + 120 * (i % 4), 4 + 140 * (i / 4));
        card_layer.add_child(slot);
    }
}

}  // namespace

// Builds the fixed parts of the scene and sets the members that the paging actions fill later.
// Children draw in the order they are added, so the lower pane covers the upper one, and the name
// and mana curve lie over both.
void Decking::make_sprite() {
    // The upper pane: the deck.
    up_sprite = layer("up", 0, up_top);
    // The strip's 27 plus four rows of 140, so the background reaches behind all 16 cells even
    // when the border hides some.
    auto up_back = std::make_shared<platform::Quad>(480, up_card_offset + 560, pane_colour);
    up_sprite->add_child(up_back);
    up_sprite->add_child(strip("deck_background", up_card_offset));
    deck_maisu_text = std::make_shared<Slash_number>("asset_manager_1");
    deck_maisu_text->set_position(300, 14);
    deck_maisu_text->set_scale(0.41);
    up_sprite->add_child(deck_maisu_text);
    up_sprite->add_child(picture("w_mai", 345, 14, label_scale()));
    up_page_text = std::make_shared<Slash_number>("asset_manager_1");
    up_page_text->set_position(392, 14);
    up_page_text->set_scale(0.41);
    up_sprite->add_child(up_page_text);
    up_sprite->add_child(picture("w_page", 452, 14, label_scale()));
    up_sprite_card = layer("up_card", 0, up_card_offset);
    add_grid(*up_sprite_card);
    // The cells get a layer of their own above the grid, because each refill removes all children
    // of this layer and would otherwise take the slots with it.
    up_sprite_card_in = layer("up_card_in", 0, 0);
    up_sprite_card->add_child(up_sprite_card_in);
    up_sprite->add_child(up_sprite_card);
    add_child(up_sprite);
    sprite_A.push_back(up_sprite);

    // The lower pane: the collection, drawn over the upper pane's rows past the border.
    down_sprite = layer("down", 0, 105 + 140 * border_position);
    down_sprite->add_child(std::make_shared<platform::Quad>(480, down_card_offset + 580, collection_colour));
    down_sprite->add_child(strip("card_background", down_card_offset));
    auto bar = picture("deck_bar", 0, 0, 1, false);
    bar->set_width(240);
    down_sprite->add_child(bar);
    auto bar_2 = picture("deck_bar", 480, 0, 1, false);
    // The second half is the same picture mirrored, placed at the right edge so that it extends
    // leftwards. It copies the scale that set_width gave the first bar, so that call has to come
    // earlier.
    bar_2->scale_x = -bar->scale_x;
    down_sprite->add_child(bar_2);
    down_sprite->add_child(picture("w_syozi_card", 70, 20, label_scale()));
    card_type_text = std::make_shared<Right_number>(0, "asset_manager_1");
    card_type_text->set_position(250, 20);
    card_type_text->set_scale(0.41);
    down_sprite->add_child(card_type_text);
    right_number_A.push_back(card_type_text);
    down_sprite->add_child(picture("w_syu", 275, 20, label_scale()));
    down_page_text = std::make_shared<Slash_number>("asset_manager_1");
    down_page_text->set_position(392, 20);
    down_page_text->set_scale(0.41);
    down_sprite->add_child(down_page_text);
    down_sprite->add_child(picture("w_page", 452, 20, label_scale()));
    down_sprite_card = layer("down_card", 0, down_card_offset);
    add_grid(*down_sprite_card);
    down_sprite_card_in = layer("down_card_in", 0, 0);
    down_sprite_card->add_child(down_sprite_card_in);
    down_sprite->add_child(down_sprite_card);
    add_child(down_sprite);
    sprite_A.push_back(down_sprite);

    name_image = std::make_shared<Mozi>("");
    name_image->setting(8, 76, 0.6, 0.6);
    name_image->touchable = false;
    add_child(name_image);

    mana_curve = layer("mana_curve", 280, 70);
    // The frame and signs go in the back layer and the bars in the front one, so make_mana_curve
    // can empty the front without rebuilding the rest.
    mana_curve_back = layer("mana_curve_back", 0, 0);
    mana_curve_front = layer("mana_curve_front", 0, 0);
    mana_curve_back->add_child(picture("mana_curve_1", 0, 0, 0.5, false));
    mana_curve_back->add_child(picture("mana_curve_number", 9, 44, 0.4, false));
    mana_curve_back->add_child(picture("mini_minus", 18, 55, 0.35));
    mana_curve_back->add_child(picture("mini_plus", 142, 51, 0.3));
    for (double x : {154.0, 174.0}) mana_curve_back->add_child(picture("soul", x, 44, 0.55, false));
    mana_curve_back->add_child(picture("mini_plus", 159, 49, 0.4));
    mana_curve_back->add_child(picture("mini_minus", 179, 52, 0.5));
    mana_curve->add_child(mana_curve_back);
    mana_curve->add_child(mana_curve_front);
    mana_curve->add_touch_listener([this](platform::TouchEvent& e) { mana_touch(e); });
    add_child(mana_curve);
    sprite_A.push_back(mana_curve);
}

// Redraws the bars from the model's current deck, so it has to be called after a copy has been
// added or removed.
void Decking::make_mana_curve() {
    mana_curve_front->remove_children(true);
    const Mana_bars bars = model.mana_curve();
    for (int bar = 0; bar < 10; ++bar) {
        const int level = bars.level(bar);
        // A bar with no cards, or one whose level comes to 0, gets no picture.
        if (bars.counter[bar] == 0 || level == 0) continue;
        const std::string colour = bar < 8 ? "blue" : bar == 8 ? "green" : "red";
        // Bars 0 to 7 stand 17.5 apart from x 9, so bar 3 is at 61.5. Bars 8 and 9 come out at 154
        // and 174, the same x as the two "soul" pictures.
        const double x = bar < 8 ? 9 + 17.5 * bar : 20 * bar - 6;
        auto image = picture("bar_" + colour + "_" + std::to_string(level), x, 0, 0.5, false);
        image->name = "bar_" + std::to_string(bar);
        image->y = 44 - image->height();  // every bar stands on the same baseline
        mana_curve_front->add_child(image);
    }
}

// Shows a short message picture that slides in from the right and fades out. One toast object is
// made on first use and reused, so a new message replaces the one on screen.
void Decking::commnet(const std::string& text) {
    platform::Juggler& clock = Toolkit::clock();
    if (!toast) {
        toast = std::make_shared<New_Sprite>();
        toast->name = "toast";
        toast->touchable = false;
    }
    // Tweens of an earlier message must go first; otherwise its fade would run on the new one and
    // its completion would take the toast off the stage early.
    clock.remove_by_target(toast.get());
    toast->remove_children(true);
    toast->add_child(picture("comment", -5, -5, 0.9, false));
    auto message = picture(text, 5, 5, 0.5, false);
    toast->add_child(message);
    toast->alpha = 1;
    toast->set_position(500, 660);
    window_sprite->add_child(toast);
    // Starts at x 500, outside the 480-wide stage, and stops according to the message's width: one
    // 200 wide rests at 270.
    clock.tween(toast.get(), 0.5, platform::Transitions::ease_out).animate(toast->x, 500 - message->width() - 30);
    New_Sprite* raw = toast.get();
    // The delay overlaps the slide: in place at 0.5 s, held until 1.5 s, faded out and removed at
    // 2 s. The callback's plain pointer relies on the toast member keeping the object alive.
    clock.tween(toast.get(), 0.5, platform::Transitions::ease_out)
        .delay(1.5)
        .animate(toast->alpha, 0)
        .on_complete([raw] { raw->remove_from_parent(); });
}

}  // namespace kolvex
