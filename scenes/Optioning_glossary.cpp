// The glossary window of the options screen: every entry of the current language as one scrolling
// text, narrowed to the entries whose search key contains the typed text.
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "scenes/Optioning.h"
#include "scenes/Scroll_text.h"
#include "utls/Text_input.h"
#include "utls/New_window.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

// A short row or a cell that is not a string reads as empty, so irregular table data does not
// throw.
std::string column(const Value& row, std::size_t i) {
    return row.is_array() && row.size() > i && row[i].is_string() ? row[i].get<std::string>() : std::string();
}

std::string replaced(std::string s, char from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains `from` cannot
    // cause an endless loop.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, 1, to);
    return s;
}

}  // namespace

std::string Optioning::glossary_text(const Value& table, const std::string& q, bool english) {
    std::string out;
    if (!table.is_array()) return out;
    for (const Value& row : table) {
        const std::string title_text = column(row, 0);
        // Both languages share one table, and a leading 'e' in the title marks an English row.
        const bool english_row = !title_text.empty() && title_text[0] == 'e';
        if (english_row != english) continue;
        // The match is case-sensitive. An empty query is found in every key and so keeps all rows
        // of the language.
        if (column(row, 1).find(q) == std::string::npos) continue;
        if (!english) {
            out += "【" + title_text + "】\n" + column(row, 2) + "\n\n";
        } else {
            // The marker letter is cut off, and '@' and '_' stand for commas and line breaks:
            // "a@b_c" becomes "a,b" with "c" on the next line.
            out += "[" + title_text.substr(1) + "]\n" + replaced(replaced(column(row, 2), '@', ","), '_', "\n") + "\n";
        }
    }
    return out;
}

void Optioning::make_glossary_window() {
    auto window = make_feature_window("yougosyu", 550, 800, "b_yougosyu");
    const double cx = window->pivot_x;
    auto inner = std::make_shared<New_window>(450, 450, "asset_manager_1", false, "scroll_back_");
    inner->set_position(cx, 350);
    inner->scale_y = 0.946;
    inner->touchable = false;
    window->add_child(inner);
    window->add_child(word("t_kensaku", cx - 110, 110, 0.5));
    text_input = std::make_shared<Text_input>(10, "", 18, "asset_manager_1", "name_back");
    text_input->name = "search";
    text_input->set_position(cx + 50, 110);
    // The callback is set before scroll_text exists, which is why search_change checks for it.
    text_input->on_change = [this] { search_change(); };
    window->add_child(text_input);
    make_button("w_close", "close_yougosyu", cx, 585, *window);

    Scroll_text::Custom_text_format format;
    format.font = Toolkit::english() ? "apple_font" : "yasashisa";
    format.size = 20;
    format.leading = 3;
    // The text view is only created here. open_glossary attaches it to the window on each opening,
    // after close_rule has taken it off.
    scroll_text = std::make_shared<Scroll_text>(format);
    scroll_text->set_scale(0.8);
    scroll_text->alpha = 0;
}

void Optioning::open_glossary() {
    auto window = s_window("yougosyu");
    scroll_text->set_position(55, 200);
    window->add_child(scroll_text);
    mode = "yougosyu";
    // The text is filled in before the slide starts, so the window arrives with its entries.
    search_change();
    scroll_text->alpha = 0;
    platform::Juggler& clock = Toolkit::clock();
    clock.remove_tweens(scroll_text.get());
    // The text fades in over 1 s, longer than the window's 0.5 s move, so it is still appearing
    // when the window comes to rest.
    clock.tween(scroll_text.get(), 1, "easeOut").animate(scroll_text->alpha, 1);
    to_left("yougosyu");
}

void Optioning::search_change() {
    // The whole text is rebuilt from the table on each change.
    if (scroll_text) scroll_text->set_text(glossary_text(S_d::yougosyu_data(), text_input->text(), Toolkit::english()));
}

}  // namespace kolvex
