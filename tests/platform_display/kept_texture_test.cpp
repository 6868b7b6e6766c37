// Kept texture answers: they follow their store through late registrations (a texture, an atlas,
// a region added to a loaded atlas), a purge and a new store made where a destroyed one stood;
// misses are logged once per store and name; a kept answer never keeps a texture alive.
#include <gtest/gtest.h>

#include <optional>

#include "LogCapture.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Kept_texture.h"
#include "platform/display/TextureAtlas.h"

namespace kolvex::platform {
namespace {

TexturePtr square() { return std::make_shared<Texture>(TextureSource::blank(8, 8), Rect{0, 0, 8, 8}); }

std::shared_ptr<TextureAtlas> atlas_of(const std::string& region) {
    std::string error;
    auto atlas = TextureAtlas::parse("<TextureAtlas imagePath=\"a.png\"><SubTexture name=\"" + region +
                                         "\" x=\"0\" y=\"0\" width=\"8\" height=\"8\"/></TextureAtlas>",
                                     TextureSource::blank(32, 32), &error);
    EXPECT_TRUE(atlas) << error;
    return atlas;
}

TEST(KeptTexture, FollowsLateRegistrationsAndPurges) {
    AssetStore store("cards");
    Kept_texture kept("card_white");
    testing::LogCapture log;
    for (int ask = 0; ask < 3; ++ask) EXPECT_EQ(kept.texture(&store), nullptr);
    EXPECT_EQ(store.texture("card_white"), nullptr);  // the store's own miss is the same one
    EXPECT_EQ(log.count("no texture card_white"), 1);

    const TexturePtr t = square();
    store.add_texture("card_white", t);
    EXPECT_EQ(kept.texture(&store), t);
    EXPECT_EQ(kept.find_texture(&store), t);

    store.purge();
    EXPECT_EQ(kept.texture(&store), nullptr);
    EXPECT_EQ(log.count("no texture card_white"), 1);  // already reported by this store

    store.add_atlas("tex_1", atlas_of("other"));
    EXPECT_EQ(kept.find_texture(&store), nullptr);
    store.atlas("tex_1")->add_region("card_white", {8, 8, 8, 8});
    ASSERT_NE(kept.texture(&store), nullptr);
    EXPECT_EQ(kept.texture(&store), store.find_texture("card_white"));
}

TEST(KeptTexture, AnotherStoreInTheSamePlaceIsAskedAfresh) {
    std::optional<AssetStore> store;
    store.emplace("cards");
    const AssetStore* first = &*store;
    store->add_texture("card_back", square());
    Kept_texture kept("card_back");
    ASSERT_NE(kept.texture(&*store), nullptr);

    store.reset();
    store.emplace("cards");  // the same address, a new store without the picture
    ASSERT_EQ(&*store, first);
    testing::LogCapture log;
    EXPECT_EQ(kept.texture(&*store), nullptr);
    EXPECT_EQ(kept.texture(&*store), nullptr);
    EXPECT_EQ(log.count("no texture card_back"), 1);  // the new store reports its own miss
}

TEST(KeptTexture, FindingDoesNotLogAndKeepsNothingAlive) {
    testing::LogCapture log;
    Kept_texture kept("glow");
    std::weak_ptr<const Texture> held;
    {
        AssetStore store("cards");
        EXPECT_EQ(kept.find_texture(&store), nullptr);
        EXPECT_EQ(log.count("no texture glow"), 0);
        EXPECT_EQ(kept.texture(&store), nullptr);
        EXPECT_EQ(log.count("no texture glow"), 1);
        const TexturePtr t = square();
        held = t;
        store.add_texture("glow", t);
        EXPECT_EQ(kept.texture(&store), t);
    }
    EXPECT_TRUE(held.expired());
    EXPECT_EQ(kept.texture(nullptr), nullptr);
    AssetStore empty("cards");
    EXPECT_EQ(kept.find_texture(&empty), nullptr);
}

}  // namespace
}  // namespace kolvex::platform
