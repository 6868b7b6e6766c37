// The title screen: its layers, labels and buttons, the registration and registration-done
// windows, the one touch handler of every title button and the register button's enable rule.
#include <sstream>

#include "core/G_d.h"
#include "core/S_d.h"
#include "core/Settings.h"
#include "platform/app/Runtime.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "platform/services/Services.h"
#include "platform/utf8.h"
#include "scenes/Top.h"
#include "scenes/Title.h"
#include "scenes/Top_home.h"
#include "scenes/Top_widgets.h"
#include "utls/New_label.h"
#include "utls/Pixels.h"
#include "utls/SoundManagerS.h"
#include "utls/Text_input.h"
#include "utls/Toolkit.h"

namespace kolvex {

namespace {

platform::Juggler& clock() { return Toolkit::clock(); }
SoundManagerS* sound() { return S_d::sound_managers().get(); }
// Does nothing while there is no sound manager, so callers need no test of their own.
void play(const std::string& name, double volume = 1) {
    if (SoundManagerS* sm = sound()) sm->playSound(name, volume);
}

// Text pictures inside the title windows are drawn at half size.
constexpr double kWindowText = 0.5;
// Each of these characters is one byte, which lets the password length be taken with size().
constexpr const char* kPasswordCharacters = "0123456789qwertyuiopasdfghjklzxcvbnm";

// "ver " and the version; a version without a fraction is shown with one (1 as "1.00"), then
// zeros are appended while the text is shorter than 9 characters, at most two.
std::string version_text(double version) {
    // Traced: 1.52 gives "ver 1.52", 8 characters, and one zero makes "ver 1.520"; 1.5 gives "ver
    // 1.5" and takes two zeros, ending as "ver 1.500".
    std::ostringstream out;
    out << version;
    std::string v = out.str();
    if (v.find('.') == std::string::npos) v += ".";
    std::string text = "ver " + v;
    for (int i = 0; i < 2 && text.size() < 9; ++i) text += "0";
    return text;
}

// The words of the face table that a player name may not contain (column 2; a carriage return
// left from the table's line ends is not part of the word).
std::vector<std::string> forbidden_words() {
    std::vector<std::string> words;
    for (const auto& row : S_d::face_data()) {
        if (!row.is_array() || row.size() < 3 || !row[2].is_string()) continue;
        std::string w = row[2].get<std::string>();
        if (!w.empty() && w.back() == '\r') w.pop_back();
        // An empty word must not get in: it would be found in every name, and no registration
        // could pass.
        if (!w.empty()) words.push_back(std::move(w));
    }
    return words;
}

}  // namespace

// Returns the first window of that name, or null, which callers must test. Only windows put in
// window_top_A are found.
std::shared_ptr<New_window_top> Top::s_window_top(std::string_view wanted) const {
    for (const auto& w : window_top_A)
        if (w->name == wanted) return w;
    return nullptr;
}

// If two buttons share a name, the one added first is returned.
std::shared_ptr<New_button_top> Top::s_button_sprite(std::string_view wanted) const {
    for (const auto& b : button_top_A)
        if (b->name == wanted) return b;
    return nullptr;
}

// Gives the object the shared touch handler at most once. touch_ids_ remembers the listener by the
// object's address, so a second call changes nothing and a tap is never handled twice.
void Top::attach(platform::DisplayObject& target) {
    if (touch_ids_.count(&target)) return;
    touch_ids_[&target] = target.add_touch_listener([this](platform::TouchEvent& e) { touch_event(e); });
}

// Takes the handler off again and forgets the entry, which allows a later attach. An object
// without a handler is left alone.
void Top::detach(platform::DisplayObject& target) {
    const auto it = touch_ids_.find(&target);
    if (it == touch_ids_.end()) return;
    target.remove_listener(it->second);
    touch_ids_.erase(it);
}

// Makes a picture that stays invisible until blink fades it in by name. It is registered in
// image_A but not put on the display: the caller adds it to a parent. It takes no touches, so it
// cannot cover a button.
std::shared_ptr<platform::Image> Top::message(const std::string& image_name, const std::string& picture, double x,
                                              double y, double scale) {
    auto img = top_image(picture);
    img->name = image_name;
    img->set_center();
    img->set_scale(scale);
    img->set_position(x, y);
    img->alpha = 0;
    img->touchable = false;
    image_A.push_back(img);
    return img;
}

void Top::blink(const std::string& image_name, double fade, double delay, bool ease_in) {
    auto img = s_image(image_name);
    if (!img) return;
    // A repeated call starts over from invisible instead of running against the earlier tween.
    clock().remove_tweens(img.get());
    img->alpha = 0;
    clock()
        .tween(img.get(), fade, ease_in ? platform::Transitions::ease_in : platform::Transitions::ease_out)
        .animate(img->alpha, 1)
        .reverse()
        .repeat_count(4)
        .delay(delay);
}

// Shrinks the button to 0.9 of its present scale and returns it, two passes of 0.2 s. The factor
// is applied to the current scale, so a button that is not drawn at 1 comes back to its own size.
void Top::press(platform::DisplayObject& button) {
    const double sx = button.scale_x, sy = button.scale_y;
    clock().remove_tweens(&button);
    auto& t = clock().tween(&button, 0.2, platform::Transitions::ease_out);
    t.animate(button.scale_x, sx * 0.9).animate(button.scale_y, sy * 0.9).reverse().repeat_count(2);
}

void Top::scale_window(New_window_top& window, double to, double seconds, double delay) {
    // An opening and a closing tween on the same window would pull its scale both ways, so the
    // earlier one goes first.
    clock().remove_tweens(&window);
    clock().tween(&window, seconds, to > 0 ? platform::Transitions::ease_out : platform::Transitions::ease_in)
        .animate(window.scale_x, to)
        .animate(window.scale_y, to)
        .delay(delay);
}

void Top::open_window(New_window_top& window, double seconds, double delay) { scale_window(window, 1, seconds, delay); }

void Top::close_window(New_window_top& window, double seconds, double delay) { scale_window(window, 0, seconds, delay); }

std::shared_ptr<New_window_top> Top::add_window(const std::string& window_name, int width, int height, bool shown) {
    auto w = std::make_shared<New_window_top>(width, height);
    w->name = window_name;
    w->set_position(240, 400);
    // Scale 0 is the closed state; open_window brings it to 1 and close_window back to 0.
    w->set_scale(0);
    window_top_A.push_back(w);
    if (shown) top_sprite->add_child(w);
    return w;
}

// Builds the title screen once the title assets are loaded, layer by layer from the ground up. A
// first run can tap at once and gets the registration windows; a returning player's login starts
// when the fade-in ends, and the tap is enabled later by start_2.
void Top::start_1() {
    S_d::erace_trelvik(true);
    platform::AssetStore& store = *G_d::asset_manager();
    if (SoundManagerS* sm = sound()) {
        // On these platforms the effects come from the asset store, so the three that the title
        // screen plays are handed to the sound manager here; loading_normal_4 does the same with
        // the effect list later.
        if (S_d::plathome() == "ios" || S_d::android_os().rfind('4', 0) == 0)
            for (const char* se : {"switch", "touroku", "start"})
                if (auto s = store.sound(se)) sm->addSound(se, s);
        for (const char* music : {"title", "menu"})
            if (auto s = store.sound(music)) sm->addSound(music, s, true);
    }
    top_sprite = std::make_shared<platform::Sprite>();
    top_sprite->name = "top_sprite";
    top_sprite->alpha = 0;
    auto ground = top_image("to_title");
    ground->alpha = 0.8;
    top_sprite->add_child(ground);
    auto logo = top_image("logo");
    logo->set_center();
    logo->setting(240, 150, 0.7);
    top_sprite->add_child(logo);
    auto veil = top_image("to_title");
    veil->alpha = 0.2;
    top_sprite->add_child(veil);
    now_connecting = std::make_shared<Pixels>(true, "now connecting");
    now_connecting->set_position(10, 770);
    top_sprite->add_child(now_connecting);
    touch_image = top_image("to_title");
    touch_image->name = "touch_image";
    touch_image->alpha = 0.001;
    // The nearly invisible tap area ends at y = 700, above the row of big buttons at 755.
    touch_image->set_height(700);
    top_sprite->add_child(touch_image);
    add_child(top_sprite);

    const bool first_run = !S_d::has_save_record();
    if (first_run) {
        // start_tap reads this flag to open registration instead of the hub, and start_2 reads and
        // clears it.
        S_d::none_save(true);
        S_d::resemara(true);
        clock().tween(top_sprite.get(), 0.4).animate(top_sprite->alpha, 1);
        phase_ = Phase::title;
        show_start_prompt();
        attach(*touch_image);
        build_registration();
    } else {
        phase_ = Phase::logging_in;
        clock().tween(top_sprite.get(), 0.4).animate(top_sprite->alpha, 1).on_complete([this] { start_network(); });
    }
    if (SoundManagerS* sm = sound()) {
        // Started silently and raised to full volume over one second.
        sm->playSound("title", 0, 100);
        sm->tweenVolume("title", 1, 1);
    }

    text_ver = std::make_shared<New_label>(version_text(S_d::version()), "yasashisa", 17);
    // Placed by its measured width, so the label's right edge stays at 470 whatever the version's
    // length.
    text_ver->set_position(470 - text_ver->width(), 8);
    top_sprite->add_child(text_ver);
    if (!first_run) {
        const Value id = S_d::load_data("id");
        text_id = std::make_shared<New_label>("ID:" + (id.is_string() ? id.get<std::string>() : std::string()),
                                              "yasashisa", 17);
        text_id->set_position(10, 8);
        top_sprite->add_child(text_id);
    }

    // The big buttons are named after their action and labelled after their pictures; a first
    // run takes both away again.
    for (auto b : {add_button(*top_sprite, "data_move", "w_data_move", 400, 755, true),
                   add_button(*top_sprite, "mail", "w_mail", 80, 755, true)}) {
        if (!S_d::none_save()) continue;
        // The handler comes off as well as the picture. Both buttons remain in button_top_A, so
        // s_button_sprite can still find them.
        detach(*b);
        b->remove_from_parent();
    }
    top_sprite->add_child(message("send_mail", "w_send_mail", 240, 755, 0.5));

    // Only made here; it joins the display when backdrop needs it.
    black_screen = std::make_shared<platform::Quad>(480, 800, platform::colors::black);
    black_screen->alpha = 0;
    build_transfer();
}

void Top::show_start_prompt() {
    // The picture is made once and used again by later calls, which just reset and restart it.
    if (!top_start) {
        top_start = top_image("w_tap_start");
        top_start->name = "top_start";
        top_start->set_center();
        top_start->set_position(240, 630);
        top_start->touchable = false;
    }
    top_start->set_scale(S_d::english() ? 0.9 : 0.7);
    top_start->alpha = 0;
    top_sprite->add_child(top_start);
    clock().remove_tweens(top_start.get());
    // One hundred passes of one second, which is fifty slow fades in and out; start_tap ends them
    // early.
    clock().tween(top_start.get(), 1).animate(top_start->alpha, 1).reverse().repeat_count(100);
}

std::shared_ptr<New_button_top> Top::add_button(platform::Sprite& parent, const std::string& button_name,
                                                const std::string& label, double x, double y, bool big) {
    auto b = std::make_shared<New_button_top>(label, big);
    b->name = button_name;
    b->set_position(x, y);
    button_top_A.push_back(b);
    parent.add_child(b);
    // The button reacts from the moment it is added, so one that must stay inactive has to be
    // detached.
    attach(*b);
    return b;
}

std::shared_ptr<Text_input> Top::add_input(platform::Sprite& parent, const std::string& input_name, int max_length,
                                           const std::string& allowed, double x, double y, void (Top::*on_change)()) {
    auto input = std::make_shared<Text_input>(max_length, allowed);
    input->name = input_name;
    input->set_position(x, y);
    // The field calls back into this scene through the given member function after each change.
    input->on_change = [this, on_change] { (this->*on_change)(); };
    parent.add_child(input);
    return input;
}

// Builds both windows of a first run, closed. The "1st" window takes the name and password and is
// opened by start_tap; "2nd" confirms the registration and is opened by start_2. The message
// pictures added here are those that register_tap and re_login blink.
void Top::build_registration() {
    auto first = add_window("1st", 550, 550);
    const double cx = first->frame_width() / 2;
    add_text(*first, "t_t1", cx, 42);
    add_text(*first, "t_t2", cx, 72);
    add_text(*first, "t_t3", cx, 98);
    text_input1 = add_input(*first, "text_input1", 8, "", cx - 140, 118, &Top::change_1st);
    add_text(*first, "t_t4", cx, 185);
    add_text(*first, "t_t5", cx, 210);
    text_input2 = add_input(*first, "text_input2", 12, kPasswordCharacters, cx - 140, 228, &Top::change_1st);
    text_input2->set_masked(true);
    first->add_child(message("asset_manager_2", "t_t7", cx, 298, kWindowText));
    first->add_child(message("a2", "t_t13", cx, 290, kWindowText));
    first->add_child(message("a3", "t_t14", cx, 312, kWindowText));
    // Dark from the start because both fields are still empty; change_1st lights it up.
    add_button(*first, "1st_kettei", "touroku", cx + 90, 378)->to_dark();
    auto read = add_button(*first, "read", "read", cx - 90, 378);
    // Scaled to nothing in English, but still registered like the other buttons.
    if (S_d::english()) read->set_scale(0);

    auto second = add_window("2nd", 450, 250);
    add_text(*second, "t_t6", second->frame_width() / 2, 48);
    add_button(*second, "2nd_kettei", "w_ryokai", second->frame_width() / 2, 128);
}

// Lights the register button for a name of 1 to 7 characters and a password of at least 4. The
// name is counted in UTF-8 characters, so a three-character Japanese name counts 3 and not its 9
// bytes.
void Top::change_1st() {
    auto kettei = s_button_sprite("1st_kettei");
    if (!kettei || !text_input1 || !text_input2) return;
    const std::size_t name_length = platform::utf8::length(text_input1->text());
    const std::size_t password_length = text_input2->text().size();
    if (name_length == 0 || password_length <= 3 || name_length >= 8) kettei->to_dark();
    else kettei->to_normal();
}

// Chooses the action by the name of the touched object, so the names given to add_button are part
// of the behaviour and must match the ones here. It acts on the start of a touch, and ignores
// touches while S_d::exe() is set.
void Top::touch_event(platform::TouchEvent& e) {
    if (S_d::exe()) return;
    platform::DisplayObject* target = e.current_target();
    if (!target || !e.get_touch(target, platform::TouchPhase::began)) return;
    const std::string which = target->name;
    if (which == "touch_image") {
        start_tap();
    } else if (which == "read") {
        if (platform::Services* s = platform::Services::current()) s->browser().open(Settings::current().terms_page);
    } else if (which == "1st_kettei") {
        if (auto b = s_button_sprite("1st_kettei")) register_tap(*b);
    } else if (which == "2nd_kettei") {
        // Detached first, so a second tap cannot build a second hub while the loading screen fades
        // in.
        if (auto b = s_button_sprite("2nd_kettei")) detach(*b);
        phase_ = Phase::starting;
        make_title();
        loading();
    } else if (which == "mail") {
        send_mail();
    } else if (which == "data_move") {
        transfer_open();
    } else if (which == "cancel") {
        transfer_cancel();
    } else if (which == "3rd_kettei") {
        transfer_send();
    }
}

void Top::start_tap() {
    // Taken off before anything else, so one tap starts one flow.
    detach(*touch_image);
    if (top_start) clock().remove_tweens(top_start.get());
    // First run: the tap opens registration and no hub is built yet; that waits for the
    // registration-done window.
    if (S_d::none_save()) {
        if (top_start) top_start->remove_from_parent();
        if (auto w = s_window_top("1st")) open_window(*w, 0.5);
        return;
    }
    play("start", 0.5);
    phase_ = Phase::starting;
    make_title();
    start_count = 2;
    frame_id_ = add_enter_frame([this](double) {
        // From 2 the count goes to 1, 0 and -1, so loading starts on the third frame after the hub
        // was built.
        if (--start_count >= 0) return;
        remove_listener(frame_id_);
        frame_id_ = 0;
        loading();
    });
}

void Top::register_tap(New_button_top& button) {
    play("switch");
    press(button);
    const std::string name = text_input1->text();
    const std::string password = text_input2->text();
    // Checked again here, because the button keeps its handler while it is dark.
    if (name.empty() || password.size() <= 3) return;
    for (const auto& word : forbidden_words()) {
        // A word counts wherever it stands in the name, not just as the whole name. The window
        // stays open and the button keeps its handler, so the player can correct the name and tap
        // again.
        if (name.find(word) != std::string::npos) {
            blink("asset_manager_2");
            return;
        }
    }
    if (auto w = s_window_top("1st")) close_window(*w, 0.3);
    text_input1->blur();
    text_input2->blur();
    if (now_connecting) now_connecting->start();
    // No second request can be sent while this one runs; re_login attaches the button again if it
    // fails.
    detach(button);
    // Kept in a member because start_network reads it for each retry, after this call has
    // returned.
    registered_password_ = password;
    first_run_attempts_ = 0;
    phase_ = Phase::logging_in;
    start_network();
}

// Opens a support mail with the player's id, platform and version filled in, and does nothing
// where mail is not available. An id that is not text is left empty.
void Top::send_mail() {
    platform::Services* services = platform::Services::current();
    if (!services || !services->mail().available()) return;
    play("switch");
    const Value id = S_d::load_data("id");
    std::ostringstream version;
    version << S_d::version();
    // For version 1.52 on iOS the line reads "ID:", the id, then ",ios,ver.1.52".
    const std::string body = "ID:" + (id.is_string() ? id.get<std::string>() : std::string()) + "," +
                             S_d::plathome() + ",ver." + version.str() + "\n";
    const std::string subject = S_d::english() ? "Orvandel support" : "Orvandelサポート";
    // The confirmation picture and its sound follow only when compose reports success.
    if (services->mail().compose(Settings::current().support_mail, subject, body)) {
        blink("send_mail", 0.5, 0, true);
        play("touroku");
    }
}

}  // namespace kolvex
