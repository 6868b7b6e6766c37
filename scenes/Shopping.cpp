// Shopping: building the screen, the header, the grey rules, the confirmation window, the filter
// window and the switch between the pack window and the single-card view.
#include "scenes/Shopping.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>

#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/clock/Transitions.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Quad.h"
#include "platform/services/Services.h"
#include "platform/utf8.h"
#include "utls/SoundManagerS.h"
#include "utls/card_rules.h"
#include "scenes/Buy_button.h"
#include "scenes/Shop_picture.h"
#include "scenes/Shop_card_each.h"
#include "scenes/Shop_purchase.h"
#include "utls/Card.h"
#include "utls/Mozi.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Pixels.h"
#include "utls/Right_number.h"
#include "utls/Slash_number.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

using shop::picture;
constexpr const char* ease_out = platform::Transitions::ease_out;

// Asks S_d again on every call, so callers get the balance as it stands after a purchase.
int saved(const char* key) { return NumberText::value_to_int(S_d::load_data(key)); }

// The filter cells on the stage while the window stands at (245, 324).
bool in_colour_cell(int i, int x, int y) { return 57 + 65 * i < x && x < 107 + 65 * i && 252 < y && y < 302; }
// Boxes are 40 wide and 46 apart, which leaves a gap of 6 where a touch hits nothing. They must
// stay centred on the pictures that build_filter places.
bool in_cost_cell(int i, int x, int y) { return 60 + 46 * i < x && x < 100 + 46 * i && 340 < y && y < 380; }

}  // namespace

