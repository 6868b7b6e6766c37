/*
 * Shows one saved battle as a picture, a text block and a key. The look is settled in the
 * constructor from the result text; set_data then fills the lines and looks the id up in the saved
 * list.
 */
#include "scenes/Replay_button.h"

#include "core/S_d.h"
#include "scenes/Battling_art.h"

namespace kolvex {
namespace {

std::string text_of(const Value& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

// A missing item reads as null, which text_of turns into "", so a short entry leaves gaps in the
// text instead of failing.
Value item(const Value& entry, std::size_t i) { return entry.is_array() && i < entry.size() ? entry[i] : Value(); }

}  // namespace

Replay_button::Replay_button(const std::string& result_text) {
    // The match is on the exact Japanese words; any other text gets the draw picture.
    const char* look = result_text == "勝利" ? "replay_win" : result_text == "敗北" ? "replay_lose" : "replay_draw";
    back = battling::picture(look, 0, 0, 0.8);
    back->name = "back";
    add_child(back);
    // The fallbacks are sizes after scaling and apply when the picture reports no size. The text
    // and the key are placed from these, measured from the centre.
    const double w = back->width() > 0 ? back->width() * 0.8 : 216;
    const double h = back->height() > 0 ? back->height() * 0.8 : 67;
    field = std::make_shared<platform::TextField>(w - 20, h + 10, "", "logo", 12, platform::colors::black);
    field->set_h_align(platform::TextField::HAlign::left);
    field->set_leading(2);
    field->set_position(-w / 2 + 10, -h / 2 + 3);
    field->touchable = false;
    add_child(field);
    key = battling::picture("icon_key", w / 2 - 20, -h / 2 + 18, 0.5);
    key->visible = false;
    key->touchable = false;
    add_child(key);
}

std::string Replay_button::kind_text(const std::string& type, bool english) {
    if (type == "rate") return english ? "Ranked" : "レート戦";
    if (type == "free") return english ? "Free" : "フリー戦";
    if (type == "friend") return english ? "Room" : "フレンド戦";
    return "";
}

void Replay_button::set_data(const Value& entry, const Value& locked) {
    id = text_of(item(entry, 1));
    field->set_text(kind_text(text_of(item(entry, 0)), S_d::english()) + " " + text_of(item(entry, 4)) + "\nvs " +
                    text_of(item(entry, 3)) + "\nID:" + id);
    bool found = false;
    // Only string items can match. An id that isn't listed leaves the lock state as it was.
    if (locked.is_array())
        for (const Value& l : locked)
            if (l.is_string() && l.get<std::string>() == id) found = true;
    if (found) lock();
}

void Replay_button::lock() {
    key->visible = true;
    locking = true;
}

void Replay_button::unlock() {
    key->visible = false;
    locking = false;
}

}  // namespace kolvex
