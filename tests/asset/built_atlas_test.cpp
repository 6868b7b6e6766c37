// The built atlases hold every picture of the picture manifest, with its size, within pages of at
// most 4096 x 4096, without overlaps; the sounds are all there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "built_assets.h"
#include "tools/art/Manifest.h"
#include "tools/atlas/Atlas_packer.h"

namespace kolvex::test {
namespace {

// A file that cannot be opened gives an empty string, so the callers fail at their own checks on
// the content.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Built_atlases, EveryManifestPictureIsBuiltAtItsSize) {
    const art::Manifest m = art::parse_manifest(read(KOLVEX_ART_MANIFEST));
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(m.errors.empty()) << m.errors.front();
    ASSERT_GT(m.entries.size(), 100u);
    std::map<std::string, Built_atlas> atlases;
    for (const auto& e : m.entries)
        for (const auto& a : e.atlases) {
            // Many entries share an atlas, so each one is loaded once and kept. An atlas that
            // failed to load is kept too, as an empty one, and its pictures then show up as
            // missing.
            if (!atlases.count(a)) atlases[a] = load_built_atlas(a);
            const Built_atlas& built = atlases[a];
            if (e.kind == "clip") {
                // A clip's frames are NAME0000 ...; the first and the last must be there.
                const int frames = std::stoi(e.args.at(0));
                char last[16];
                // Frames count from 0000, so the last one is the count less one: 15 frames end at
                // "0014".
                std::snprintf(last, sizeof last, "%04d", frames - 1);
                EXPECT_TRUE(built.has(e.name + "0000") && built.has(e.name + last)) << e.name << " in " << a;
                continue;
            }
            const auto it = built.regions.find(e.name);
            // The iterator is used just below, so a missing picture has to end the test here; a
            // wrong size only records a failure and the loop goes on.
            ASSERT_NE(it, built.regions.end()) << e.name << " missing from " << a;
            EXPECT_EQ(e.width, it->second.width) << e.name;
            EXPECT_EQ(e.height, it->second.height) << e.name;
        }
}

TEST(Built_atlases, ClipsHaveTheFrameCountsThatPaceTheirSteps) {
    const Built_atlas effect = load_built_atlas("effect");
    // Frames at 50 a second: "wlight" lasts the 0.3 s after which the rules go on by themselves.
    const std::map<std::string, int> frames = {{"wlight", 15}, {"attack", 12}, {"bakuha", 20}, {"cip", 20}};
    for (const auto& [clip, count] : frames) {
        int n = 0;
        // A frame name is the clip name plus four characters, so "attack" matches "attack0000" (6
        // + 4 = 10). The length check keeps out longer names that merely begin with the clip name.
        for (const auto& [name, r] : effect.regions)
            if (name.rfind(clip, 0) == 0 && name.size() == clip.size() + 4) ++n;
        EXPECT_EQ(count, n) << clip;
    }
}

TEST(Built_atlases, PagesStayWithinTheSizeLimitAndRegionsDoNotOverlap) {
    for (const char* a : {"top", "word_3", "text_3", "tex_1", "tex_2", "effect"}) {
        const Built_atlas atlas = load_built_atlas(a);
        ASSERT_TRUE(atlas.loaded) << a;
        for (const auto& [w, h] : atlas.page_sizes) {
            // The local variable does not hide the namespace here, because name lookup before "::"
            // ignores variables.
            EXPECT_LE(w, atlas::max_page_side) << a;
            EXPECT_LE(h, atlas::max_page_side) << a;
        }
        std::vector<std::pair<std::string, Built_region>> rs(atlas.regions.begin(), atlas.regions.end());
        for (const auto& [name, r] : rs) {
            // Pages and sizes are recorded in the same order, so the page number is the index;
            // at() throws if the two ever disagree.
            const auto [pw, ph] = atlas.page_sizes.at(static_cast<size_t>(r.page));
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= pw && r.y + r.height <= ph) << a << ":" << name;
        }
        // Ordering by page and then by left edge lets the scan below stop at the first region that
        // is on another page or starts beyond the right edge of the current one.
        std::sort(rs.begin(), rs.end(), [](const auto& l, const auto& r) {
            return std::tie(l.second.page, l.second.x) < std::tie(r.second.page, r.second.x);
        });
        for (size_t i = 0; i < rs.size(); ++i)
            for (size_t j = i + 1; j < rs.size() && rs[j].second.page == rs[i].second.page &&
                                   rs[j].second.x < rs[i].second.x + rs[i].second.width;
                 ++j) {
                // The loop condition has already established that the two share columns, so only
                // the rows are left to compare. Touching is allowed: a region at y 0 with height
                // 40 and another at y 40 do not overlap.
                const auto& p = rs[i].second;
                const auto& q = rs[j].second;
                EXPECT_FALSE(q.y < p.y + p.height && p.y < q.y + q.height)
                    << a << ": " << rs[i].first << " overlaps " << rs[j].first;
            }
    }
}