// Builds every window once and keeps it in the screen's lists; most stay off the stage until an
// opening method adds them. The order matters: later steps look up by name what earlier ones
// registered, and children added later are drawn on top.
Shopping::Shopping() {
    name = "Shopping";
    // A source that is already set is kept. The engine sits behind a shared pointer so that copies
    // of the function go on drawing from one sequence instead of repeating each other.
    if (!platform_random) {
        auto engine = std::make_shared<std::mt19937>(std::random_device{}());
        platform_random = [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
    }
    platform::AssetStore* menu = Toolkit::store("asset_manager_1");

    // 1. The background: 5 x 5 tiles in one batch.
    auto ground = std::make_shared<platform::MeshBatch>();
    ground->name = "background";
    ground->touchable = false;
    // Tiles step 99 across, and each row starts 5 further left than the one above, so neighbours
    // are set slightly closer than 100 by 180. Tile 6, for example, lands at (94, 177). Without
    // the store the batch stays empty.
    if (menu)
        for (int k = 0; k < 25; ++k)
            ground->add_texture(menu->texture("shop_background"), 100 * (k % 5) - k, 180 * (k / 5) - 2 - k / 5);
    add_child(ground);
    mesh_A.push_back(ground);

    // Holds whichever view is showing. It is added before the header so that the header stays
    // above it, and view_end empties and refills it.
    auto back = std::make_shared<New_Sprite>();
    back->name = "back";
    add_child(back);
    sprite_A.push_back(back);
    build_header();

    // Only registered here. open_confirm and open_filter add it just before their window, which
    // puts it above the screen and below that window.
    auto dim = std::make_shared<platform::Quad>(490, 700, platform::colors::black);
    dim->name = "black_back";
    dim->x = -4;
    dim->y = 38;
    quad_A.push_back(dim);

    build_pack_window();
    build_video_window();

    auto corner = std::make_shared<New_window>(200, 150);
    corner->name = "go_get_apple";
    corner->set_position(425, 660);
    window_A.push_back(corner);
    // The position is a placeholder: the button is registered and given its listener first, then
    // moved from the stage into the corner window.
    add_buy_button(4, "get_apple", 0, 0);
    auto video_button = s_buy_button("get_apple");
    video_button->remove_from_parent();
    // The corner window runs past the stage's right edge: the button sits in its visible part.
    video_button->set_position(corner->pivot_x - 15, corner->pivot_y);
    video_button->set_scale(0.38);
    corner->add_child(video_button);
    platform::Services* services = platform::Services::current();
    // The video is offered only when the saved flag is exactly true, the services exist and an ad
    // is ready; otherwise the button is greyed.
    const bool offered = S_d::load_data("reward_check") == Value(true) && services && services->ads().ready();
    video_button->black(!offered);

    auto confirm = std::make_shared<New_window>(500, 350);
    confirm->name = "confirm";
    confirm->set_position(245, 360);
    window_A.push_back(confirm);
    // The confirmation's buttons are made once and left without a parent. make_confirm and
    // make_new_confirm put in the ones their layout needs, and each layout has its own cancel
    // button.
    for (const auto& [label, second, button_name] :
         {std::tuple{"w_ok", "", "confirm_ok"}, std::tuple{"w_cancel", "", "confirm_cancel"},
          std::tuple{"w_with_gold", "w_buy", "confirm_gold"}, std::tuple{"w_with_crystal", "w_buy", "confirm_crystal"},
          std::tuple{"w_cancel", "", "confirm_cancel_1"}}) {
        auto b = std::make_shared<New_button>(label, "asset_manager_1", second);
        add_button(b, button_name, 0, 0);
        b->remove_from_parent();
        b->set_scale(0.75);
    }
    make_confirm();

    build_single_view();
    build_filter();
    auto ok = std::make_shared<New_button>("w_ryokai");
    add_button(ok, "card_ryokai", 240, 620);
    ok->remove_from_parent();
    ok->set_scale(0.75);

    // The pack goes in before the corner window so that the corner stays on top; view_end keeps
    // the same order.
    back->add_child(s_window("pack"));
    back->add_child(corner);
    make_card_list();
    // Must follow build_pack_window, whose evaluate_pack_buttons call sets the buttons by balance
    // alone; this check then overrides it when the pool is complete.
    all_card_check();
    if (services) services->analytics().screen_view("Shopping");
}

// Anything that shares this flag can tell that the screen has gone before touching it. A server
// purchase, for one, can finish after the shop is closed.
Shopping::~Shopping() {
    *alive_ = false;
}

void Shopping::build_header() {
    platform::AssetStore* menu = Toolkit::store("asset_manager_1");
    auto header = std::make_shared<New_Sprite>();
    header->name = "header";
    auto bars = std::make_shared<platform::MeshBatch>();
    if (menu)
        for (int k = 0; k < 7; ++k) bars->add_texture(menu->texture("com_bar"), 68.8 * k, -14, 0.8);
    bars->touchable = false;
    header->add_child(bars);
    header->mesh_A.push_back(bars);
    picture(*header, "money_back", 300, 22, 0.8);
    picture(*header, "apple_back", 418, 22, 0.8);
    picture(*header, "icon_player", 18, 22, 0.55);
    picture(*header, "icon_money", 252, 22, 0.55);
    picture(*header, "icon_apple", 370, 22, 0.55);
    // A missing or non-text name becomes empty, so the line then shows just the rate in brackets,
    // such as "[1500]".
    const Value player = S_d::load_data("player_name");
    auto line = std::make_shared<Mozi>((player.is_string() ? player.get<std::string>() : std::string()) + "[" +
                                       std::to_string(saved("rate")) + "]");
    line->setting(40, 12, 0.5, 0.5);
    line->touchable = false;
    header->add_child(line);
    // Both numbers are kept as members so that show_amounts can change them without rebuilding the
    // header.
    number_money = std::make_shared<Right_number>(saved("money"), "asset_manager_2");
    number_money->set_position(358, 22);
    number_money->set_scale(0.4);
    number_apple = std::make_shared<Right_number>(saved("apple"), "asset_manager_2");
    number_apple->set_position(470, 22);
    number_apple->set_scale(0.4);
    header->add_child(number_money);
    header->add_child(number_apple);
    header->touchable = false;
    add_child(header);
    sprite_A.push_back(header);
}

// Shows the saved balances, so call it after the save. It needs the numbers that build_header
// creates.
void Shopping::show_amounts() {
    number_money->set_number(saved("money"));
    number_apple->set_number(saved("apple"));
}

void Shopping::build_pack_window() {
    auto pack = std::make_shared<New_window>(550, 650);
    pack->name = "pack";
    pack->set_position(245, 330);
    window_A.push_back(pack);
    picture(*pack, "b_buy_pack", 110, 40, 0.38);
    auto note = picture(*pack, "t_buy_pack_1", pack->pivot_x, 258, 0.4);
    // The name lets all_card_check find this note and swap it for another once every pool card is
    // owned twice.
    note->name = "dont_have_card";
    image_A.push_back(note);
    auto crystal_note = picture(*pack, "t_buy_pack_2", pack->pivot_x - 12, 284, 0.4);
    // Pictures are placed by their centre, so half the note's width plus 12 sets the icon just
    // past its right end. The note itself sits 12 to the left to make room.
    picture(*pack, "icon_apple", pack->pivot_x - 12 + crystal_note->width() / 2 + 12, 284, 0.35);
    for (int k = 0; k < 5; ++k) {
        const double x = pack->pivot_x + 52 * (k - 2);
        // The five packs form a fan: the middle one is highest at y 160 and upright, the outer
        // ones sit at y 176 and are turned by 0.24 radians to either side.
        const double y = 160 + 8 * std::abs(k - 2);
        auto frame = picture(*pack, "waku", x, y, 0.55);
        frame->rotation = 0.12 * (k - 2);
        auto art = picture(*pack, "pack_" + std::to_string(k + 1), x, y, 0.55);
        art->rotation = frame->rotation;
    }
    add_buy_button(0, "pack_with_gold", 120, 380);
    add_buy_button(1, "pack_with_apple", 320, 380);
    add_buy_button(3, "go_single", 335, 45);
    for (const char* n : {"pack_with_gold", "pack_with_apple", "go_single"}) {
        auto b = s_buy_button(n);
        b->remove_from_parent();
        pack->add_child(b);
    }
    s_buy_button("go_single")->set_scale(0.5);
    // Comes after the buttons are registered, because evaluate_pack_buttons uses the looked-up
    // pointers without a null check.
    evaluate_pack_buttons(true, true);
}

void Shopping::build_video_window() {
    auto video = std::make_shared<New_window>(500, 350);
    video->name = "video";
    video->set_position(245, 330);
    window_A.push_back(video);
    picture(*video, "t_video", video->pivot_x, 50, 0.5);
    // All messages share one place and start hidden, so only the one that fits the outcome should
    // be made visible. Each is registered under its second name, not its picture key.
    for (const auto& [key, image] : {std::pair{"t_got_reward", "video_5_0"}, std::pair{"t_got_reward_1", "video_5_1"},
                                     std::pair{"t_got_reward_2", "video_5_2"}, std::pair{"t_abort", "video_5_3"}}) {
        auto text = picture(*video, key, video->pivot_x, 130, 0.45);
        text->name = image;
        text->visible = false;
        image_A.push_back(text);
    }
    auto icon = picture(*video, "icon_apple", video->pivot_x, 180, 0.8);
    icon->name = "video_7";
    icon->visible = false;
    image_A.push_back(icon);
    connecting = std::make_shared<Pixels>(false, "now connecting");
    connecting->set_position(video->pivot_x, 150);
    connecting->visible = false;
    video->add_child(connecting);
    auto ok = std::make_shared<New_button>("w_ryokai");
    add_button(ok, "video_ryokai", video->pivot_x, 235);
    ok->remove_from_parent();
    ok->visible = false;
    video->add_child(ok);
}

// Registers the button in button_A, which keeps it alive and findable by name even while it has no
// parent. Callers rely on this when they detach it and later add it to a window.
void Shopping::add_button(const std::shared_ptr<New_button>& button, const std::string& button_name, double x, double y) {
    button->name = button_name;
    button->set_position(x, y);
    button->add_touch_listener([this](platform::TouchEvent& e) { touch_event(e); });
    add_child(button);
    button_A.push_back(button);
}

// Kind 5 is listed in sprite_A instead of buy_button_A, which is why s_buy_button searches both
// lists.
void Shopping::add_buy_button(int kind, const std::string& button_name, double x, double y) {
    auto button = std::make_shared<Buy_button>(kind);
    button->name = button_name;
    button->set_position(x, y);
    button->add_touch_listener([this](platform::TouchEvent& e) { touch_event(e); });
    add_child(button);
    if (kind == 5)
        sprite_A.push_back(button);  // among the plain buttons, as the way back
    else
        buy_button_A.push_back(button);
}

// Gives the first match, or null for an unknown name or a sprite that is no Buy_button. Callers in
// this file use the result directly, so names must match those given to add_buy_button.
std::shared_ptr<Buy_button> Shopping::s_buy_button(const std::string& button_name) const {
    for (const auto& b : buy_button_A)
        if (b->name == button_name) return b;
    for (const auto& s : sprite_A)
        if (s->name == button_name) return std::dynamic_pointer_cast<Buy_button>(s);
    return nullptr;
}

// Each flag selects a button to update. A balance equal to the price is enough: with exactly 100
// gold the gold button stays lit, with 99 it is greyed.
void Shopping::evaluate_pack_buttons(bool gold, bool crystals) {
    if (gold) s_buy_button("pack_with_gold")->black(saved("money") < shop_rules::kPackGold);
    if (crystals) s_buy_button("pack_with_apple")->black(saved("apple") < shop_rules::kPackCrystals);
}

// Does nothing while a pool card is owned less than twice. Run it after evaluate_pack_buttons,
// which would light the buttons again if the balance allows.
void Shopping::all_card_check() {
    const std::vector<int> counts = shop_rules::counts_from(S_d::load_data("card"), S_d::card_data().size());
    if (!shop_rules::all_pool_owned_twice(S_d::card_data(), counts)) return;
    auto pack = s_window("pack");
    // The parent check makes the swap happen once: after the note has left the window, later calls
    // only grey the buttons.
    if (auto note = s_image("dont_have_card"); note && note->parent()) {
        note->remove_from_parent();
        if (!s_image("have_card_1")) {
            auto done = picture(*pack, "t_all_card_1", note->x, note->y, note->scale_x);
            done->name = "have_card_1";
            image_A.push_back(done);
        }
    }
    s_buy_button("pack_with_gold")->black(true);
    s_buy_button("pack_with_apple")->black(true);
}

// ---- confirmation -----------------------------------------------------------------------------

void Shopping::make_confirm() {
    // Rebuilds the window for a pack. The picture follows confirm_number, so 0 shows
    // "t_buy_pack_4" and 1 shows "t_buy_pack_5"; set the number before calling.
    auto confirm = s_window("confirm");
    confirm->reset();
    const double cx = confirm->pivot_x;
    picture(*confirm, "b_confirm", cx, 32, 0.45);
    picture(*confirm, "t_buy_pack_" + std::to_string(4 + confirm_number), cx, 110, 0.45);
    if (!Toolkit::english()) picture(*confirm, "t_pack_confirm", cx, 140, 0.45);
    auto ok = s_button("confirm_ok");
    ok->set_position(cx - 90, 215);
    confirm->add_child(ok);
    auto cancel = s_button("confirm_cancel");
    cancel->set_position(cx + 90, 215);
    confirm->add_child(cancel);
}

void Shopping::make_new_confirm() {
    auto confirm = s_window("confirm");
    confirm->reset();
    const double cx = confirm->pivot_x;
    picture(*confirm, "b_confirm", cx, 32, 0.45);
    const Value& table = S_d::card_data();
    // A negative number becomes card 0, and an id past the table gives an empty row instead of
    // reading out of range.
    const std::size_t id = static_cast<std::size_t>(std::max(0, confirm_number));
    const Value row = id < table.size() ? table[id] : Value();
    // Counts characters, not bytes, since a character can take several bytes in UTF-8.
    const double n = static_cast<double>(platform::utf8::length(card_rules::cell_text(row, shop_rules::kNameColumn)));
    if (Toolkit::english()) {
        picture(*confirm, "card_name_" + std::to_string(id), 197, 110, 0.7, "asset_manager_2");
        picture(*confirm, "t_confirm_buy", 197, 140, 0.47);
    } else {
        // The name and its question share one line, centred together from their drawn widths (the
        // character count n gives the same places only for names of average glyph width).
        auto name_picture = picture(*confirm, "card_name_" + std::to_string(id), 159 - 2 * n, 115, 0.52, "asset_manager_2");
        auto question = picture(*confirm, "t_confirm_buy", 210 + 6 * n, 115, 0.47);
        // With widths 120 and 200 the total is 324: the name is centred at cx - 102 and the
        // question at cx + 62, leaving a gap of 4 between them. When both widths are 0 the first
        // positions stay.
        const double total = name_picture->width() + 4 + question->width();
        if (total > 4) {
            name_picture->x = cx - total / 2 + name_picture->width() / 2;
            question->x = cx + total / 2 - question->width() / 2;
        }
        picture(*confirm, "t_yorosi", cx, 148, 0.47);
    }
    // Card 297's price is held back while an earlier request for it still runs.
    const bool server = static_cast<int>(id) == shop_rules::kServerCard;
    const int money = server ? shop_purchase::spendable_money() : saved("money");
    const int apple = server ? shop_purchase::spendable_apple() : saved("apple");
    // Each payment button appears only if the balance covers its price, an equal balance included.
    // The places are fixed, so a missing button leaves its gap, and with neither affordable only
    // cancel remains.
    if (shop_rules::gold_price(row) <= money) {
        auto b = s_button("confirm_gold");
        b->set_position(cx - 130, 220);
        confirm->add_child(b);
    }
    if (shop_rules::crystal_price(row) <= apple) {
        auto b = s_button("confirm_crystal");
        b->set_position(cx, 220);
        confirm->add_child(b);
    }
    auto cancel = s_button("confirm_cancel_1");
    cancel->set_position(cx + 130, 220);
    confirm->add_child(cancel);
}

void Shopping::open_confirm(int type, int number) {
    platform::Juggler& clock = Toolkit::clock();
    auto dim = s_quad("black_back");
    dim->alpha = 0;
    add_child(dim);
    clock.tween(dim.get(), 0.2).animate(dim->alpha, 0.5);
    auto confirm = s_window("confirm");
    confirm->alpha = 0;
    confirm->set_scale(0.5);
    add_child(confirm);
    // Stored before the layout is built, because both builders read confirm_number.
    confirm_type = type;
    confirm_number = number;
    if (type == 0)
        make_confirm();
    else
        make_new_confirm();
    clock.tween(confirm.get(), 0.2, ease_out)
        .delay(0.2)
        .animate(confirm->scale_x, 1)
        .animate(confirm->scale_y, 1)
        .animate(confirm->alpha, 1)
        .on_complete([] { S_d::exe(false); });
}

// Runs the opening backwards: the window shrinks first, then the dim fades.
void Shopping::close_confirm() {
    platform::Juggler& clock = Toolkit::clock();
    auto confirm = s_window("confirm");
    auto dim = s_quad("black_back");
    clock.tween(confirm.get(), 0.2, ease_out).animate(confirm->scale_x, 0.5).animate(confirm->scale_y, 0.5).animate(confirm->alpha, 0);
    // The dim's tween ends last, at 0.4 seconds, so it does the clean-up for both. Capturing the
    // two pointers keeps the objects alive until then.
    clock.tween(dim.get(), 0.2).delay(0.2).animate(dim->alpha, 0).on_complete([confirm, dim] {
        confirm->remove_from_parent();
        dim->remove_from_parent();
        S_d::exe(false);
    });
}

// ---- filter -----------------------------------------------------------------------------------

void Shopping::build_filter() {
    // Each cell is a bright picture with a dark copy on top at alpha 0. Excluding a colour or cost
    // only raises the alpha of its dark copy, which paint_filter_cell finds by name.
    auto filter = std::make_shared<New_window>(550, 500);
    filter->name = "siborikomi";
    filter->set_position(245, 324);
    window_A.push_back(filter);
    // Window coordinates of a stage point while the window stands at (245, 324).
    const double ox = 245 - filter->pivot_x, oy = 324 - filter->pivot_y;
    picture(*filter, "b_siborikomi", filter->pivot_x, 32, 0.45);
    picture(*filter, "t_check", filter->pivot_x, 75, 0.42);
    picture(*filter, "t_check_3", 60 - ox + 30, 240 - oy, 0.4);
    picture(*filter, "t_check_2", 60 - ox + 30, 330 - oy, 0.4);
    static constexpr const char* colours[6] = {"yellow", "blue", "red", "green", "purple", "grey"};
    for (int i = 0; i < 6; ++i) {
        // The centre of the box tested by in_colour_cell: cell 1 is drawn at stage x 147 and hit
        // between 122 and 172. Change both together.
        const double x = 82 + 65 * i - ox, y = 277 - oy;
        picture(*filter, std::string("limit_") + colours[i], x, y, 0.8);
        auto dark = picture(*filter, "limit_color_" + std::to_string(i), x, y, 0.8);
        dark->alpha = 0;
        image_A.push_back(dark);
    }
    for (int i = 0; i < 8; ++i) {
        // Cell i shows the number i + 1 and stands for flag 6 + i. Its centre matches
        // in_cost_cell: cell 1 is drawn at stage x 126 and hit between 106 and 146.
        const double x = 80 + 46 * i - ox, y = 360 - oy;
        picture(*filter, "limit_mana", x, y, 0.62);
        picture(*filter, "number_white_" + std::to_string(i + 1), x, y, 0.45, "asset_manager_2");
        // The first and last cells stand for ranges, cost 1 or less and cost 8 or more, hence the
        // minus and plus signs.
        if (i == 0) picture(*filter, "mini_minus", x + 12, y + 12, 0.6);
        if (i == 7) picture(*filter, "mini_plus", x + 12, y + 12, 0.6);
        auto dark = picture(*filter, "limit_mana_" + std::to_string(i), x, y, 0.62);
        dark->alpha = 0;
        image_A.push_back(dark);
    }
    // A single, almost invisible pad takes the touches for the cells, so one drag can pass from
    // cell to cell.
    auto pad = std::make_shared<platform::Quad>(375, 140, platform::colors::white);
    pad->name = "check_pad";
    pad->alpha = 0.01;
    pad->x = 50 - ox;
    pad->y = 245 - oy;
    pad->add_touch_listener([this](platform::TouchEvent& e) { check_touch(e); });
    filter->add_child(pad);
    quad_A.push_back(pad);
    auto ok = std::make_shared<New_button>("w_kettei");
    add_button(ok, "siborikomi_ok", filter->pivot_x - 90, 340);
    ok->remove_from_parent();
    ok->set_scale(0.75);
    filter->add_child(ok);
    auto reset = std::make_shared<New_button>("w_default");
    add_button(reset, "siborikomi_default", filter->pivot_x + 90, 340);
    reset->remove_from_parent();
    reset->set_scale(0.75);
    filter->add_child(reset);
}

void Shopping::paint_filter_cell(std::size_t flag, bool show_dark, double alpha) {
    // Flags 0 to 5 are colours and 6 to 13 costs: flag 9 gives "limit_mana_3", the cell for cost
    // 4.
    const std::string dark = flag < 6 ? "limit_color_" + std::to_string(flag) : "limit_mana_" + std::to_string(flag - 6);
    if (auto image = s_image(dark)) image->alpha = show_dark ? alpha : 0;
}

void Shopping::open_filter() {
    platform::Juggler& clock = Toolkit::clock();
    // Editing works on a copy; limit_A, the filter in force, changes only in filter_ok.
    selecting_check = limit_A;
    for (std::size_t i = 0; i < selecting_check.size(); ++i) paint_filter_cell(i, !selecting_check[i], 1);
    auto dim = s_quad("black_back");
    dim->alpha = 0;
    add_child(dim);
    clock.tween(dim.get(), 0.2).animate(dim->alpha, 0.5);
    auto filter = s_window("siborikomi");
    // Starts small at the lower left and grows into (245, 324). The cell tests hold only at that
    // final place, so exe(false) waits for the tween to end.
    filter->set_position(100, 500);
    filter->set_scale(0);
    filter->alpha = 0;
    add_child(filter);
    clock.tween(filter.get(), 0.2, ease_out)
        .animate(filter->x, 245)
        .animate(filter->y, 324)
        .animate(filter->scale_x, 1)
        .animate(filter->scale_y, 1)
        .animate(filter->alpha, 1)
        .on_complete([] { S_d::exe(false); });
}

// Takes a stage point and changes at most one flag. The first cell hit in a gesture fixes its
// direction in `checking`: 1 switches cells off, 0 switches them on. Cells already in the wanted
// state are passed over, so a drag that lingers on a cell or returns to it doesn't flip it back.
void Shopping::test_filter_point(double px, double py) {
    const int x = static_cast<int>(px), y = static_cast<int>(py);
    int flag = -1;
    for (int i = 0; i < 6 && flag < 0; ++i)
        if (in_colour_cell(i, x, y)) flag = i;
    for (int i = 0; i < 8 && flag < 0; ++i)
        if (in_cost_cell(i, x, y)) flag = 6 + i;
    // A point in a gap between cells neither changes a flag nor fixes the direction.
    if (flag < 0) return;
    const auto f = static_cast<std::size_t>(flag);
    if (selecting_check[f]) {
        if (checking == 0) return;
        checking = 1;
        selecting_check[f] = false;
        paint_filter_cell(f, true, 0.8);
    } else {
        if (checking == 1) return;
        checking = 0;
        selecting_check[f] = true;
        paint_filter_cell(f, false, 0);
    }
    // Reached only when a flag has changed, so a drag sounds once per changed cell.
    if (SoundManagerS* sound = Toolkit::sound()) sound->playSound("pi", 0.3);
}

void Shopping::check_touch(platform::TouchEvent& event) {
    if (S_d::exe()) return;
    platform::DisplayObject* pad = event.current_target();
    if (const platform::Touch* down = event.get_touch(pad, platform::TouchPhase::began)) {
        // Each new press may choose its direction afresh; moves keep the one chosen, or choose it
        // if the press landed in a gap.
        checking = -1;
        test_filter_point(down->global_x, down->global_y);
    } else if (const platform::Touch* move = event.get_touch(pad, platform::TouchPhase::moved)) {
        test_filter_point(move->global_x, move->global_y);
    }
}

void Shopping::filter_default() {
    // Resets only the copy being edited, so the list keeps its old filter until filter_ok.
    selecting_check = shop_rules::all_admitted();
    for (std::size_t i = 0; i < selecting_check.size(); ++i) paint_filter_cell(i, false, 0);
    Toolkit::clock().delayed_call(this, 0.4, [] { S_d::exe(false); });
}

void Shopping::filter_ok() {
    platform::Juggler& clock = Toolkit::clock();
    // The new filter is put in force before make_card_list runs.
    limit_A = selecting_check;
    make_card_list();
    auto dim = s_quad("black_back");
    auto filter = s_window("siborikomi");
    clock.tween(dim.get(), 0.2).animate(dim->alpha, 0);
    // The window leaves at full size and alpha; open_filter sets both again before the next
    // showing.
    clock.tween(filter.get(), 0.2, ease_out).animate(filter->x, 100).animate(filter->y, 500).on_complete([dim, filter] {
        dim->remove_from_parent();
        filter->remove_from_parent();
        S_d::exe(false);
    });
}

// ---- view switch ------------------------------------------------------------------------------

void Shopping::go_single() {
    platform::Juggler& clock = Toolkit::clock();
    // Rebuilds the list before the view appears, so it reflects packs bought since the last visit.
    make_card_list();
    mode = "single";
    auto pack = s_window("pack");
    clock.tween(pack.get(), 0.5, ease_out).animate(pack->x, 45);
    clock.tween(pack.get(), 0.3, ease_out).animate(pack->alpha, 0);
    auto single = s_sprite("single");
    auto front = single->s_sprite("front");
    single->alpha = 0;
    // Both views sit in "back" during the change, the single view above the fading pack; view_end
    // removes the pack.
    s_sprite("back")->add_child(single);
    clock.tween(single.get(), 0.3).delay(0.2).animate(single->alpha, 1);
    // The front unfolds from zero height while the two bars part from near the middle, 250 and
    // 261, to 0 and 510. All three share delay, duration and easing so that they move together.
    front->scale_y = 0;
    clock.tween(front.get(), 1, ease_out).delay(0.5).animate(front->scale_y, 1);
    auto up = single->s_image("up_bar");
    auto down = single->s_image("down_bar");
    up->y = 250;
    down->y = 261;
    clock.tween(up.get(), 1, ease_out).delay(0.5).animate(up->y, 0);
    clock.tween(down.get(), 1, ease_out).delay(0.5).animate(down->y, 510);
    // The longest tweens end at 0.5 + 1 = 1.5 seconds. Lengthen this delay with them, or view_end
    // will run before they finish.
    clock.delayed_call(this, 1.5, [this] { view_end(); });
}

void Shopping::go_pack() {
    platform::Juggler& clock = Toolkit::clock();
    // Set before the tween starts, because view_end reads it to decide which view remains.
    mode = "pack";
    auto single = s_sprite("single");
    clock.tween(single.get(), 0.3, ease_out).animate(single->alpha, 0);
    auto pack = s_window("pack");
    // go_single left the pack at x 45 with alpha 0, so it is placed anew, 200 to the right of its
    // resting place, and slides in from there.
    pack->set_position(445, 330);
    pack->alpha = 0;
    pack->set_scale(1);
    s_sprite("back")->add_child(pack);
    clock.tween(pack.get(), 0.5, ease_out).animate(pack->x, 245).animate(pack->alpha, 1).on_complete([this] { view_end(); });
    // Buying single cards can change both the balance and the counts, so the buttons are worked
    // out again, with the completeness check last.
    evaluate_pack_buttons(true, true);
    all_card_check();
}

// Ends both view changes: allows touches again and leaves only the current view and the corner
// window in "back". Position and alpha are set outright, so the result doesn't depend on where a
// tween stopped.
void Shopping::view_end() {
    S_d::exe(false);
    auto back = s_sprite("back");
    back->remove_children();
    if (mode == "single") {
        auto single = s_sprite("single");
        single->alpha = 1;
        back->add_child(single);
    } else {
        auto pack = s_window("pack");
        pack->set_position(245, 330);
        pack->alpha = 1;
        back->add_child(pack);
    }
    back->add_child(s_window("go_get_apple"));
}

}  // namespace kolvex
