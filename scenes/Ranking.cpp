/*
 * Posts for the table and turns the answer into rows on one redrawable layer, or into the failure
 * texts. make_ranking starts the caption and sends; a reply goes to ranking_complete and a
 * transport failure to ranking_error, to which ranking_complete also hands a reply it can't use.
 * Both ends slide the window in first, which stops the caption, then clear and refill the layer,
 * and release the lock last. The window stays hidden until then. Row numbers come from ranks,
 * which relies on the server's order because it compares neighbouring rows only.
 */
#include "scenes/Ranking.h"

#include <algorithm>
#include <cstdlib>

#include "core/S_d.h"
#include "core/WebServer.h"
#include "platform/clock/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/log/Log.h"
#include "scenes/Battling_art.h"
#include "scenes/Home_tap.h"
#include "scenes/Scene_words.h"
#include "scenes/Title.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Pixels.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

// Children are laid out at screen coordinates, so the window rests at x = 0. slide_from is 720,
// which makes slide_in start at 720 - 240 = 480, one backdrop width to the right.
constexpr double centre_x = 240, centre_y = 400, slide_from = 480 + 240;
constexpr double top_rule = 150, head_y = 165, first_row = 192;
constexpr double rank_x = 85, rate_x = 205, name_x = 360;
constexpr double column_rules[] = {35, 135, 275, 445};
constexpr double label_scale = 0.608;

// Strings are returned as they are because dump() would put quotes around them. A float with a
// whole value loses its fraction, so 1500.0 prints as "1500", while 1500.5 goes through dump().
std::string text_of(const Value& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (d == static_cast<double>(static_cast<long long>(d))) return std::to_string(static_cast<long long>(d));
    }
    return v.dump();
}

// A rating as a number for the run rule; text ratings are read, anything else matches nothing.
bool rate_value(const Value& v, double& out) {
    // On a false return `out` may still have been written, so callers must go by the result. Text
    // has to be a number to its last character: "1500" is read, "1500a" and "" are not.
    if (v.is_number()) {
        out = v.get<double>();
        return true;
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        char* end = nullptr;
        out = std::strtod(s.c_str(), &end);
        return !s.empty() && end && *end == '\0';
    }
    return false;
}

// Counts UTF-8 characters, not bytes, by skipping continuation bytes (binary 10xxxxxx). "ミカ" is
// six bytes and counts as 2.
std::size_t characters(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// `x` is the column's centre and `width` its width on screen. The field is scaled down after
// creation, so it is made wider by the same factor: 90 becomes about 148 before scaling.
std::shared_ptr<platform::TextField> column(double x, double width) {
    auto field = std::make_shared<platform::TextField>(width / label_scale, 1200, "", "yasashisa", 32,
                                                       platform::colors::black);
    field->set_h_align(platform::TextField::HAlign::center);
    field->set_scale(label_scale);
    field->set_position(x - width / 2, first_row - 17);
    field->touchable = false;
    return field;
}

}  // namespace

Ranking::Ranking(std::function<void(bool)> caption, std::function<void()> on_close)
    : caption_(std::move(caption)), on_close_(std::move(on_close)) {
    name = "ranking";
    auto backdrop = std::make_shared<platform::Quad>(480, 800, platform::colors::black);
    backdrop->alpha = 0.6;
    add_child(backdrop);
    auto panel = std::make_shared<New_window>(580, 950);
    panel->set_position(centre_x, centre_y);
    panel->touchable = false;
    add_child(panel);
    scene_words::add_word(*this, "b_ranking", centre_x, 50, 0.45);
    auto close = std::make_shared<New_button>("w_close");
    close->name = "close";
    close->set_position(centre_x, 730);
    close->set_scale(0.6);
    New_button* raw = close.get();
    close->add_touch_listener([this, raw](platform::TouchEvent& e) {
        // A tap is dropped while the lock is held, so the window can't be closed under a running
        // request.
        if (S_d::exe() || !home_tap::is_tap(e, raw)) return;
        if (SoundManagerS* s = Toolkit::sound(); s && s->soundIsAdded("switch")) s->playSound("switch");
        // The lock is taken before the callback, which then has to release it. Without a callback
        // it is released here, or input would stay blocked.
        S_d::exe(true);
        if (on_close_)
            on_close_();
        else
            S_d::exe(false);
    });
    add_child(close);
    button_A.push_back(close);
    // Added last, so the table draws over the panel and the close button; it takes no touches,
    // which leaves the button usable.
    layer = std::make_shared<New_Sprite>();
    layer->name = "ranking";
    layer->touchable = false;
    add_child(layer);
    sprite_A.push_back(layer);
    visible = false;
}

