// Title: construction, start (the home screen), the menu bar, the catalogue order and the one-slot
// effect-sound queue.
#include "scenes/Title.h"

#include <algorithm>
#include <numeric>

#include "battle/B_d.h"
#include "core/G_d.h"
#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Image.h"
#include "platform/display/MeshBatch.h"
#include "platform/log/Log.h"
#include "network/Matching_battle.h"
#include "platform/backend/BackendClient.h"
#include "scenes/Battle.h"
#include "scenes/Title_match.h"
#include "scenes/Battling.h"
#include "utls/Menu_button.h"
#include "utls/Pixels.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

// Menu bar layout: five bar pictures from x 0 at y 695, the tabs centred on one line.
constexpr double bar_y = 695;
// The index of tab_x matches the index of Title::tabs, so the two arrays must keep the same order
// and length.
constexpr double bar_scale = 0.8;
constexpr int bar_pieces = 5;
constexpr double tab_y = 750;
constexpr double tab_x[4] = {90, 190, 290, 390};
constexpr double tab_scale = 0.8;
constexpr double connecting_x = 10;
constexpr double connecting_y = 680;

// A row that is no array, a column past its end or a cell that is no string gives an empty text,
// so short table rows need no check by the caller.
std::string cell_text(const Value& row, std::size_t column) {
    if (!row.is_array() || column >= row.size() || !row[column].is_string()) return "";
    return row[column].get<std::string>();
}

int cell_int(const Value& row, std::size_t column) {
    if (!row.is_array() || column >= row.size()) return 0;
    return NumberText::value_to_int(row[column]);
}

}  // namespace

Title::Title(Top* root) : top(root) { name = "Title"; }

Title::~Title() {
    // The client outlives the hub on this thread: its pushes must not reach a gone matchmaker.
    if (match_battle && S_d::gs()) {
        S_d::gs()->set_challenge_started_handler({});
        S_d::gs()->set_script_message_handler({});
        S_d::gs()->set_availability_callback({});
    }
}

void Title::attach_frame(platform::ListenerId& id, std::function<void()> fn) {
    // Dropping the old listener first means an id never stands for two running listeners;
    // attaching again restarts rather than doubles the work. An id of 0 means that none is
    // attached.
    detach_frame(id);
    id = add_enter_frame([fn = std::move(fn)](double) { fn(); });
}

void Title::detach_frame(platform::ListenerId& id) {
    if (id) remove_listener(id);
    id = 0;
}

void Title::start() {
    if (started_) {
        platform::Log::warning("Title: start called twice; the home screen is built once");
        return;
    }
    started_ = true;
    S_d::get_time();
    card_sort();
    start_online();
    SoundManagerS* sound = Toolkit::sound();
    platform::AssetStore* title_store = G_d::asset_manager().get();
    if (sound && title_store) {
        // The version test looks at the first character only: "4.4" matches, "14" does not. On
        // other platforms the effect sounds are not added here, while the battle music below is
        // added everywhere if the store has it.
        const bool preload = S_d::plathome() == "ios" || S_d::android_os().rfind('4', 0) == 0;
        if (preload)
            for (const std::string& se : SoundManagerS::se_array())
                if (title_store->has_sound(se)) sound->addSound(se, title_store->sound(se));
        if (title_store->has_sound("battle") && !sound->soundIsAdded("battle"))
            sound->addSound("battle", title_store->sound("battle"), true);
    }
    // Must come before the tab lookup and before s_sprite("back") below, which is used without a
    // null check: make_menu registers both.
    make_menu();
    if (auto tab = s_menu_button("menu_battle")) tab->change(true);
    S_d::debug(false);
    S_d::ai(false);
    S_d::ai_debug(false);

    auto scene = std::make_shared<Battling>(*this);
    s_sprite("back")->add_child(scene);
    mode_A.assign(1, scene);
    mode = "battle";
    const Value archive = S_d::load_data("archive");
    // Entry 3 of the archive being 0 starts the home screen with input locked. A missing or
    // shorter archive leaves the lock as it was.
    if (archive.is_array() && archive.size() > 3 && NumberText::value_to_int(archive[3]) == 0) S_d::exe(true);

    black_screen = std::make_shared<platform::Quad>(480, 800, platform::colors::black);
    black_screen->name = "black_screen";
    // With 1, the first frame only lowers the count to 0 and the second one calls erace. The cover
    // made above is not yet in the display tree; battle_start adds it.
    count = 1;
    attach_frame(top_erace_id_, [this] { top_erace(); });
    attach_frame(sound_id_, [this] { sound_making(); });
}

