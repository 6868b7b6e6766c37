/*
 * Drives the start-up from construction to the running home hub as a chain of callbacks. The
 * constructor makes the asset stores and the sound manager, and start() queues the title assets;
 * start_05 waits for ratio 1 before start_1 builds the title screen. After the login, start_2
 * repairs the saved decks and cards, then opens the registration-done window or waits for the tap.
 * loading() runs the loading_normal steps, each queueing the next when its own queue reports ratio
 * 1, and the last starts the hub. These steps share bar_, count and frame_id_, so they must run
 * one after another.
 */
#include "scenes/Top.h"

#include <random>

#include "core/Asset_list.h"
#include "core/G_d.h"
#include "core/NumberText.h"
#include "core/S_d.h"
#include "core/Save_record.h"
#include "platform/app/Runtime.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "platform/display/RenderTexture.h"
#include "platform/log/Log.h"
#include "platform/services/Services.h"
#include "scenes/Title.h"
#include "scenes/Top_home.h"
#include "scenes/Top_widgets.h"
#include "utls/Pixels.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {

namespace {

platform::Juggler& clock() { return Toolkit::clock(); }

// Borrowed pointer, null until the constructor has stored a manager; callers test it before use.
SoundManagerS* sound() { return S_d::sound_managers().get(); }

// iOS and Android 4 keep every effect in the store; elsewhere the low-latency player loads them.
bool preload_effects() { return S_d::plathome() == "ios" || S_d::android_os().rfind('4', 0) == 0; }

// The version of the application's descriptor as one decimal number: its major and minor parts
// ("1.0.0" reads as 1.0, "1.52" as 1.52); a text that does not read gives 1.
double descriptor_version(const std::string& text) {
    const std::size_t first = text.find('.');
    // Without a second dot the result is npos and substr keeps the whole text: "1.52.3" is cut at
    // index 4 to "1.52", while "1.52" stays as it is.
    const std::size_t second = first == std::string::npos ? first : text.find('.', first + 1);
    const double v = NumberText::to_number(text.substr(0, second));
    // v == v is false only for NaN; zero and negative versions take the fallback as well.
    if (!(v == v) || v <= 0) {
        platform::Log::warning("top: the application's version \"" + text + "\" is not a number; read as 1");
        return 1;
    }
    return v;
}

// The notification wrapper: the services' notifications, set up with the service id; a failure
// in the set-up is ignored.
void set_up_notice(const std::string& service_id) {
    platform::Services* services = platform::Services::current();
    if (!services) return;
    platform::Notifications& n = services->notifications();
    // The empty deleter makes this a non-owning pointer: the services keep the object, and
    // dropping the last copy must not delete it.
    S_d::notice(std::shared_ptr<platform::Notifications>(&n, [](platform::Notifications*) {}));
    try {
        if (n.supported()) n.authorise([](bool) {});
    } catch (const std::exception& e) {
        platform::Log::warning(std::string("top: notification set-up failed: ") + e.what() + "; ignored");
    }
    (void)service_id;  // the desktop service has no registration id
}

}  // namespace

// The stores and the sound manager must exist before start() at the end, which dereferences
// asset_manager at once.
Top::Top() {
    name = "Top";
    S_d::save_place("0");
    district_id = S_d::config(15);
    set_up_notice(district_id);
    {
        std::random_device device;
        uuid_set = std::to_string(std::uniform_real_distribution<double>(0, 100000000)(device));
    }
    // Without services the version in S_d is left as it was and no screen view is reported.
    if (platform::Services* services = platform::Services::current()) {
        services->analytics().screen_view("top");
        S_d::version(descriptor_version(services->device().app_version()));
    }
    if (platform::Runtime* app = platform::Runtime::current())
        app->set_skip_unchanged_frames(S_d::skip_frame());
    const std::string root = platform::AssetStore::default_root();
    G_d::asset_manager(std::make_shared<platform::AssetStore>("asset_manager", root));
    G_d::asset_manager_1(std::make_shared<platform::AssetStore>("asset_manager_1", root));
    G_d::asset_manager_2(std::make_shared<platform::AssetStore>("asset_manager_2", root));
    Asset_list::register_fonts(root);
    S_d::sound_managers(std::make_shared<SoundManagerS>());
    start();
}

Top::~Top() {
    // The frame handlers capture this, so one that is still counting is removed with the scene.
    if (frame_id_) remove_listener(frame_id_);
}

void Top::start() {
    phase_ = Phase::loading_title;
    auto& store = *G_d::asset_manager();
    Asset_list::enqueue(store, Asset_list::title_stage(preload_effects()));
    store.load_queue(clock(), [this](double ratio) { start_05(ratio); });
}