// The request callbacks hold a plain `this`. They look at this flag through a weak pointer first,
// so a reply that comes after the window is gone is ignored.
Ranking::~Ranking() { *alive_ = false; }

// `run` counts the rows that share the current rank, and a new rating moves the rank on by that
// count. For 1700, 1500, 1500, 1400 the second 1500 raises run to 2, so 1400 gets 2 + 2 = 4.
std::vector<int> Ranking::ranks(const std::vector<Value>& rates) {
    std::vector<int> out;
    int rank = 1, run = 0;
    double previous = 0;
    bool has_previous = false;
    for (const Value& r : rates) {
        double value = 0;
        const bool readable = rate_value(r, value);
        if (has_previous && readable && value == previous) {
            ++run;
        } else {
            if (!out.empty()) rank += run;
            run = 1;
        }
        out.push_back(rank);
        // An unreadable rating ties with nothing, not even another unreadable one, and it breaks a
        // run: 1500, null, 1500 rank 1, 2, 3.
        has_previous = readable;
        previous = value;
    }
    return out;
}

void Ranking::make_ranking() {
    ++requests;
    if (caption_) caption_(true);
    std::weak_ptr<bool> alive = alive_;
    WebServer::post(
        "ranking.php", {},
        [this, alive](const platform::UrlVariables& reply) {
            if (auto a = alive.lock(); a && *a) ranking_complete(reply);
        },
        [this, alive](const std::string& reason) {
            platform::Log::warning("ranking: the request failed (" + reason + ")");
            if (auto a = alive.lock(); a && *a) ranking_error();
        });
}

void Ranking::slide_in() {
    visible = true;
    platform::Juggler& clock = Toolkit::clock();
    // A slide still running from an earlier reply would go on changing x and alpha against the new
    // one.
    clock.remove_tweens(this);
    x = slide_from - centre_x;
    alpha = 0;
    clock.tween(this, 0.5, "easeOut").animate(x, 0).animate(alpha, 1);
    if (caption_) caption_(false);
}

void Ranking::draw_frame() {
    layer->remove_children();
    layer->image_A.clear();
    const auto rule = [this](const char* key, double px, double py, double rotation = 0) {
        auto image = battling::picture(key, px, py, 1);
        image->rotation = rotation;
        image->touchable = false;
        layer->add_child(image);
        layer->image_A.push_back(image);
    };
    // The lower edge is 192 - 13.5 + 26.7 * 15 = 579. The upright rules are centred between it and
    // top_rule, at 364.5.
    const double bottom = first_row - 13.5 + rule_gap * frame_rows;
    rule("ranking_yoko_0", centre_x, top_rule);
    rule("ranking_yoko_0", centre_x, first_row - 13.5);
    for (int i = 1; i < frame_rows; ++i) rule("ranking_yoko_1", centre_x, first_row - 13.5 + rule_gap * i);
    rule("ranking_yoko_0", centre_x, bottom);
    for (const double cx : column_rules) rule("ranking_tate_0", cx, (top_rule + bottom) / 2);
    for (const auto& [key, cx] : {std::pair{"t_rank", rank_x}, {"t_rate", rate_x}, {"t_name1", name_x}}) {
        auto head = battling::picture(key, cx, head_y, 0.6);
        head->touchable = false;
        layer->add_child(head);
    }
}

