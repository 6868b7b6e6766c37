// The stages of asset loading, the loading of the built folder into stores (pages included), the
// card-art regions prepare() cuts from them, and what a missing or malformed asset does: a log
// line, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Asset_list.h"
#include "core/G_d.h"
#include "core/S_d.h"
#include "core/TableParser.h"
#include "platform/log/Log.h"
#include "platform/display/AssetStore.h"
#include "platform/clock/Juggler.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/TextureAtlas.h"

namespace kolvex {
namespace {

namespace fs = std::filesystem;
using platform::AssetStore;

// Keeps the queue order, so the comparisons below check the order of loading as well as the files.
std::vector<std::string> paths(const std::vector<Asset_file>& files) {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f.path);
    return out;
}

// Collects log lines while it lives.
struct Captured_log {
    // Owned copies, because the sink receives views that need not outlive the call.
    std::vector<std::string> lines;
    platform::Log::Sink previous;
    Captured_log() {
        // The sink holds this object's address, so the object must stay where it was built until
        // the destructor puts the previous sink back.
        previous = platform::Log::set_sink([this](platform::Log::Level, std::string_view l) { lines.emplace_back(l); });
    }
    ~Captured_log() { platform::Log::set_sink(previous); }
    // Counts matching lines, not matches: a line that contains the part twice adds 1.
    int count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

// A file that cannot be opened gives an empty string, so callers notice it only through what they
// do with the text.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Asset_list, StagesQueueTheFilesTheRootSceneLoads) {
    EXPECT_EQ((std::vector<std::string>{"asset/top", "asset/word_3", "asset/text_3", "asset/sound/bgm/title.mp3",
                                        "asset/sound/bgm/menu.mp3"}),
              paths(Asset_list::title_stage(false)));
    // Preloading adds three sound effects after the three atlases, so the first of them takes
    // index 3, where title.mp3 stands without preloading.
    const auto preload = paths(Asset_list::title_stage(true));
    EXPECT_EQ(5u + 3u, preload.size());
    EXPECT_EQ("asset/sound/se/touroku.mp3", preload[3]);
    EXPECT_EQ((std::vector<std::string>{"asset/tex_2"}), paths(Asset_list::card_stage()));
    // The effect names matter only when preloading is on: then each becomes a sound path, in the
    // given order, ahead of the battle music.
    EXPECT_EQ((std::vector<std::string>{"asset/sound/bgm/battle.mp3", "asset/effect"}),
              paths(Asset_list::effect_stage(false, {"pi", "draw"})));
    EXPECT_EQ((std::vector<std::string>{"asset/sound/se/pi.mp3", "asset/sound/se/draw.mp3",
                                        "asset/sound/bgm/battle.mp3", "asset/effect"}),
              paths(Asset_list::effect_stage(true, {"pi", "draw"})));
    EXPECT_EQ((std::vector<std::string>{"asset/tex_1"}), paths(Asset_list::menu_stage()));
}

// Loads the built title, card and menu assets without a frame clock. GoogleTest makes a new
// fixture for each test, so no test sees textures another one added to these stores.
class Built_stores : public ::testing::Test {
protected:
    void SetUp() override {
        // Enqueuing comes first, because load_now works on what has been queued.
        Asset_list::enqueue(title, Asset_list::title_stage(false));
        Asset_list::enqueue(cards, Asset_list::card_stage());
        Asset_list::enqueue(menus, Asset_list::menu_stage());
        title.load_now();
        cards.load_now();
        menus.load_now();
    }
    AssetStore title{"asset_manager", KOLVEX_ASSET_DIR};
    AssetStore cards{"asset_manager_2", KOLVEX_ASSET_DIR};
    AssetStore menus{"asset_manager_1", KOLVEX_ASSET_DIR};
};

TEST_F(Built_stores, EveryPictureOfEveryPageResolvesByName) {
    ASSERT_TRUE(cards.atlas("tex_2"));
    int pages = 0;
    // The first page has no number and later ones do: tex_2.xml, tex_2.page1.xml, tex_2.page2.xml.
    // Counting stops at the first gap, so the pages must be numbered without holes.
    for (int k = 0; fs::exists(std::string(KOLVEX_ASSET_DIR) + "/tex_2" + (k ? ".page" + std::to_string(k) : "") + ".xml"); ++k)
        ++pages;
    // Every name of every page description is a texture of the store.
    for (int k = 0; k < pages; ++k) {
        const std::string xml = read(std::string(KOLVEX_ASSET_DIR) + "/tex_2" + (k ? ".page" + std::to_string(k) : "") + ".xml");
        // The searched text is six characters long, so the name starts at at + 6 and runs to the
        // next quote. Searching again from at + 1 finds the following entry.
        for (size_t at = xml.find("name=\""); at != std::string::npos; at = xml.find("name=\"", at + 1)) {
            const size_t end = xml.find('"', at + 6);
            std::string name = xml.substr(at + 6, end - at - 6);
            if (name.find('&') != std::string::npos) continue;  // escaped names: checked by the atlas tests
            ASSERT_TRUE(cards.has_texture(name)) << name << " of page " << k;
        }
    }
    EXPECT_TRUE(title.has_texture("w_tap_start"));
    EXPECT_TRUE(title.has_texture("to_title"));
    EXPECT_TRUE(menus.has_texture("menu_button"));
}

TEST(Asset_loading, TheTitleStageLoadsOverFramesWithRisingProgressToOne) {
    platform::Juggler clock;
    AssetStore store("asset_manager", KOLVEX_ASSET_DIR);
    Asset_list::enqueue(store, Asset_list::title_stage(false));
    std::vector<double> ratios;
    bool done = false;
    store.load_queue(clock, [&](double r) { ratios.push_back(r); }, [&] { done = true; });
    // The loading moves on only as the clock is advanced. The limit of 100 frames makes a stalled
    // load fail at the next assertion instead of looping forever.
    for (int frame = 0; frame < 100 && !done; ++frame) clock.advance_frame();
    ASSERT_TRUE(done);
    // Must stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(ratios.empty());
    EXPECT_DOUBLE_EQ(1.0, ratios.back());
    // Equal neighbours pass, so progress may stand still between reports but must not fall.
    EXPECT_TRUE(std::is_sorted(ratios.begin(), ratios.end()));
    EXPECT_TRUE(store.has_texture("w_tap_start") && store.has_texture("logo") && store.has_texture("pixel_n"));
}

TEST_F(Built_stores, PrepareCutsEveryCardArtRegionFromItsOwnPicture) {
    const auto* layout = TableParser::find_layout("C_card_data");
    ASSERT_NE(nullptr, layout);
    const Value card_data = TableParser::parse(*layout, read(std::string(KOLVEX_DATA_DIR) + "/card_data.txt"));
    ASSERT_TRUE(card_data.is_array() && !card_data.empty());
    // A separate store, because the global takes a shared pointer and prepare() works on the store
    // set there, leaving the fixture's own one alone.
    auto store = std::make_shared<AssetStore>("asset_manager_2", KOLVEX_ASSET_DIR);
    Asset_list::enqueue(*store, Asset_list::card_stage());
    store->load_now();
    G_d::asset_manager_2(store);
    // The card table is global, so the old one is kept and put back at the end for the tests that
    // follow.
    const Value saved = S_d::card_data();
    S_d::card_data(card_data);
    // Needs both globals in place: the store with the card pictures loaded, and the table with the
    // offsets.
    S_d::prepare();
    // The last card of a picture number sets its offsets.
    std::map<int, std::pair<int, int>> offsets;
    // Only monster rows count. Column 10 is the picture number and columns 11 and 12 are the x and
    // y offsets; assigning through the map lets a later row replace an earlier one.
    for (const Value& row : card_data)
        if (row[2] == "monster") offsets[row[10].get<int>()] = {row[11].get<int>(), row[12].get<int>()};
    ASSERT_FALSE(offsets.empty());
    for (const auto& [n, off] : offsets) {
        auto art = store->texture("monster_" + std::to_string(n));
        auto cut = store->texture("monster_card_" + std::to_string(n));
        ASSERT_TRUE(art && cut) << n;
        // The offsets are layout units; the picture has density() pixels to the unit.
        const double d = art->density();
        EXPECT_DOUBLE_EQ(cut->density(), d) << n;
        // With a density of 2, an offset of 10 and a picture at x 100 in the source, the cut must
        // start at x 120.
        EXPECT_EQ(art->region().x + off.first * d, cut->region().x) << n;
        EXPECT_EQ(art->region().y + off.second * d, cut->region().y) << n;
        // Together with the start checked above, this keeps the cut inside its own picture, so no
        // neighbour on a shared page shows through.
        EXPECT_LE(cut->region().right(), art->region().right()) << n;
        EXPECT_LE(cut->region().bottom(), art->region().bottom()) << n;
        EXPECT_DOUBLE_EQ(cut->width(), 80) << n;
        EXPECT_DOUBLE_EQ(cut->height(), 74) << n;
        EXPECT_EQ(art->source(), cut->source()) << n;  // cut from the same picture
    }
    EXPECT_TRUE(store->has_texture("deck_background_2"));
    S_d::card_data(saved);
    // Drops the global's reference, so later tests do not find this store through it.
    G_d::asset_manager_2(nullptr);
}

// Gives each test an empty folder of its own in which to build faulty assets.
class Scratch_folder : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name keeps the tests of this fixture in separate folders. Removing the folder
        // first clears what an interrupted run may have left.
        dir = fs::temp_directory_path() / ("kolvex-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Replaces a file of the same name, which the font test relies on. The stream closes on
    // return, so the text is on disk before anything loads it.
    void write(const std::string& name, const std::string& text) {
        std::ofstream out(dir / name, std::ios::binary);
        out << text;
    }
    fs::path dir;
};

TEST_F(Scratch_folder, MissingAndMalformedAtlasesAreLoggedAndTheRestStillLoads) {
    // Three kinds of fault are queued: this description breaks off inside a tag, the next is well
    // formed but has no picture, and "missing" has no files at all.
    write("broken.xml", "<TextureAtlas imagePath=\"broken.png\"><SubTexture name=");
    write("nopicture.xml", "<TextureAtlas imagePath=\"nopicture.png\"><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/></TextureAtlas>");
    // The one good atlas is queued last, so finding its texture proves that the faults before it
    // did not stop the loading.
    fs::copy_file(std::string(KOLVEX_ASSET_DIR) + "/word_3.xml", dir / "word_3.xml");
    fs::copy_file(std::string(KOLVEX_ASSET_DIR) + "/word_3.png", dir / "word_3.png");
    Captured_log log;
    AssetStore store("asset_manager", dir.string());
    Asset_list::enqueue(store, {{Asset_file::Kind::atlas, "asset/missing"},
                                {Asset_file::Kind::atlas, "asset/broken"},
                                {Asset_file::Kind::atlas, "asset/nopicture"},
                                {Asset_file::Kind::atlas, "asset/word_3"}});
    store.load_now();
    // A lower bound, so the test does not depend on the exact number of lines each fault produces.
    EXPECT_GE(static_cast<int>(log.lines.size()), 2);
    EXPECT_TRUE(store.has_texture("w_kettei"));
    // A missing picture gives nothing, reported once however often it is asked for.
    const size_t before = log.lines.size();
    EXPECT_EQ(nullptr, store.texture("no_such_picture"));
    EXPECT_EQ(nullptr, store.texture("no_such_picture"));
    EXPECT_EQ(before + 1, log.lines.size());
}

TEST_F(Scratch_folder, FontMapProblemsKeepTheDefaults) {
    auto& fonts = platform::FontRegistry::instance();
    // A copy of the current face, not a fixed name: the registry is shared by the whole process,
    // so another test may have changed it already.
    const auto before = fonts.face("yasashisa");
    Captured_log log;
    Asset_list::register_fonts(dir.string());  // no fonts.json
    write("fonts.json", "{not json");
    Asset_list::register_fonts(dir.string());
    // Valid JSON with two bad entries: a font file that does not exist, and a number where an
    // object belongs.
    write("fonts.json", "{\"yasashisa\": {\"file\": \"/nonexistent/font.ttc\"}, \"logo\": 3}");
    Asset_list::register_fonts(dir.string());
    // Covers all three calls, and fits one line for the absent file, one for the broken JSON and
    // one for each bad entry.
    EXPECT_EQ(4, log.count("fonts"));
    EXPECT_EQ(before.file, fonts.face("yasashisa").file);
}

// Registers into the shared registry and does not undo it, so the fonts stay set for tests that
// run later in the same process.
TEST(Asset_list, TheBuiltFontMapGivesTheFamiliesTheirFiles) {
    Asset_list::register_fonts(KOLVEX_ASSET_DIR);
    auto& fonts = platform::FontRegistry::instance();
    EXPECT_NE(std::string::npos, fonts.face("yasashisa").file.find("Bold"));
    EXPECT_NE(std::string::npos, fonts.face("logo").file.find("Regular"));
    EXPECT_TRUE(fonts.has_family("apple_font"));
}

}  // namespace
}  // namespace kolvex