void Top::start_05(double ratio) {
    // The queue reports progress many times over; only the final report, ratio 1, may schedule
    // start_1.
    if (ratio < 1) return;
    clock().delayed_call(this, 0.5, [this] { start_1(); });
}

// A record of eight decks (the older form) gets eight empty ones. A list that already holds 16 or
// more is left alone: appending to it at every start would grow it without end.
void Top::deck_number_set() {
    Value decks = S_d::load_data("deck");
    if (decks.is_array() && decks.size() >= Save_record::kDecks) return;
    if (!decks.is_array()) decks = Value::array();
    // Decks are added in groups of eight until the minimum is reached: 8 become 16, and an odd
    // count such as 3 would go through 11 to 19. Each new deck is -1, an empty list and an empty
    // text.
    while (decks.size() < Save_record::kDecks)
        for (int i = 0; i < 8; ++i) decks.push_back(Value::array({-1, Value::array(), ""}));
    S_d::save_data({{"deck", decks}});
}

// Repairs decks and card counts together on a copy, and writes both back only when repair reports
// a change, which spares a write at an ordinary start.
void Top::card_maisu_set() {
    Value record = Value::object();
    record["deck"] = S_d::load_data("deck");
    record["card"] = S_d::load_data("card");
    const int n = static_cast<int>(S_d::card_data().size());
    if (Save_record::repair(record, n)) S_d::save_data({{"deck", record["deck"]}, {"card", record["card"]}});
}

// Reached after a merged reply and also when a returning player's login fails, so it relies on the
// save record alone; add_card is then still -1 and no present is given.
void Top::start_2() {
    if (S_d::has_save_record()) {
        deck_number_set();
        card_maisu_set();
        if (add_card != -1) {
            Value cards = S_d::load_data("card");
            // An index past the end of the saved list is dropped rather than growing the list.
            if (cards.is_array() && add_card < static_cast<int>(cards.size())) {
                cards[static_cast<std::size_t>(add_card)] = NumberText::value_to_int(cards[static_cast<std::size_t>(add_card)]) + 1;
                S_d::save_data({{"card", cards}});
            }
        }
        platform::Services* services = platform::Services::current();
        if (S_d::load_data("reward_check") == Value(true) && services && services->ads().supported())
            services->ads().preload();
    }
    // start_1 sets this flag on a first run. Clearing it here ends the first-run state, and the
    // return keeps the start prompt away, because the registration-done window leads to loading()
    // itself.
    if (S_d::none_save()) {
        S_d::none_save(false);
        phase_ = Phase::registered;
        if (now_connecting) now_connecting->stop();
        if (sound()) sound()->playSound("start");
        if (auto w = s_window_top("2nd")) {
            top_sprite->add_child(w);
            open_window(*w, 0.3, 0.6);
        }
        return;
    }
    phase_ = Phase::ready;
    show_start_prompt();
    // The tap area gets its handler only now, so a returning player cannot start before the login
    // has ended.
    attach(*touch_image);
}

// Only builds the hub and puts it on the display; loading_normal_5 starts it once its assets are
// there.
void Top::make_title() {
    title = make_home(*this);
    add_child(title);
}

void Top::loading() {
    phase_ = Phase::loading;
    loading_normal();
}

void Top::build_loading_sprite() {
    loading_sprite = std::make_shared<platform::Sprite>();
    loading_sprite->name = "loading_sprite";
    // The tiled ground is drawn once into a render texture kept in G_d, and later loading screens
    // reuse it.
    if (!G_d::samune_render()) {
        auto render = std::make_shared<platform::RenderTexture>(500, 820);
        auto tile = top_image("lo_change_ground");
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 9; ++j) {
                tile->scale_x = i % 2 ? -1 : 1;
                tile->scale_y = j % 2 ? -1 : 1;
                // A mirrored tile extends to the left of its x, so it is shifted by one tile
                // width: column 1 gets x = 99 + 99 = 198 and covers 99 to 198. Rows work the same
                // way.
                tile->x = 99 * i + (i % 2 ? 99 : 0);
                tile->y = 99 * j + (j % 2 ? 99 : 0);
                render->draw(*tile);
            }
        G_d::samune_render(render);
    }
    auto ground = std::make_shared<platform::Image>(G_d::samune_render()->texture());
    ground->touchable = true;  // the loading screen takes every touch while it shows
    loading_sprite->add_child(ground);
    auto caption = top_image("loading_str");
    caption->set_center();
    caption->set_position(240, 360);
    loading_sprite->add_child(caption);
    // The left edge comes to 240 - 114 = 126. The inner parts start 3.6 further right and 2.4
    // lower, and the bar itself another 9.6 right, at 139.2.
    const double bar_x = 240 - 190 * 0.6, bar_y = 420;
    for (const char* part : {"bar_back", "bar_left", "bar", "bar_front"}) {
        auto img = top_image(part);
        img->name = part;
        img->set_scale(0.6);
        const std::string p = part;
        if (p == "bar_back" || p == "bar_front") img->set_position(bar_x, bar_y);
        else img->set_position(bar_x + 6 * 0.6 + (p == "bar" ? 16 * 0.6 : 0), bar_y + 4 * 0.6);
        if (p == "bar") {
            // The bar starts empty; bar_ keeps it for the loading steps to widen.
            img->set_width(0);
            bar_ = img;
        }
        loading_sprite->add_child(img);
    }
}