void Ranking::ranking_complete(const platform::UrlVariables& reply) {
    const std::string* raw = reply.get("ranking");
    const Value rows = S_d::network_data(reply, "ranking");
    // "no_result" is a valid answer for a table without rows, so it must not end in the
    // failed-connection texts.
    const bool no_result = raw && *raw == "no_result";
    if (!no_result && (!rows.is_array() || rows.empty())) {
        // Not a row-set reply: shown as a failed connection.
        platform::Log::warning("ranking: the reply holds no row set");
        ranking_error();
        return;
    }
    slide_in();
    // This empties the layer, so it has to run before crowns and columns are added.
    draw_frame();
    std::vector<Value> rates;
    // A row without a rating still adds a null, which keeps the indexes of rows, rates and rank in
    // step.
    for (const Value& row : rows) rates.push_back(row.is_object() && row.contains("rate") ? row["rate"] : Value());
    const std::vector<int> rank = ranks(rates);
    std::string ranks_text, rates_text, names_text;
    std::size_t longest = 1;
    // Each column is one text with a line per row. A missing name or rating adds a blank line, so
    // the three columns stay level.
    for (std::size_t i = 0; i < rank.size(); ++i) {
        const Value& row = rows[i];
        const std::string player = row.is_object() && row.contains("name") ? text_of(row["name"]) : "";
        longest = std::max(longest, characters(player));
        ranks_text += std::to_string(rank[i]) + "位\n";
        rates_text += text_of(rates[i]) + "\n";
        names_text += player + "\n";
        // Tied rows each get the crown of their shared rank, so ranks 1, 2, 2 show crown_2 twice.
        if (rank[i] <= 3) {
            auto crown = battling::picture("crown_" + std::to_string(rank[i]), rank_x - 28, first_row + row_height * static_cast<double>(i), 0.45);
            crown->name = "crown_" + std::to_string(rank[i]);
            crown->touchable = false;
            layer->add_child(crown);
            layer->image_A.push_back(crown);
        }
    }
    rank_column = column(rank_x, 90);
    rate_column = column(rate_x, 130);
    // The column moves 9 to the left for each character of the longest name after the first: five
    // characters give 360 - 36 = 324. `longest` starts at 1, so the unsigned subtraction can't
    // wrap when there are no names.
    name_column = column(name_x - 9.0 * static_cast<double>(longest - 1), 170);
    rank_column->set_text(ranks_text);
    rate_column->set_text(rates_text);
    name_column->set_text(names_text);
    // The lines follow the frame's rules: the leading makes up the font's own line skip to a row.
    auto probe = column(0, 100);
    probe->set_text("0");
    const double one = probe->text_bounds().height;
    probe->set_text("0\n0\n0");
    // Three lines are taller than one by two line skips, so half the difference is one skip. The
    // field is scaled afterwards, so the target is 27 / 0.608, about 44.4; a skip of 40 would need
    // a leading of about 4.4. If measuring gives no positive skip, 6 is used.
    const double skip = (probe->text_bounds().height - one) / 2;
    const double leading = skip > 0 ? row_height / label_scale - skip : 6;
    for (const auto& c : {rank_column, rate_column, name_column}) {
        c->set_leading(leading);
        layer->add_child(c);
    }
    S_d::exe(false);
}

void Ranking::ranking_error() {
    slide_in();
    layer->remove_children();
    layer->image_A.clear();
    // The old fields have just left the layer; dropping the pointers keeps them from passing for a
    // table on display.
    rank_column = rate_column = name_column = nullptr;
    for (const auto& [key, py] : {std::pair{"t_cannot_connect", 380.0}, {"t_cannot_connect_1", 420.0}}) {
        auto word = battling::picture(key, centre_x, py, 0.6);
        word->name = key;
        word->touchable = false;
        layer->add_child(word);
        layer->image_A.push_back(word);
    }
    S_d::exe(false);
}

std::shared_ptr<Ranking> open_ranking(Title& title, platform::Sprite& parent, std::function<void()> on_close) {
    auto window = std::make_shared<Ranking>(
        [&title](bool on) {
            if (!title.now_connecting) return;
            if (on)
                title.now_connecting->start();
            else
                title.now_connecting->stop();
        },
        std::move(on_close));
    parent.add_child(window);
    window->make_ranking();
    return window;
}

}  // namespace kolvex
