// Every message key the screens name resolves in the built atlases: the listed word, text and
// heading keys, the composed families, the battle prompts and the glyph sets.
#include <gtest/gtest.h>

#include <set>

#include "built_assets.h"
#include "core/content/NamedContent.h"
#include "named_keys.h"
#include "platform/utf8.h"
#include "tools/atlas/Make_atlas.h"
#include "tools/atlas/Table_text.h"
#include "tools/atlas/Text_renderer.h"

namespace kolvex::test {
namespace {

// Shares one set of loaded atlases among all tests of the suite. The tests build lists of keys and
// compare missing() with an empty string, so that a failure prints the names that were not found.
class Message_keys : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the XML files are not read again for each
    // test.
    static void SetUpTestSuite() {
        for (const char* a : {"top", "word_3", "text_3", "tex_1", "tex_2", "effect"}) atlases()[a] = load_built_atlas(a);
    }
    // Holding the map in a function-local static builds it on first use, and the set-up and every
    // lookup reach the same object.
    static std::map<std::string, Built_atlas>& atlases() {
        static std::map<std::string, Built_atlas> a;
        return a;
    }
    // An atlas name that was not loaded yields an empty entry with `loaded` false instead of an
    // error, so all its keys count as missing.
    static const Built_atlas& at(const std::string& a) { return atlases()[a]; }
    static bool anywhere(const std::string& key) {
        for (const auto& [n, a] : atlases())
            if (a.has(key)) return true;
        return false;
    }
    // Names of `keys` missing from `atlas` ("" = from every atlas), joined for the message.
    static std::string missing(const std::vector<std::string>& keys, const std::string& atlas = "") {
        std::string out;
        int n = 0;
        for (const auto& k : keys)
            if (!(atlas.empty() ? anywhere(k) : at(atlas).has(k))) {
                // The count goes on after the list stops growing: with 45 missing keys the text
                // starts with "45 missing:" and names the first 30.
                if (n++ < 30) out += " " + k;
            }
        return n ? std::to_string(n) + " missing:" + out : "";
    }
};

TEST_F(Message_keys, EveryAtlasIsBuilt) {
    for (const char* a : {"top", "word_3", "text_3", "tex_1", "tex_2", "effect"}) EXPECT_TRUE(at(a).loaded) << a;
}

TEST_F(Message_keys, BattlePromptsAndTheirComposedKeysAreInTheBattleAtlas) {
    std::vector<std::string> keys;
    for (int n = 1; n <= 49; ++n) keys.push_back("message_" + std::to_string(n));
    for (int n = 1; n <= 4; ++n) keys.push_back("message_marigan_" + std::to_string(n));
    keys.insert(keys.end(), {"message_marigan_ato", "message_marigan_koukan", "message_hand_limit_over",
                             "message_deck_out_penalty"});
    EXPECT_EQ("", missing(keys, "tex_2"));
}

TEST_F(Message_keys, PromptPicturesAre35PxPerCharacterPlus6By40) {
    const auto rows = atlas::read_table_text("battle_message_data", table_text("battle_message_data"));
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        // The table's second column is the number in the picture's key, the first is the text
        // drawn on it.
        const auto it = at("tex_2").regions.find("message_" + row[1]);
        ASSERT_NE(it, at("tex_2").regions.end()) << row[1];
        // The length is in characters, not bytes: "再接続中" takes 12 bytes in UTF-8 but counts as 4,
        // which gives 35 * 4 + 6 = 146.
        EXPECT_EQ(35 * static_cast<int>(platform::utf8::length(row[0])) + 6, it->second.width) << row[1];
        EXPECT_EQ(40, it->second.height) << row[1];
    }
    // The reconnecting notice, "再接続中": four characters.
    EXPECT_EQ(35 * 4 + 6, at("tex_2").regions.at("message_32").width);
}

TEST_F(Message_keys, HeadingsAreInTheMenuAtlas) {
    std::vector<std::string> keys;
    for (const auto& k : named_message_keys())
        if (k.rfind("b_", 0) == 0) keys.push_back(k);
    // Without this floor an empty key list would pass the check below, since nothing would be
    // missing from it.
    ASSERT_GE(keys.size(), 24u);
    EXPECT_EQ("", missing(keys, "tex_1"));
}

TEST_F(Message_keys, WordAndTextRowsLandInTheAtlasesTheirSetColumnNames) {
    for (const char* table : {"word_data", "text_data"}) {
        const bool words = std::string(table) == "word_data";
        for (const auto& row : atlas::read_table_text(table, table_text(table))) {
            if (row.size() < 3) continue;
            // The table may give a key with or without its prefix; it is added only when absent,
            // so that "w_cancel" does not become "w_w_cancel".
            const std::string key = row[1].rfind(words ? "w_" : "t_", 0) == 0 ? row[1] : (words ? "w_" : "t_") + row[1];
            // Each character of the column names one atlas, so "01" asks for the picture in both
            // tex_1 and tex_2. A '2' means word_3 or text_3 depending on the table, and characters
            // outside '0' to '2' are passed over.
            for (char set : row[2]) {
                const std::string atlas = set == '0' ? "tex_1" : set == '1' ? "tex_2" : words ? "word_3" : "text_3";
                if (set >= '0' && set <= '2') {
                    EXPECT_TRUE(at(atlas).has(key)) << key << " in " << atlas;
                }
            }
        }
    }
}

