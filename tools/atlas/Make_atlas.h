#pragma once
// The text-atlas renderer: turns the text tables (words, big words, texts, battle messages), the
// card names and composed card-effect texts into text pictures, and draws the glyph sets ("voice_",
// "mozi_", "pixel_", "number_", "number_big_"), each tagged with the atlases that carry it.
// Run at build time by the asset generator (tools/atlas/main.cpp); the game never renders text
// into pictures itself.
#include <string>
#include <vector>

#include "tools/art/Canvas.h"
#include "tools/atlas/Table_text.h"
#include "tools/atlas/Text_renderer.h"

namespace kolvex::atlas {

// The embedded tables the renderer reads, as their text (empty when a table is not there yet).
struct Text_sources {
    std::string card_data, skill_data, cpu_data;
    std::string word_data, big_word_data, text_data, battle_message_data;
};

struct Atlas_picture {
    std::string name;
    std::vector<std::string> atlases;  // "top", "word_3", "text_3", "tex_1", "tex_2"
    art::Canvas picture;
};

class Make_atlas {
public:
    Make_atlas(Text_renderer& renderer, bool english) : r_(renderer), english_(english) {}

    // Renders every entry. Problems (rows without a key, unknown skills, characters the font
    // lacks) are logged to stderr with table and row, and the entry is skipped or drawn plainly.
    std::vector<Atlas_picture> make(const Text_sources& src);

    // The shout letters: every character of the fixed shouts, then of every card name, each once,
    // in first-seen order (spaces included in English, where the line holds them).
    static std::vector<std::string> shout_characters(const std::vector<std::string>& card_names,
                                                     bool english = false);

    // Text looks, exposed for the tests.
    art::Canvas prompt(const std::string& text);
    art::Canvas card_effect(const std::vector<std::string>& lines);
    // The tallest effect picture the card's text plate holds (English pictures are drawn larger).
    static int card_effect_box(bool english);

private:
    void add(std::vector<Atlas_picture>& out, const std::string& name,
             std::vector<std::string> atlases, art::Canvas c);
    void glyph_sets(std::vector<Atlas_picture>& out, const std::vector<std::string>& cpu_names);

    Text_renderer& r_;
    bool english_;
};

// Built-in prompts the board shows that the battle message table does not hold.
struct Builtin_text {
    const char* key;
    const char* japanese;
    const char* english;
};
const std::vector<Builtin_text>& board_notice_texts();

}  // namespace kolvex::atlas
