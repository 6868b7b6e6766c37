// Shopping: the single-card view: the list by the filter, its pages, the cells' taps and long
// presses, the enlarged view, and the purchase of one copy (card 297 through the web server).
#include <algorithm>

#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "platform/clock/Transitions.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Quad.h"
#include "scenes/Buy_button.h"
#include "scenes/Shop_card_each.h"
#include "scenes/Shop_picture.h"
#include "scenes/Shop_purchase.h"
#include "scenes/Shopping.h"
#include "utls/Card.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Right_number.h"
#include "utls/Slash_number.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"
#include "utls/card_rules.h"

namespace kolvex {
namespace {

using shop::picture;
// Shows the cards that pass the filter in pages of eight and sells single copies of them.
// make_card_list turns the save and the filter into card_array, which is indexed by sort position
// and negative where a card is not listed; make_page fills the eight reusable cells from position
// first onward, and page_move shifts first. Touches on a cell become either a confirmation or an
// enlarged view, while touch_page reads swipes on the whole panel. After a purchase the cells have
// to be refilled, because their grey state is worked out only in make_page.
constexpr const char* ease_out = platform::Transitions::ease_out;

constexpr double kHoldSeconds = 0.2;
// A press released between 0.15 s and the hold time does nothing: it is too slow for a tap and too
// short for the enlarged view.
constexpr double kTapSeconds = 0.15;
constexpr double kStill = 15;
constexpr double kSwipe = 30;

int saved(const char* key) { return NumberText::value_to_int(S_d::load_data(key)); }

// Time is counted in frames of 0.02 s, so a press of 7 frames lasts 0.14 s and still counts as a
// tap, while 8 frames make 0.16 s and do not.
double event_seconds(const platform::Touch& t) { return static_cast<double>(t.frame) * 0.02; }

}  // namespace

// Builds the view once; later page changes refill the same eight cells and never create new ones.
// The parts are also entered in sprite_A and image_A, the lists that belong to the lookups by name
// used elsewhere in the shop.
void Shopping::build_single_view() {
    auto single = std::make_shared<New_Sprite>();
    single->name = "single";
    single->y = 55;
    sprite_A.push_back(single);
    auto front = std::make_shared<New_Sprite>();
    front->name = "front";
    // The panel unfolds around its middle.
    front->pivot_y = 255;
    front->y = 255;
    auto panel = std::make_shared<platform::Quad>(470, 500, platform::colors::black);
    panel->alpha = 0.45;
    panel->x = 5;
    panel->y = 5;
    front->add_child(panel);
    picture(*front, "w_single", 110, 30, 0.55);
    picture(*front, "w_single_tap", 200, 62, 0.4);
    auto cards = std::make_shared<New_Sprite>();
    cards->name = "card";
    front->add_child(cards);
    front->sprite_A.push_back(cards);
    for (int k = 0; k < 8; ++k) {
        auto cell = std::make_shared<shop::Card_each>(k);
        // Four cells per row: cell 5 is column 1, row 1, so it sits at x 180, y 320 within the
        // panel.
        cell->set_position(60 + 120 * (k % 4), 160 + 160 * (k / 4));
        cell->visible = false;
        cell->add_touch_listener([this](platform::TouchEvent& e) { card_event(e); });
        cards->add_child(cell);
        card_each_A.push_back(cell);
    }
    auto filter = std::make_shared<New_button>("w_siborikomi");
    add_button(filter, "siborikomi", 75, 480);
    // The button is moved from the place add_button gave it into the panel, so it folds and moves
    // with the panel; go_pack below is treated the same way.
    filter->remove_from_parent();
    filter->set_scale(0.6);
    front->add_child(filter);
    add_buy_button(5, "go_pack", 360, 35);
    auto back_button = s_buy_button("go_pack");
    back_button->remove_from_parent();
    back_button->set_scale(0.45);
    front->add_child(back_button);
    picture(*front, "w_page", 300, 480, 0.45);
    card_page = std::make_shared<Slash_number>("asset_manager_2", 30);
    card_page->set_position(400, 480);
    card_page->set_scale(0.5);
    card_page->touchable = false;
    front->add_child(card_page);
    // Both messages share one spot and start transparent. Each is stored under its second name,
    // which is the one blink looks up.
    for (const auto& [key, image] : {std::pair{"w_bought_card", "bought_card"}, std::pair{"w_error", "error_card"}}) {
        auto text = picture(*front, key, 240, 440, 0.5);
        text->name = image;
        text->alpha = 0;
        image_A.push_back(text);
    }
    front->add_touch_listener([this](platform::TouchEvent& e) { touch_page(e); });
    single->add_child(front);
    single->sprite_A.push_back(front);
    for (const auto& [bar_name, y] : {std::pair{"up_bar", 0.0}, std::pair{"down_bar", 510.0}}) {
        auto bar = picture(*single, "single_bar", 240, y, 1);
        bar->name = bar_name;
        single->image_A.push_back(bar);
    }
    // One texture serves every page change, which is why page_move clears it before drawing.
    snapshot_ = std::make_shared<platform::RenderTexture>(480, 500);
}

// The position is an index into the sorted table, not a card id; one outside the table counts as
// not passing.
bool Shopping::check_limited(int position) const {
    const Value& rows = S_d::card_data_sort();
    if (position < 0 || static_cast<std::size_t>(position) >= rows.size()) return false;
    return shop_rules::passes(limit_A, rows[static_cast<std::size_t>(position)]);
}

// Rebuilds the list from the save and returns to the first page. With nothing listed, first stays
// -1 and both page numbers are 0, which also keeps touch_page from turning pages.
void Shopping::make_card_list() {
    const std::vector<int> counts = shop_rules::counts_from(S_d::load_data("card"), S_d::card_data().size());
    card_array = shop_rules::card_array(S_d::card_data_sort(), S_d::card_data_number(), counts, limit_A);
    first = -1;
    int listed = 0;
    for (std::size_t p = 0; p < card_array.size(); ++p)
        if (card_array[p] >= 0) {
            if (first < 0) first = static_cast<int>(p);
            ++listed;
        }
    now_page = listed > 0 ? 1 : 0;
    // Rounds up to whole pages: 17 listed cards give 3 pages, 16 give 2.
    max_page = (listed + 7) / 8;
    card_page->set_number(now_page, max_page);
    make_page();
}

// Walks card_array from first, skipping unlisted entries, and gives each cell the next listed
// card; cells left over are hidden and untouchable. Balances are read from the save on each call,
// so calling it again is enough to bring the grey state up to date.
void Shopping::make_page() {
    const int money = saved("money");
    const int apple = saved("apple");
    const Value& table = S_d::card_data();
    // An empty list starts the scan at the end, so all cells are hidden.
    std::size_t scan = first < 0 ? card_array.size() : static_cast<std::size_t>(first);
    for (const auto& cell : card_each_A) {
        cell->touchable = false;
        while (scan < card_array.size() && card_array[scan] < 0) ++scan;
        if (scan >= card_array.size()) {
            cell->visible = false;
            continue;
        }
        cell->make_card(static_cast<int>(scan));
        cell->visible = true;
        cell->touchable = true;
        cell->cant_buy = false;
        const std::size_t id = static_cast<std::size_t>(cell->card_number);
        const Value row = id < table.size() ? table[id] : Value();
        // Two copies are the limit, and this is tested before the price so that a full set shows
        // its own kind of grey.
        if (card_array[scan] >= 2) {
            cell->to_black(0);
            cell->cant_buy = true;
        } else if (shop_rules::gold_price(row) > money && shop_rules::crystal_price(row) > apple) {
            cell->to_black(1);
            cell->cant_buy = true;
        }
        ++scan;
    }
}

// Turns one page, with d as 1 for the next and -1 for the previous; the caller must have checked
// that the page exists. A picture of the old page slides out while the real cells, already
// refilled, slide in from the other side. The lock lasts for the whole slide, because a second
// turn would redraw the texture the old picture still uses.
void Shopping::page_move(int d) {
    platform::Juggler& clock = Toolkit::clock();
    S_d::exe(true);
    auto cards = s_sprite("single")->s_sprite("front")->s_sprite("card");
    auto front = s_sprite("single")->s_sprite("front");
    snapshot_->clear();
    // The picture has to be taken before make_page changes the cells.
    snapshot_->draw(*cards);
    auto old_page = std::make_shared<platform::Image>(snapshot_->texture());
    old_page->touchable = false;
    front->add_child(old_page);
    clock.tween(old_page.get(), 0.5, ease_out).animate(old_page->x, -480.0 * d);
    now_page += d;
    card_page->set_number(now_page, max_page);
    int seen = 0;
    for (int p = first; p >= 0 && p < static_cast<int>(card_array.size()); p += d) {
        // The current first card is counted as 1, so the ninth listed card in direction d lies
        // exactly one page of eight away. This works backward as well, since first always begins a
        // full page's distance from the previous start.
        if (card_array[static_cast<std::size_t>(p)] >= 0 && ++seen == 9) {
            first = p;
            break;
        }
    }
    make_page();
    cards->x = 480.0 * d;
    clock.tween(cards.get(), 0.5, ease_out).animate(cards->x, 0).on_complete([old_page] {
        old_page->remove_from_parent(true);
        S_d::exe(false);
    });
}

// The page turns on release, by the horizontal distance from the press: from x 400 to 360 is 40 to
// the left and opens the next page, while 20 does nothing. armed_page_ makes sure the release
// belongs to a press seen here.
void Shopping::touch_page(platform::TouchEvent& event) {
    if (S_d::exe()) return;
    platform::DisplayObject* front = event.current_target();
    if (const platform::Touch* down = event.get_touch(front, platform::TouchPhase::began)) {
        S_d::touch_point({down->global_x, down->global_y});
        page_start_x_ = down->global_x;
        armed_page_ = front;
        return;
    }
    const platform::Touch* up = event.get_touch(front, platform::TouchPhase::ended);
    if (!up || armed_page_ != front) return;
    armed_page_ = nullptr;
    if (page_start_x_ - up->global_x > kSwipe && now_page < max_page)
        page_move(1);
    else if (up->global_x - page_start_x_ > kSwipe && now_page > 1)
        page_move(-1);
}

// Ends a long press in either state: a hold still waiting is cancelled, and a shown card is
// removed. The lock is freed only if the enlarged view was up, since otherwise it may belong to
// another action.
void Shopping::end_samune() {
    if (samune_call_) Toolkit::clock().remove(samune_call_);
    samune_call_ = 0;
    if (samune_flag) {
        if (samune) samune->remove_from_parent(true);
        samune = nullptr;
        samune_flag = false;
        S_d::exe(false);
    }
}

// Tells tap, long press and drag apart for list cells and opened pack cards alike. A press starts
// the hold timer, a move of more than 15 on either axis cancels it, and a release closes the
// enlarged view or, on a list cell, may open the confirmation.
void Shopping::cell_touch(platform::TouchEvent& event, platform::DisplayObject* on, bool pack_card) {
    // The enlarged view sets the lock itself, so its own touches must still pass or the release
    // could not close it.
    if (S_d::exe() && !samune_flag) return;
    if (const platform::Touch* down = event.get_touch(on, platform::TouchPhase::began)) {
        if (samune_flag) return;
        touch_time = event_seconds(*down);
        S_d::touch_point({down->global_x, down->global_y});
        int id = 0, slot = 0;
        if (pack_card) {
            auto* card = dynamic_cast<Card*>(on);
            if (!card) return;
            id = card->card_number;
            slot = card->set_number;
        } else {
            auto* cell = dynamic_cast<shop::Card_each*>(on);
            if (!cell) return;
            id = cell->card_number;
            slot = cell->set_number;
        }
        // The hold is a 0.01 s step after 0.2 s, as the enlarged view appears on its end.
        samune_call_ = Toolkit::clock().delayed_call(this, kHoldSeconds + 0.01, [this, pack_card, slot, id] {
            // The call has fired, so its id is cleared and end_samune will not try to remove it.
            samune_call_ = 0;
            if (pack_card)
                make_samune_2(slot, id);
            else
                make_samune(slot, id);
        });
        return;
    }
    const platform::Point from = S_d::touch_point();
    if (const platform::Touch* move = event.get_touch(on, platform::TouchPhase::moved)) {
        if ((std::abs(move->global_x - from.x) > kStill || std::abs(move->global_y - from.y) > kStill) && samune_call_) {
            Toolkit::clock().remove(samune_call_);
            samune_call_ = 0;
        }
        return;
    }
    const platform::Touch* up = event.get_touch(on, platform::TouchPhase::ended);
    if (!up) return;
    // Noted before end_samune clears the flag, so that letting go of an enlarged card is not taken
    // for a purchase tap.
    const bool was_shown = samune_flag;
    end_samune();
    if (pack_card || was_shown) return;
    auto* cell = dynamic_cast<shop::Card_each*>(on);
    const bool quick = event_seconds(*up) - touch_time < kTapSeconds;
    const bool still = std::abs(up->global_x - from.x) < kStill && std::abs(up->global_y - from.y) < kStill;
    if (!cell || cell->cant_buy || !quick || !still) return;
    S_d::exe(true);
    if (SoundManagerS* sound = Toolkit::sound()) sound->playSound("switch");
    open_confirm(1, cell->card_number);
}

void Shopping::card_event(platform::TouchEvent& event) { cell_touch(event, event.current_target(), false); }
void Shopping::card_event_2(platform::TouchEvent& event) { cell_touch(event, event.current_target(), true); }

// Takes the lock and sets samune_flag together; end_samune undoes both. The card grows from half
// to full size on its way to the target.
void Shopping::show_samune(int card_id, platform::Point from, platform::Point to) {
    samune_flag = true;
    S_d::exe(true);
    samune = std::make_shared<Card>(card_id, 2, false, 0);
    samune->set_samune_for_not_battle();
    samune->touchable = false;
    samune->alpha = 0;
    samune->set_scale(0.5);
    samune->set_position(from.x, from.y);
    add_child(samune);
    Toolkit::clock()
        .tween(samune.get(), 0.45, platform::Transitions::ease_in_out)
        .animate(samune->x, to.x)
        .animate(samune->y, to.y)
        .animate(samune->scale_x, 1)
        .animate(samune->scale_y, 1)
        .animate(samune->alpha, 1);
}

void Shopping::make_samune(int cell, int card_id) {
    const Value& table = S_d::card_data();
    const std::vector<int> related = static_cast<std::size_t>(card_id) < table.size()
                                         ? card_rules::cell_int_list(table[static_cast<std::size_t>(card_id)], shop_rules::kRelatedColumn)
                                         : std::vector<int>{};
    // A list holding just a 0 means no related cards. With related cards the enlarged card stops
    // at x 146 instead of 240.
    const bool has_related = !related.empty() && related != std::vector<int>{0};
    show_samune(card_id, {10.0 + 120 * (cell % 4), 260.0 + 160 * (cell / 4)}, {has_related ? 146.0 : 240.0, 560});
}

void Shopping::make_samune_2(int slot, int card_id) {
    // The start is the slot's place in the dealt grid, the same formula as in the pack opening.
    // Slot 7 starts at 240, 500 and rises to y 200, while slot 8 goes to y 560.
    show_samune(card_id, {100.0 + 140 * (slot % 3), 150.0 + 175 * (slot / 3)}, {110, slot == 6 || slot == 7 ? 200.0 : 560.0});
}

void Shopping::blink(const std::string& image_name) {
    auto text = s_image(image_name);
    if (!text) return;
    Toolkit::clock().remove_tweens(text.get());
    text->alpha = 0;
    // Four runs with reverse show the message twice within 0.8 s and leave it transparent again;
    // clearing old tweens and alpha first lets a new message cut off a running one.
    Toolkit::clock().tween(text.get(), 0.2).animate(text->alpha, 1).reverse().repeat_count(4);
}

// Buys the card in confirm_number with the currency named by the button. The server card is
// answered later through a callback, so its confirmation closes without waiting for the result;
// other cards are settled within this call.
void Shopping::buy_card(const std::string& button) {
    const int id = confirm_number;
    if (id == shop_rules::kServerCard) {
        buy_with = button;
        std::weak_ptr<bool> alive = alive_;
        const bool sent = shop_purchase::request_server_card(button, [this, alive](shop_purchase::Server_outcome outcome) {
            if (alive.expired() || !*alive.lock()) return;  // the shop has gone: the save is already right
            if (outcome == shop_purchase::Server_outcome::bought) {
                blink("bought_card");
                show_amounts();
                make_page();
            } else {
                blink("error_card");
            }
        });
        // A request that could not be sent is reported at once as an error.
        if (!sent) blink("error_card");
        close_confirm();
        return;
    }
    const bool gold = button == "confirm_gold";
    if (shop_purchase::buy_single(id, gold)) {
        blink("bought_card");
        const Value& ids = S_d::card_data_number();
        // The copy is added to the list in memory, so the player stays on the same page. A count
        // going from 1 to 2 makes the following make_page grey the cell; negative entries are left
        // alone because they mark unlisted cards.
        for (std::size_t p = 0; p < ids.size() && p < card_array.size(); ++p)
            if (NumberText::value_to_int(ids[p]) == id && card_array[p] >= 0) ++card_array[p];
        show_amounts();
        make_page();
        all_card_check();
    } else {
        blink("error_card");
    }
    close_confirm();
}

}  // namespace kolvex