TEST(Built_atlases, ThePicturesPrepareCutsAreOnTheFirstPageOfTheCardAtlas) {
    // prepare() cuts its regions from the atlas "tex_2" itself, not from its later pages; the
    // creature pictures are files of their own (card_art/), on no page.
    const Built_atlas tex2 = load_built_atlas("tex_2");
    ASSERT_TRUE(tex2.has("deck_background") && tex2.has("card_background"));
    for (const auto& [name, r] : tex2.regions) {
        if (name == "deck_background" || name == "card_background") {
            EXPECT_EQ(0, r.page) << name;
        }
        // rfind with position 0 tests for a prefix: it returns 0 only when the name starts with
        // "monster_".
        EXPECT_NE(0u, name.rfind("monster_", 0)) << name;
    }
}

TEST(Built_assets, EverySoundOfTheSoundManagerIsAnMp3) {
    const std::vector<std::string> effects = {
        "action", "attack", "cancel", "card", "card_sureru", "coin", "death", "decide", "event", "gem_power",
        "samune", "soul", "summon", "turn", "win", "lose", "buying", "card_mekuru", "card_kira",
        "found_opponent", "gem", "deck", "name_kettei", "clear", "save", "present", "battle_start", "explosion",
        "garasu", "bakuha", "sibou", "summon_2", "pi", "move", "cip", "cip_2", "awake", "kira", "kira2", "draw",
        "add", "back", "yaburu", "change", "card_sureru_dai", "vanish", "deathrattle", "debuff", "buff", "use",
        "choice", "switch", "touroku", "start"};
    // Guards the list against a dropped or doubled line; adding a sound means raising this number
    // as well.
    ASSERT_EQ(51u + 3u, effects.size());
    // Accepts a leading ID3 tag or a bare MPEG frame, whose first 11 bits are all set: FF FB
    // passes, since FB & E0 is E0. A missing file reads as empty and fails both tests.
    auto is_mp3 = [](const std::string& path) {
        const std::string head = read(path).substr(0, 3);
        return head == "ID3" || (head.size() == 3 && static_cast<unsigned char>(head[0]) == 0xFF &&
                                 (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0);
    };
    for (const auto& e : effects) EXPECT_TRUE(is_mp3(asset_dir() + "/sound/se/" + e + ".mp3")) << e;
    for (const char* m : {"title", "menu", "battle"}) EXPECT_TRUE(is_mp3(asset_dir() + "/sound/bgm/" + m + ".mp3")) << m;
}

TEST(Built_assets, FontMapNamesTheThreeFamilies) {
    // The JSON is searched as plain text, not parsed. The quotes in the search strings make a
    // family match as a whole string and not as part of a longer name.
    const std::string fonts = read(asset_dir() + "/fonts.json");
    for (const char* family : {"\"yasashisa\"", "\"logo\"", "\"apple_font\""})
        EXPECT_NE(std::string::npos, fonts.find(family)) << family;
    for (const char* p : {"P_hikari", "P_kemuri", "P_star"})
        EXPECT_TRUE(std::filesystem::exists(asset_dir() + "/particle/" + p + ".json")) << p;
}

}  // namespace
}  // namespace kolvex::test
