/*
 * Holds one string of accepted characters and mirrors it into a text field, with a bar appended
 * while the input has focus. A touch calls focus(), which records the input in a thread-local
 * pointer and installs a handler on the running application; typed text and backspaces arriving
 * there both end in set_text, where filtering, cutting, redrawing and the change callback happen.
 * blur() undoes both halves of focus().
 */
#include "utls/Text_input.h"

#include "platform/app/Runtime.h"
#include "platform/display/AssetStore.h"
#include "platform/utf8.h"
#include "utls/Toolkit.h"

namespace kolvex {

namespace {
// The input that holds the keyboard on this device (thread).
thread_local Text_input* focused_input = nullptr;
constexpr double kPad = 10;
}  // namespace

Text_input::Text_input(int max_length, std::string allowed, double font_size, const std::string& store,
                       const std::string& background)
    : max_length_(max_length), allowed_(std::move(allowed)) {
    platform::AssetStore* s = Toolkit::store(store);
    back_ = std::make_shared<platform::Image>(s ? s->texture(background) : nullptr);
    add_child(back_);
    const double w = back_->width() > 0 ? back_->width() : 280, h = back_->height() > 0 ? back_->height() : 46;
    field_ = std::make_shared<platform::TextField>(w - 2 * kPad, h, "", "yasashisa", font_size, platform::colors::black);
    field_->set_v_align(platform::TextField::VAlign::center);
    field_->x = kPad;
    field_->touchable = false;
    add_child(field_);
    add_touch_listener([this](platform::TouchEvent& e) {
        if (e.get_touch(this, platform::TouchPhase::began)) focus();
    });
    add_removed_from_stage([this] { blur(); });
}

Text_input::~Text_input() {
    // The installed handler captures this object, so it has to be removed while the members are
    // still alive.
    if (focused_input == this) blur();
}

std::string Text_input::filtered(const std::string& utf8) const {
    std::string out;
    for (const auto& ch : platform::utf8::characters(utf8)) {
        if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x20) continue;
        // With a non-empty set only single-byte characters can pass; a multi-byte one is dropped
        // before the set is searched.
        if (!allowed_.empty() && (ch.size() != 1 || allowed_.find(ch[0]) == std::string::npos)) continue;
        out += ch;
    }
    return out;
}

void Text_input::set_text(const std::string& text) {
    std::string next;
    std::size_t n = 0;
    for (const auto& ch : platform::utf8::characters(filtered(text))) {
        if (static_cast<int>(n) >= max_length_) break;
        next += ch;
        ++n;
    }
    // Typing into a full input ends here: with a maximum of 3, "abc" plus "d" is cut back to
    // "abc", so nothing is redrawn or reported.
    if (next == text_) return;
    text_ = std::move(next);
    show();
    if (on_change) on_change();
}

void Text_input::type(const std::string& utf8) { set_text(text_ + utf8); }

void Text_input::backspace() {
    auto chars = platform::utf8::characters(text_);
    if (chars.empty()) return;
    chars.pop_back();
    std::string next;
    for (const auto& c : chars) next += c;
    set_text(next);
}

bool Text_input::focused() const { return focused_input == this; }

void Text_input::focus() {
    platform::Runtime* app = platform::Runtime::current();
    if (!app) return;
    // The old holder's blur() clears the application's handler, so it must run before the new one
    // is installed.
    if (focused_input && focused_input != this) focused_input->blur();
    focused_input = this;
    app->on_text([this](const platform::TextEdit& edit) {
        if (edit.backspace) backspace();
        else type(edit.text);
    });
    show();
}

void Text_input::blur() {
    // Without this test an unfocused input leaving the stage would clear the handler of the one
    // that has focus.
    if (focused_input != this) return;
    focused_input = nullptr;
    if (platform::Runtime* app = platform::Runtime::current()) app->on_text({});
    show();
}

void Text_input::set_masked(bool masked) {
    masked_ = masked;
    show();
}

void Text_input::show() {
    std::string shown;
    if (masked_)
        for (std::size_t i = 0; i < platform::utf8::length(text_); ++i) shown += "\u2022";
    else
        shown = text_;
    field_->set_text(focused() ? shown + "|" : shown);
}

}  // namespace kolvex