double Top::bar_width() const { return bar_ ? bar_->width() : 0; }

void Top::loading_normal() {
    build_loading_sprite();
    loading_sprite->alpha = 0;
    add_child(loading_sprite);
    // The first queue starts only when the fade-in is complete, so loading begins behind a fully
    // shown screen.
    clock().tween(loading_sprite.get(), 0.6).animate(loading_sprite->alpha, 1).on_complete([this] { loading_normal_1(); });
    if (SoundManagerS* sm = sound()) {
        sm->tweenVolume("title", 0, 0.3);
        // The menu music begins silently once the title music has faded out, then rises to half
        // volume; loading_normal_5 brings it to full.
        clock().delayed_call(this, 0.3, [] {
            if (SoundManagerS* s = sound()) {
                s->playSound("menu", 0, 100);
                s->tweenVolume("menu", 0.5, 0.3);
            }
        });
    }
}

void Top::loading_normal_1() {
    auto& store = *G_d::asset_manager_2();
    Asset_list::enqueue(store, Asset_list::card_stage());
    store.load_queue(clock(), [this](double ratio) { loading_normal_2(ratio); });
}

void Top::loading_normal_2(double ratio) {
    // The first 40 % of this queue shows nothing; after that the bar grows to 60: ratio 0.7 gives
    // about 30.
    if (bar_) bar_->set_width(ratio >= 0.4 ? (ratio - 0.4) * 100 : 0);
    if (ratio < 1) return;
    if (bar_) bar_->x -= 2;
    auto& store = *G_d::asset_manager();
    Asset_list::enqueue(store, Asset_list::effect_stage(preload_effects(), SoundManagerS::se_array()));
    store.load_queue(clock(), [this](double r) { loading_normal_3(r); });
}

void Top::loading_normal_3(double ratio) {
    // This stage covers widths 100 to 160, and the next one 160 to 220.
    if (bar_) bar_->set_width(100 + 60 * ratio);
    if (ratio < 1) return;
    if (bar_) bar_->x -= 2;
    auto& store = *G_d::asset_manager_1();
    Asset_list::enqueue(store, Asset_list::menu_stage());
    store.load_queue(clock(), [this](double r) { loading_normal_4(r); });
}

void Top::loading_normal_4(double ratio) {
    if (bar_) bar_->set_width(160 + 60 * ratio);
    if (ratio < 1) return;
    if (preload_effects())
        if (SoundManagerS* sm = sound())
            for (const auto& se : SoundManagerS::se_array())
                if (auto s = G_d::asset_manager()->sound(se)) sm->addSound(se, s);
    if (SoundManagerS* sm = sound())
        if (auto s = G_d::asset_manager()->sound("battle")) sm->addSound("battle", s, true);
    S_d::prepare();
    // With count at 1 the handler lets one frame pass and acts on the second.
    count = 1;
    frame_id_ = add_enter_frame([this](double) { loading_normal_5(); });
}

void Top::loading_normal_5() {
    if (count > 0) {
        --count;
        return;
    }
    // Removed before the hub starts, so this step runs once; the zeroed id tells the destructor
    // that nothing is left to remove.
    remove_listener(frame_id_);
    frame_id_ = 0;
    if (SoundManagerS* sm = sound()) {
        sm->stopSound("title");
        sm->tweenVolume("menu", 1, 1);
    }
    phase_ = Phase::home;
    start_home(*title);
}

void Top::erace() {
    if (top_sprite) {
        top_sprite->remove_from_parent();
        // Drops the clock entries aimed at top_sprite itself, such as its fade-in.
        clock().remove_by_target(top_sprite.get());
    }
    if (!loading_sprite) return;
    // Adding it again puts the loading screen above the hub, so the hub appears from behind it as
    // it fades.
    add_child(loading_sprite);
    auto fading = loading_sprite;
    // The captured copy keeps the sprite alive until the fade ends; the member is cleared only if
    // it still holds this same sprite.
    clock().tween(loading_sprite.get(), 0.5).animate(loading_sprite->alpha, 0).on_complete([this, fading] {
        fading->remove_from_parent();
        if (loading_sprite == fading) loading_sprite.reset();
    });
}

}  // namespace kolvex
