/*
 * Renders the texts of the game's tables into named pictures, each with the list of atlases it
 * belongs to. make() goes through the tables one after another, picks the Japanese or English
 * column by english_, has r_ draw the text and passes the result to add(), which drops empty
 * pictures. The card rows are read once and serve three steps: the names, the shout letters
 * gathered from those names, and the effect texts, so the names must come before the letters.
 * glyph_sets() ends the run with single characters, digits and pixel letters.
 */
#include "tools/atlas/Make_atlas.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/utf8.h"
#include "tools/atlas/Card_effect_text.h"

namespace kolvex::atlas {

using art::Canvas;
using art::Rgba;

namespace {

const Rgba white{1, 1, 1, 1}, black{0, 0, 0, 1};

// A row shorter than the column asked for reads as empty text, so callers treat a missing column
// and a blank one alike.
std::string field(const Text_row& row, size_t i) { return i < row.size() ? row[i] : std::string(); }

// A key column may hold the whole key ("w_deck") or the part after the family prefix ("deck").
std::string with_prefix(const std::string& prefix, const std::string& key) {
    // Both "w_deck" and "deck" give "w_deck" for the prefix "w_".
    return key.rfind(prefix, 0) == 0 ? key : prefix + key;
}

// Turns a list of set numbers parted by dots into atlas names: "0.2" gives tex_1 and
// `start_atlas`. Spaces are ignored and other numbers dropped, so the result can be empty; make()
// handles that case.
std::vector<std::string> atlas_sets(const std::string& sets, const std::string& start_atlas) {
    std::vector<std::string> out;
    std::string cur;
    auto push = [&](const std::string& s) {
        if (s == "0") out.push_back("tex_1");
        if (s == "1") out.push_back("tex_2");
        if (s == "2") out.push_back(start_atlas);
    };
    for (char c : sets) {
        if (c == '.') {
            push(cur);
            cur.clear();
        } else if (c != ' ') {
            cur += c;
        }
    }
    // The last number has no dot after it and is still in `cur`.
    push(cur);
    std::sort(out.begin(), out.end());
    // std::unique removes only neighbouring duplicates, hence the sort before it; "0.1.0" gives
    // each atlas once.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// 5 x 7 pixel letters for the animated captions ("now connecting", "waiting for opponent",
// "searching for opponent"); '#' is a lit pixel.
const std::vector<std::pair<char, std::vector<const char*>>>& pixel_font() {
    // Holds just the characters those captions use. A caption with another letter needs an entry
    // here, with seven rows of five characters, since pixel_letter() reads that many without a
    // check.
    static const std::vector<std::pair<char, std::vector<const char*>>> f = {
        {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
        {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
        {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
        {'f', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."}},
        {'g', {".....", ".####", "#...#", "#...#", ".####", "....#", ".###."}},
        {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
        {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
        {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
        {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
        {'p', {".....", ".....", "####.", "#...#", "####.", "#....", "#...."}},
        {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
        {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
        {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
        {'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
        {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    };
    return f;
}

// Enlarges each lit pixel to a 4 by 4 block with a dark rim, on a canvas of 22 by 30 px. The
// one-pixel pad is the room the rim needs at the borders.
Canvas pixel_letter(const std::vector<const char*>& rows) {
    constexpr int cell = 4, pad = 1;
    Canvas c(5 * cell + 2 * pad, 7 * cell + 2 * pad);
    // All dark blocks are drawn before any white one. In a single pass the rim of a later pixel
    // would cover the white edge of its lit neighbour.
    for (int pass = 0; pass < 2; ++pass)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x) {
                if (rows[static_cast<size_t>(y)][x] != '#') continue;
                // In the dark pass a block grows by 1 px on each side: the top left pixel covers 0
                // to 5 in dark, then 1 to 4 in white.
                const int grow = pass == 0 ? 1 : 0;
                const Rgba col = pass == 0 ? Rgba{0.1f, 0.12f, 0.2f, 1} : white;
                for (int j = -grow; j < cell + grow; ++j)
                    for (int i = -grow; i < cell + grow; ++i)
                        c.blend(pad + x * cell + i, pad + y * cell + j, col, 1.0f);
            }
    return c;
}

}  // namespace

// Fallback texts: make() draws one only when battle_message_data has no row for its key. The keys
// are whole picture names, prefix included.
const std::vector<Builtin_text>& board_notice_texts() {
    static const std::vector<Builtin_text> t = {
        {"message_hand_limit_over", "手札の上限を超えました", "Your hand is full"},
        {"message_deck_out_penalty", "デッキ切れのダメージ", "Deck out damage"},
    };
    return t;
}

// Collects each character once, in order of first appearance: the fixed phrases first, then the
// card names. The set only answers whether a character was seen; the vector keeps the order, which
// is also the order of the pictures.
std::vector<std::string> Make_atlas::shout_characters(const std::vector<std::string>& card_names, bool english) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    auto take = [&](const std::string& text) {
        for (const auto& ch : platform::utf8::characters(text))
            if (ch != "\n" && seen.insert(ch).second) out.push_back(ch);
    };
    if (english) {
        for (const char* fixed : {"The Force !", "Awake Jewel !", " !"}) take(fixed);
    } else {
        for (const char* fixed : {"ジュエルを覚醒！", "フォースを発動！", "を召喚！", "の祝福！"}) take(fixed);
    }
    for (const auto& n : card_names) take(n);
    return out;
}

Canvas Make_atlas::prompt(const std::string& text) {
    // In Japanese the width passed is 35 px for each character plus 6, so ten characters ask for
    // 356. English passes 0 instead of a width counted by characters.
    Text_style s{"yasashisa", 35, white, {{0, black, 3.2f, 30, 2}}, false};
    const int len = static_cast<int>(platform::utf8::length(text));
    return r_.lines(s, text, english_ ? 0 : 35 * len + 6, 40);
}

// Height in pixels that an effect text may take: 99, or 89 in English, because 99 / 1.1 comes out
// just under 90 in floating point and the cast cuts the fraction. card_effect() fits the text to
// it and make() checks the result against it.
int Make_atlas::card_effect_box(bool english) {
    // The text plate of the card face holds eight 12 px lines, as much as one page of a large
    // card; the English picture is drawn at 1.1 times its size.
    constexpr int plate = 12 * 8 + 3;
    return english ? static_cast<int>(plate / 1.1) : plate;
}

Canvas Make_atlas::card_effect(const std::vector<std::string>& lines) {
    constexpr int width = 153, size = 12, pitch = 12, smallest = 6;
    const int box = card_effect_box(english_);
    Text_style s{"logo", size, black, {}, true};
    // A text that needs more than the plate is set smaller: the largest size whose wrapped lines
    // fit at a pitch no tighter than the size, so that the compact and hand cards still show the
    // whole text inside the plate. Texts that fit keep 12 px at a 12 px pitch.
    for (int k = size; k >= smallest; --k) {
        s.size = k;
        // Wrapping depends on the size, so the lines are counted anew for each one. The minimum of
        // 1 keeps the division below from dividing by zero.
        const int n = std::max<int>(1, static_cast<int>(r_.wrap_block(s, lines, width).size()));
        // Nine lines in the 99 px box give 96 / 9 = 10. Sizes 12 and 11 are refused, and size 10
        // is taken if the text still wraps to nine lines. With eight lines or fewer the pitch
        // stays at 12.
        const int fit = std::min(pitch, (box - 3) / n);
        if (fit >= k) return r_.block(s, lines, width, fit);
    }
    return r_.block(s, lines, width, smallest);  // taller than the plate; make() reports it
}

// Every picture goes into `out` through here, so an empty canvas is reported and left out in one
// place and callers need no check of their own. The name is then simply absent from the atlas.
void Make_atlas::add(std::vector<Atlas_picture>& out, const std::string& name,
                     std::vector<std::string> atlases, Canvas c) {
    if (c.width() == 0 || c.height() == 0) {
        std::fprintf(stderr, "atlas: %s rendered empty; skipped\n", name.c_str());
        return;
    }
    out.push_back({name, std::move(atlases), std::move(c)});
}

std::vector<Atlas_picture> Make_atlas::make(const Text_sources& src) {
    std::vector<Atlas_picture> out;
    // Only reports a missing glyph; the picture is still made from the text as it is.
    const auto check_font = [&](const std::string& table, size_t row, const std::string& text) {
        if (!r_.covers("yasashisa", text))
            std::fprintf(stderr, "atlas: %s row %zu: a character of \"%s\" has no glyph in the font\n",
                         table.c_str(), row, text.c_str());
    };
    // 1. Battle prompts.
    const auto messages = read_table_text("battle_message_data", src.battle_message_data);
    std::set<std::string> have;
    for (size_t i = 0; i < messages.size(); ++i) {
        const auto& row = messages[i];
        const std::string key = field(row, 1);
        if (key.empty()) {
            std::fprintf(stderr, "atlas: battle_message_data row %zu has no key; skipped\n", i);
            continue;
        }
        // An empty English column falls back to column 0, so an untranslated row still gets a
        // picture. The English column differs by table: 2 here, 4 for cards, 3 for the other
        // texts.
        std::string text = shown_text(english_ && !field(row, 2).empty() ? field(row, 2) : field(row, 0));
        check_font("battle_message_data", i, text);
        const std::string name = with_prefix("message_", key);
        // Stores the name with its prefix, so a row keyed with or without "message_" replaces the
        // built-in text of that name.
        have.insert(name);
        add(out, name, {"tex_2"}, prompt(text));
    }
    for (const auto& b : board_notice_texts())
        if (!have.count(b.key)) add(out, b.key, {"tex_2"}, prompt(english_ ? b.english : b.japanese));
    // 2. Big words.
    const auto big = read_table_text("big_word_data", src.big_word_data);
    for (size_t i = 0; i < big.size(); ++i) {
        const auto& row = big[i];
        // Unlike the other keyed tables, rows without a key are passed over here without a
        // message.
        if (field(row, 1).empty()) continue;
        const std::string text = shown_text(english_ && !field(row, 3).empty() ? field(row, 3) : field(row, 0));
        check_font("big_word_data", i, text);
        Text_style s{"yasashisa", 70, black, {{0, white, 5, 30, 2}}, false};
        add(out, with_prefix("b_", field(row, 1)), {"tex_1"},
            r_.lines(s, text, english_ ? 0 : 70 * static_cast<int>(platform::utf8::length(text)) + 7, 76));
    }
    // 3. Card names.
    const auto cards = read_table_text("card_data", src.card_data);
    std::vector<std::string> names;
    // A card's id is its row index, and its name and effect pictures are numbered by it. Inserting
    // a row in the middle of the table renumbers the pictures of all cards after it.
    for (size_t id = 0; id < cards.size(); ++id) {
        const std::string name = shown_text(english_ && !field(cards[id], 4).empty() ? field(cards[id], 4)
                                                                                     : field(cards[id], 0));
        names.push_back(name);
        check_font("card_data", id, name);
        Text_style s{"yasashisa", 30, white, {{0.7f, black, 5, 10, 1}}, false};
        add(out, "card_name_" + std::to_string(id), {"tex_2"},
            r_.lines(s, name, english_ ? 0 : 30 * static_cast<int>(platform::utf8::length(name)) + 4, 34));
    }
    // 4. Words and 5. texts.
    for (int pass = 0; pass < 2; ++pass) {
        // Both tables have the same columns and differ only in prefix, style and start atlas, so
        // one loop body serves both.
        const bool words = pass == 0;
        const auto rows = read_table_text(words ? "word_data" : "text_data", words ? src.word_data : src.text_data);
        const char* table = words ? "word_data" : "text_data";
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            if (field(row, 1).empty()) {
                std::fprintf(stderr, "atlas: %s row %zu has no key; skipped\n", table, i);
                continue;
            }
            // Set number 2 stands for a different atlas in each table: word_3 for words, text_3
            // for texts.
            auto atlases = atlas_sets(field(row, 2), words ? "word_3" : "text_3");
            if (atlases.empty()) {
                std::fprintf(stderr, "atlas: %s row %zu (%s): no atlas set; put in tex_1\n", table, i,
                             field(row, 1).c_str());
                // A row without a usable set number still gets a picture, so a slip in that column
                // does not lose the text.
                atlases = {"tex_1"};
            }
            const std::string text = shown_text(english_ && !field(row, 3).empty() ? field(row, 3) : field(row, 0));
            check_font(table, i, text);
            // The width follows the longest line, not the whole text: a line break sets the count
            // back to 0. Lines of 2 and 3 characters give 3, and so 35 * 3 + 4 = 109 px.
            size_t longest = 0;
            {
                size_t cur = 0;
                for (const auto& ch : platform::utf8::characters(text)) {
                    cur = ch == "\n" ? 0 : cur + 1;
                    longest = std::max(longest, cur);
                }
            }
            const int min_w = english_ ? 0 : 35 * static_cast<int>(longest) + 4;
            Text_style s = words ? Text_style{"yasashisa", 35, white, {{0.7f, black, 3, 10, 1}}, false}
                                 : Text_style{"yasashisa", 35, black, {{0, white, 6, 10, 1}}, false};
            add(out, with_prefix(words ? "w_" : "t_", field(row, 1)), atlases, r_.lines(s, text, min_w, 40));
        }
    }
    // 6. Shout letters.
    {
        Text_style s{"yasashisa", 50, white, {{1, black, 5, 20, 1}}, false};
        // Takes `names` as filled in step 3, already in the chosen language, so the letters match
        // the card name pictures.
        for (const auto& ch : shout_characters(names, english_)) add(out, "voice_" + ch, {"tex_2"}, r_.glyph(s, ch, 55, 54));
    }
    // 7. Card effect texts.
    const Value skills = parse_table("skill_data", src.skill_data);
    for (size_t id = 0; id < cards.size(); ++id) {
        std::vector<int> unknown;
        // Unknown skills are named on stderr with their card, and the text is composed from the
        // remaining ones.
        const Card_effect e = compose_card_effect(int_list(field(cards[id], 6)), skills, &unknown, english_);
        for (int u : unknown)
            std::fprintf(stderr, "atlas: card_data row %zu names skill %d, which the skill table lacks\n", id, u);
        // A card without text gets no picture; code that looks it up must accept its absence, as
        // the card sample does.
        if (e.line_count == 0) continue;
        Canvas text = card_effect(e.lines);
        // Happens when even the smallest size did not fit. The picture is kept at its full height
        // and only reported.
        if (text.height() > card_effect_box(english_))
            std::fprintf(stderr, "atlas: card_data row %zu: the effect text is taller than the card's text plate\n", id);
        add(out, "card_effect_" + std::to_string(id), {"tex_2"}, std::move(text));
    }
    std::vector<std::string> cpu_names;
    for (const auto& row : read_table_text("cpu_data", src.cpu_data)) cpu_names.push_back(field(row, 0));
    glyph_sets(out, cpu_names);
    return out;
}

void Make_atlas::glyph_sets(std::vector<Atlas_picture>& out, const std::vector<std::string>& cpu_names) {
    // Name glyphs: ASCII (letters in upper case only), kana, full-width forms, a few marks, and
    // every character of the CPU opponents' names (their names are set in these glyphs).
    std::vector<std::string> chars;
    std::set<std::string> seen;
    // Gathers the characters without duplicates, so the ranges, the marks and the CPU names may
    // overlap.
    auto take = [&](const std::string& ch) {
        if (ch.empty() || ch == " " || ch == "\u3000" || ch == "\n") return;
        // The size test limits this to one-byte characters: full-width small letters take several
        // bytes in UTF-8 and are kept.
        if (ch.size() == 1 && ch[0] >= 'a' && ch[0] <= 'z') return;
        if (seen.insert(ch).second) chars.push_back(ch);
    };
    for (char32_t c = 0x21; c <= 0x7E; ++c) take(platform::utf8::encode(c));
    for (char32_t c = 0x3041; c <= 0x3096; ++c) take(platform::utf8::encode(c));
    // The range ends before "・" and "ー", which is why the list of marks below names them.
    for (char32_t c = 0x30A1; c <= 0x30FA; ++c) take(platform::utf8::encode(c));
    for (char32_t c = 0xFF01; c <= 0xFF5E; ++c) take(platform::utf8::encode(c));
    for (const char* m : {"ー", "・", "、", "。", "〜", "♪", "☆", "★", "♡", "「", "」"}) take(m);
    for (const auto& n : cpu_names)
        for (const auto& ch : platform::utf8::characters(n)) take(ch);
    const Text_style plain{"yasashisa", 26, white, {{0, black, 3, 8, 2}}, false};
    const Text_style dark{"yasashisa", 26, black, {{0, white, 3, 8, 2}}, false};
    for (const auto& ch : chars) {
        // Here an uncovered character is left out, whereas a table text with a missing glyph is
        // still drawn.
        if (!r_.covers("yasashisa", ch)) {
            std::fprintf(stderr, "atlas: no glyph for name character \"%s\"; it falls back to mozi__\n", ch.c_str());
            continue;
        }
        // At least 10 px, so narrow marks keep some width: an advance of 3 gives 10, one of 26
        // gives 32. Both colours use this one width, so changing colour does not shift a name's
        // letters.
        const int w = std::max(10, r_.advance(plain, ch) + 6);
        add(out, "mozi_" + ch, {"tex_1", "tex_2"}, r_.glyph(plain, ch, w, 34));
        add(out, "mozi_black_" + ch, {"tex_1", "tex_2"}, r_.glyph(dark, ch, w, 34));
    }
    // Digits.
    const std::vector<std::pair<std::string, Rgba>> colours = {
        {"white", white}, {"green", {0.55f, 1.0f, 0.45f, 1}}, {"blue", {0.45f, 0.75f, 1.0f, 1}},
        {"red", {1.0f, 0.38f, 0.35f, 1}}};
    for (const auto& [cname, col] : colours) {
        // The strips overlap their cells by their gaps (34 px cells at -2 to -10; 43 px cells at
        // -20, an advance of 23 px): a big digit is drawn about that wide, centred in its cell, so
        // two digits do not run into each other and a card number stays on its 42 px badge.
        const Text_style small{"yasashisa", 48, col, {{0, {0.08f, 0.08f, 0.1f, 1}, 4, 12, 2}}, false};
        const Text_style big{"yasashisa", 40, col, {{0, {0.08f, 0.08f, 0.1f, 1}, 4, 12, 2}}, false};
        // The small digits go into both atlases, the big ones into tex_2 only. The 43 by 54 cell
        // is relied on by the card sample, which centres digits by half of it.
        for (int d = 0; d <= 9; ++d) {
            add(out, "number_" + cname + "_" + std::to_string(d), {"tex_1", "tex_2"},
                r_.glyph(small, std::to_string(d), 34, 40));
            add(out, "number_big_" + cname + "_" + std::to_string(d), {"tex_2"},
                r_.glyph(big, std::to_string(d), 43, 54));
        }
        add(out, "number_" + cname + "_minus", {"tex_1", "tex_2"}, r_.glyph(small, "-", 24, 40));
        // Plus and slash exist in white only, while the minus above is made in every colour.
        if (cname == "white") {
            add(out, "number_white_plus", {"tex_1", "tex_2"}, r_.glyph(small, "+", 30, 40));
            add(out, "number_slash", {"tex_1", "tex_2"}, r_.glyph(small, "/", 24, 40));
        }
    }
    // Pixel letters, for the start screens and the menus.
    for (const auto& [ch, rows] : pixel_font())
        add(out, std::string("pixel_") + ch, {"top", "tex_1"}, pixel_letter(rows));
}

}  // namespace kolvex::atlas
