/*
 * Keeps a length-limited text and its display field in step, and routes the application's keyboard
 * text to one input per thread. A tap calls focus, which records this object in focused_input;
 * typed text then passes through type and set_text, where it is cut, shown and reported.
 */
#include "scenes/Text_input.h"

#include "platform/app/Application.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Image.h"
#include "platform/utf8.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

thread_local Text_input* focused_input = nullptr;

// Counts whole characters, not bytes: with a limit of 2, "aéb" becomes "aé", which is three bytes.
// A limit of zero or less gives an empty string.
std::string cut(const std::string& value, int max_chars) {
    const auto chars = platform::utf8::characters(value);
    std::string out;
    for (int i = 0; i < max_chars && i < static_cast<int>(chars.size()); ++i) out += chars[static_cast<std::size_t>(i)];
    return out;
}

}  // namespace

Text_input::Text_input(int max_chars_, double font_size) : max_chars(max_chars_) {
    platform::AssetStore* s = Toolkit::store("asset_manager_1");
    auto back = std::make_shared<platform::Image>(s ? s->texture("name_back") : nullptr);
    back->set_center();
    back->set_scale(0.8);
    add_child(back);
    // Without a texture the size falls back to 208 x 37, so the field is 196 wide and runs from x
    // -98 to 98, leaving 6 on both sides.
    const double w = back->texture() ? back->width() : 208;
    const double h = back->texture() ? back->height() : 37;
    field_ = std::make_shared<platform::TextField>(w - 12, h, "", "yasashisa", font_size);
    field_->set_v_align(platform::TextField::VAlign::center);
    field_->set_position(-w / 2 + 6, -h / 2);
    field_->touchable = false;
    add_child(field_);
    add_touch_listener([this](platform::TouchEvent& event) {
        if (event.get_touch(this, platform::TouchPhase::ended)) focus();
    });
}

Text_input::~Text_input() {
    // The text handler may outlive this object, so the pointer must be cleared here; another
    // input's focus is left alone.
    if (focused_input == this) focused_input = nullptr;
}

void Text_input::set_text(const std::string& value) {
    // The comparison uses the cut text, so typing "d" after "abc" with a limit of 3 changes
    // nothing and on_change stays silent.
    const std::string next = cut(value, max_chars);
    if (next == text_) return;
    text_ = next;
    field_->set_text(text_);
    if (on_change) on_change();
}

void Text_input::type(const std::string& typed, bool erase) {
    if (!erase) {
        set_text(text_ + typed);
        return;
    }
    auto chars = platform::utf8::characters(text_);
    if (chars.empty()) return;
    chars.pop_back();
    std::string out;
    for (const auto& c : chars) out += c;
    set_text(out);
}

void Text_input::focus() {
    focused_input = this;
    if (platform::Application* app = platform::Application::current()) {
        // The handler captures no object and looks up focused_input on arrival, so text follows
        // the focus.
        app->on_text([](const std::string& typed, bool erase) {
            if (focused_input) focused_input->type(typed, erase);
        });
    }
}

bool Text_input::focused() const { return focused_input == this; }

}  // namespace kolvex