TEST_F(Message_keys, EveryWordAndTextKeyTheScreensNameHasAPicture) {
    bool words_real = false, texts_real = false;
    // Called only for the flag; the text itself is not needed here.
    table_text("word_data", &words_real);
    table_text("text_data", &texts_real);
    if (!words_real || !texts_real) GTEST_SKIP() << "the word and text tables are not in data/ yet";
    std::vector<std::string> keys = named_word_keys;
    keys.insert(keys.end(), named_text_keys.begin(), named_text_keys.end());
    // The "b_" headings are left out because they have a test of their own, which also fixes their
    // atlas.
    for (const auto& k : named_message_keys())
        if (k.rfind("b_", 0) != 0) keys.push_back(k);
    // Composed keys.
    for (int n = 0; n <= 11; ++n) keys.push_back("w_cpu_name_" + std::to_string(n));
    for (int n = 1; n <= 12; ++n) keys.push_back("w_month_" + std::to_string(n));
    for (int n = 0; n <= 9; ++n) keys.push_back("w_" + std::to_string(n));
    for (const char* mode : {"rate", "free", "friend"}) {
        keys.push_back(std::string("w_") + mode + "_battle");
        keys.push_back(std::string("w_") + mode + "_battle_1");
    }
    for (const char* jewel : {"topaz", "sapphire", "ruby", "emerald", "amethyst"}) keys.push_back(std::string("t_") + jewel);
    // The last part of the key stays 0 while the first two vary, giving ten keys from
    // "t_gempower_0_0_0" to "t_gempower_4_1_0".
    for (int j = 0; j < 5; ++j)
        for (int state = 0; state < 2; ++state) keys.push_back("t_gempower_" + std::to_string(j) + "_" + std::to_string(state) + "_0");
    for (int n = 1; n <= 8; ++n) keys.push_back("t_number_" + std::to_string(n));
    // No atlas is named, so a key passes when any of the loaded atlases has it.
    EXPECT_EQ("", missing(keys));
}

TEST_F(Message_keys, EveryKeyOfTheContentListHasAPicture) {
    EXPECT_EQ("", missing(named_message_keys()));
}

TEST_F(Message_keys, TitleScreenWordsAreInTheStartAtlases) {
    bool real = false;
    table_text("word_data", &real);
    if (!real) GTEST_SKIP() << "the word table is not in data/ yet";
    // These words must be in word_3 itself; a copy in another atlas does not count.
    EXPECT_EQ("", missing({"w_tap_start", "w_kettei", "w_cancel", "w_ryokai", "w_data_move"}, "word_3"));
}

TEST_F(Message_keys, NameGlyphsCoverLettersDigitsAndKanaInBothGlyphSets) {
    // The part after the prefix is the character drawn, so "mozi__" and "mozi_black__" are the
    // underscore in the two glyph sets.
    std::vector<std::string> keys = {"mozi__", "mozi_black__", "mozi_[", "mozi_]", "mozi_V", "mozi_S"};
    for (char c = 'A'; c <= 'Z'; ++c) keys.push_back(std::string("mozi_") + c);
    for (char c = '0'; c <= '9'; ++c) keys.push_back(std::string("mozi_black_") + c);
    // A sample of the kana: the first and last of each syllabary, the long-vowel mark and one
    // voiced sign.
    for (const char* kana : {"あ", "ん", "ア", "ン", "ー", "ヴ"}) {
        keys.push_back(std::string("mozi_") + kana);
        keys.push_back(std::string("mozi_black_") + kana);
    }
    EXPECT_EQ("", missing(keys, "tex_1"));
    EXPECT_EQ("", missing(keys, "tex_2"));
    // Lower-case letters are drawn with the upper-case glyphs, so none exists.
    EXPECT_FALSE(at("tex_1").has("mozi_a"));
}

TEST_F(Message_keys, DigitGlyphsHaveTheirStripWidths) {
    for (const char* colour : {"white", "green", "blue", "red"}) {
        for (int d = 0; d <= 9; ++d) {
            const std::string small = std::string("number_") + colour + "_" + std::to_string(d);
            const std::string big = std::string("number_big_") + colour + "_" + std::to_string(d);
            // Checked with ASSERT because regions.at() below throws on a missing name. The small
            // digits must be in both atlases, the big ones only in tex_2, where both widths are
            // measured.
            ASSERT_TRUE(at("tex_2").has(small) && at("tex_1").has(small)) << small;
            ASSERT_TRUE(at("tex_2").has(big)) << big;
            EXPECT_EQ(34, at("tex_2").regions.at(small).width);
            EXPECT_EQ(43, at("tex_2").regions.at(big).width);
        }
        EXPECT_TRUE(at("tex_2").has(std::string("number_") + colour + "_minus"));
    }
    EXPECT_EQ("", missing({"number_white_plus", "number_slash"}, "tex_1"));
    EXPECT_EQ("", missing({"number_white_plus", "number_slash"}, "tex_2"));
}

TEST_F(Message_keys, PixelLettersSpellTheThreeCaptions) {
    std::vector<std::string> keys;
    for (const char* caption : {"now connecting", "waiting for opponent", "searching for opponent"})
        for (const char* c = caption; *c; ++c)
            if (*c != ' ') keys.push_back(std::string("pixel_") + *c);
    EXPECT_EQ("", missing(keys, "top"));
    EXPECT_EQ("", missing(keys, "tex_1"));
}

}  // namespace
}  // namespace kolvex::test
