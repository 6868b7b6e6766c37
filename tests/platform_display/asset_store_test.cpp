// Asset stores: loading over frames with progress, lookups by name across atlases, the sound
// loader hook, and missing names and files reported once without a crash.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"

namespace kolvex::platform {
namespace {

// Each test gets its own directory of small atlases and one sound file and reads it through an
// AssetStore. Names are queued first, then load_now() reads them at once, or load_queue() leaves
// the work to a Juggler and proceeds as the test advances its frames. The sound loader is set on
// the class and not on one store, so it is cleared after each test along with the directory.
class AssetStoreTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    void SetUp() override {
        // The test's name is part of the path, so tests run at the same time in separate processes
        // do not delete each other's files.
        root = std::filesystem::temp_directory_path() /
               ("kolvex_assets_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(root / "sound" / "se");
        // frame_1 comes before frame_0 here and frame_2 sits in another atlas, so a sorted result
        // cannot come from file order.
        atlas("top", {"title", "frame_1", "frame_0"});
        atlas("tex_1", {"button", "frame_2"});
        std::ofstream(root / "sound" / "se" / "pi.mp3") << "not really mp3";
    }
    void TearDown() override {
        // A loader may refer to locals of the test body, which are already gone by now, so it must
        // not stay installed.
        AssetStore::set_sound_loader(nullptr);
        std::filesystem::remove_all(root);
    }
    void atlas(const std::string& name, const std::vector<std::string>& regions) {
        // Each region is a 16 by 16 cell in one row: three names give a sheet of 48 by 16 with
        // cells at x 0, 16 and 32.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16 * static_cast<int>(regions.size()), 16, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
        IMG_SavePNG(s, (root / (name + ".png")).string().c_str());
        SDL_FreeSurface(s);
        // The stream closes when the method returns, so the XML is complete on disk before a store
        // reads it.
        std::ofstream xml(root / (name + ".xml"));
        xml << "<TextureAtlas imagePath=\"" << name << ".png\">";
        for (std::size_t i = 0; i < regions.size(); ++i)
            xml << "<SubTexture name=\"" << regions[i] << "\" x=\"" << 16 * i << "\" y=\"0\" width=\"16\" height=\"16\"/>";
        xml << "</TextureAtlas>";
    }
};

TEST_F(AssetStoreTest, LoadsOneFilePerFrameWithProgressThenCompletes) {
    Juggler clock;
    AssetStore store("asset_manager", root.string());
    // The directory has no "asset" folder, so the prefix must be dropped: "asset/top" and a plain
    // "tex_1" are both found directly under the root.
    store.enqueue_atlas("asset/top");
    store.enqueue_atlas("tex_1");
    store.enqueue_atlas("asset/missing");
    std::vector<double> progress;
    int completes = 0;
    testing::LogCapture log;
    store.load_queue(clock, [&](double r) { progress.push_back(r); }, [&] { ++completes; });
    EXPECT_TRUE(progress.empty());  // nothing happens inside load_queue
    EXPECT_TRUE(store.is_loading());
    clock.advance_frame();
    EXPECT_EQ(progress, (std::vector<double>{1.0 / 3}));
    // The missing third file still takes its frame and its share, so progress reaches 1.0 and
    // completion is reported.
    clock.advance_frames(2);
    EXPECT_EQ(progress, (std::vector<double>{1.0 / 3, 2.0 / 3, 1.0}));
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(store.is_loading());
    EXPECT_EQ(log.count("missing"), 1);  // the missing file is reported, the rest loaded
    clock.advance_frames(3);
    EXPECT_EQ(completes, 1);

    EXPECT_TRUE(store.texture("title"));
    EXPECT_TRUE(store.texture("button"));
    EXPECT_TRUE(store.atlas("tex_1"));
    // Clip frames from every atlas, in name order.
    EXPECT_EQ(store.texture_names("frame_"), (std::vector<std::string>{"frame_0", "frame_1", "frame_2"}));
    EXPECT_EQ(store.textures("frame_").size(), 3u);
}

// A big atlas continues in "NAME.page1": each page keeps its own name (with or without ".xml" in
// the queued path) and lookups by texture name reach the pictures of both pages.
TEST_F(AssetStoreTest, FurtherAtlasPagesKeepTheirOwnNames) {
    atlas("tex_2", {"card_main", "mana"});
    atlas("tex_2.page1", {"monster_1", "mana_case"});
    atlas("tex_2.page2", {"monster_2"});
    AssetStore store("asset_manager_2", root.string());
    store.enqueue_atlas("asset/tex_2");
    store.enqueue_atlas("asset/tex_2.page1");
    // Only ".xml" may be cut off as an extension. Cutting at the first dot would turn the pages
    // into "tex_2" and lose their own names.
    store.enqueue_atlas("asset/tex_2.page2.xml");
    store.load_now();
    ASSERT_TRUE(store.atlas("tex_2"));
    ASSERT_TRUE(store.atlas("tex_2.page1"));
    ASSERT_TRUE(store.atlas("tex_2.page2"));
    EXPECT_NE(store.atlas("tex_2"), store.atlas("tex_2.page1"));
    for (const char* name : {"card_main", "mana", "monster_1", "mana_case", "monster_2"})
        EXPECT_TRUE(store.texture(name)) << name;
    EXPECT_EQ(store.texture_names("mana"), (std::vector<std::string>{"mana", "mana_case"}));
}

TEST_F(AssetStoreTest, MissingNamesAreLoggedOnceAndGiveNull) {
    AssetStore store("asset_manager_1", root.string());
    testing::LogCapture log;
    EXPECT_EQ(store.texture("nothing"), nullptr);
    EXPECT_EQ(store.texture("nothing"), nullptr);
    EXPECT_FALSE(store.has_texture("nothing"));  // the quiet check logs nothing
    EXPECT_EQ(store.sound("nothing"), nullptr);
    // Two failed lookups leave one line. The sound of the same name is still reported, so the two
    // kinds are remembered separately.
    EXPECT_EQ(log.count("texture nothing"), 1);
    EXPECT_EQ(log.count("sound nothing"), 1);
}

TEST_F(AssetStoreTest, SoundsGoThroughTheInstalledLoaderAndAreNamedByFile) {
    std::vector<std::string> asked;
    AssetStore::set_sound_loader([&](const std::string& path) {
        asked.push_back(path);
        // An int takes the place of a sound: the store passes the loader's pointer on without
        // knowing its type, so the reader must cast back to the type the loader made.
        return std::make_shared<int>(7);
    });
    AssetStore store("asset_manager", root.string());
    store.enqueue_sound("asset/sound/se/pi.mp3");
    store.load_now();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (root / "sound" / "se" / "pi.mp3").string());
    ASSERT_TRUE(store.sound("pi"));
    EXPECT_EQ(*std::static_pointer_cast<int>(store.sound("pi")), 7);
}

TEST_F(AssetStoreTest, EmptyQueueStillReportsCompletionFromTheClock) {
    Juggler clock;
    AssetStore store("s", root.string());
    double last = 0;
    bool done = false;
    // With no files there is no share to count, yet progress must still reach 1.0 and completion
    // must wait for the next frame, as with a full queue.
    store.load_queue(clock, [&](double r) { last = r; }, [&] { done = true; });
    EXPECT_FALSE(done);
    clock.advance_frame();
    EXPECT_DOUBLE_EQ(last, 1.0);
    EXPECT_TRUE(done);
}

TEST_F(AssetStoreTest, StoreDestroyedWhileLoadingStopsTheLoader) {
    // The clock is declared outside the block and outlives the store, which is destroyed with one
    // of its two files still waiting.
    Juggler clock;
    int progress = 0;
    {
        AssetStore store("s", root.string());
        store.enqueue_atlas("top");
        store.enqueue_atlas("tex_1");
        store.load_queue(clock, [&](double) { ++progress; });
        clock.advance_frame();
    }
    clock.advance_frames(3);  // must not touch the destroyed store (ASan checks)
    EXPECT_EQ(progress, 1);
}

}  // namespace
}  // namespace kolvex::platform