void Title::make_menu() {
    platform::AssetStore* store = Toolkit::store("asset_manager_1");
    // The order of add_child sets the layers, so "menu" is drawn above "back". "front" is only
    // registered in sprite_A, where s_sprite can find it, and is not attached here.
    auto back = std::make_shared<New_Sprite>();
    back->name = "back";
    add_child(back);
    sprite_A.push_back(back);

    auto front = std::make_shared<New_Sprite>();
    front->name = "front";
    auto curtain = std::make_shared<platform::Image>(store ? store->texture("com_change_ground_2") : nullptr);
    curtain->name = "com_change_ground_2";
    // The curtain fills the stage whatever size its picture has.
    if (curtain->width() > 0 && curtain->height() > 0) {
        curtain->set_width(480);
        curtain->set_height(800);
    }
    front->add_child(curtain);
    sprite_A.push_back(front);

    auto menu = std::make_shared<New_Sprite>();
    menu->name = "menu";
    add_child(menu);
    sprite_A.push_back(menu);

    auto bar = std::make_shared<platform::MeshBatch>();
    bar->name = "menu_bar";
    double x = 0;
    for (int i = 0; i < bar_pieces; ++i) {
        platform::Image piece(store ? store->texture("menu_bar") : nullptr);
        piece.set_scale(bar_scale);
        piece.set_position(x, bar_y);
        bar->add_image(piece);
        // The step is taken from the scaled width less 0.5, so neighbouring pieces overlap
        // slightly and no gap shows: a width of 100 would put them at 0, 99.5 and 199.
        x += piece.width() - 0.5;
    }
    bar->touchable = false;
    menu->add_child(bar);
    menu->mesh_A.push_back(bar);

    for (std::size_t i = 0; i < 4; ++i) {
        auto tab = std::make_shared<Menu_button>(tabs[i].word);
        tab->name = tabs[i].button;
        tab->set_scale(tab_scale);
        tab->set_position(tab_x[i], tab_y);
        tab->add_touch_listener([this](platform::TouchEvent& event) { option_touch(event); });
        menu->add_child(tab);
        menu_button_A.push_back(tab);
    }

    now_connecting = std::make_shared<Pixels>(false, "now connecting");
    now_connecting->set_position(connecting_x, connecting_y);
    menu->add_child(now_connecting);
}

void Title::top_erace() {
    if (count <= 0) {
        // Detaching before the callback keeps erace from running a second time. The count is
        // shared with the battle reveal, where load_ready sets it to 1 again.
        detach_frame(top_erace_id_);
        if (erace) erace();
    }
    --count;
}

// ---- catalogue order -----------------------------------------------------------------------------

int Title::card_sort_key(const Value& row) {
    static const std::pair<const char*, int> colours[] = {{"yellow", 0},    {"blue", 1000},   {"red", 2000},
                                                          {"green", 3000},  {"purple", 4000}, {"grey", 5000}};
    // A red spell with 3 in column 3 and a nonzero column 5 gets 2000 + 500 + 30 + 1 = 2531.
    // Column 3 has to stay below 50, or its share reaches the spell band. An unknown colour adds 0
    // and sorts with yellow.
    int key = 0;
    const std::string colour = cell_text(row, 1);
    for (const auto& [text, value] : colours)
        if (colour == text) key = value;
    if (cell_text(row, 2) == "spell") key += 500;
    key += 10 * cell_int(row, 3);
    if (cell_int(row, 5) != 0) key += 1;
    return key;
}

void Title::card_sort() {
    const Value& cards = S_d::card_data();
    const std::size_t n = cards.is_array() ? cards.size() : 0;
    // Keys are worked out once per row and an index list is sorted instead of the rows, which
    // leaves the card table untouched and keeps the original positions for the number list. A
    // table that is no array yields two empty lists.
    std::vector<int> keys(n);
    for (std::size_t i = 0; i < n; ++i) keys[i] = card_sort_key(cards[i]);
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Equal keys keep the table order (ascending card id), so the catalogue is the same every run.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    Value sorted = Value::array();
    Value numbers = Value::array();
    for (const std::size_t i : order) {
        sorted.push_back(cards[i]);
        const Value& row = cards[i];
        // Entry k of this list belongs to entry k of the sorted rows. Rows with a column 14 give
        // that value; shorter ones give their index in the unsorted table.
        numbers.push_back(row.is_array() && row.size() > 14 ? Value(cell_int(row, 14)) : Value(static_cast<int>(i)));
    }
    S_d::card_data_sort(std::move(sorted));
    S_d::card_data_number(std::move(numbers));
}

// ---- effect-sound queue ----------------------------------------------------------------------------

void Title::sound_making() {
    const std::string requested = S_d::sound_stock();
    // After a sound the count is 2 and drops to 1 in the same frame, so the next frame is blocked
    // and the one after may play. Idle frames take it below zero, hence the test for <= 0.
    if (!requested.empty() && sound_count <= 0) {
        std::string se = requested;
        // The requested name is swapped according to the battle flags. awake and yakudo are used
        // up by the sound they change, so a later "buff" or "kira" sounds normal again; the other
        // two flags are only read.
        if (se == "garasu" && !B_d::doll_bakuha()) se = "sibou";
        if (se == "cip" && B_d::kyomei()) se = "cip_2";
        if (se == "buff" && B_d::awake()) {
            se = "awake";
            B_d::awake(false);
        }
        if (se == "kira" && B_d::yakudo()) {
            se = "kira2";
            B_d::yakudo(false);
        }
        if (SoundManagerS* sound = Toolkit::sound()) sound->playSound(se, 1, 1);
        sound_count = 2;
    }
    // The slot is emptied even when nothing was played, so a request made during the blocked frame
    // is dropped, not postponed.
    S_d::sound_stock("");
    --sound_count;
}

}  // namespace kolvex
