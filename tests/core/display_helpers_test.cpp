// prepare(), image_change() and the stores of G_d, over an atlas made in the test.
#include <gtest/gtest.h>

#include "core/G_d.h"
#include "core/S_d.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "platform/log/Log.h"
#include "utls/Sfmt.h"

namespace {

using kolvex::G_d;
using kolvex::S_d;
using kolvex::Value;
namespace pf = kolvex::platform;

// There is no monster_9 here, which forces the fallback case. The pictures "wide" and "tall"
// differ in both dimensions, so a pivot left over from the old picture would show.
const char* kAtlas = R"(<TextureAtlas imagePath="tex_2.png">
  <SubTexture name="monster_3" x="100" y="200" width="120" height="110"/>
  <SubTexture name="monster_4" x="300" y="10" width="120" height="110"/>
  <SubTexture name="deck_background" x="5" y="400" width="200" height="60"/>
  <SubTexture name="card_background" x="7" y="440" width="200" height="60"/>
  <SubTexture name="wide" x="0" y="0" width="40" height="20"/>
  <SubTexture name="tall" x="50" y="0" width="10" height="30"/>
</TextureAtlas>)";

// All 23 columns are filled with 0 first, so the assignments by index hit existing cells and a
// reader may look at any column. The test sets just the type, the picture number and the two crop
// offsets.
Value card_row(const char* type, int picture, int dx, int dy) {
    Value row = Value::array();
    for (int c = 0; c < 23; ++c) row.push_back(0);
    row[2] = type;
    row[10] = picture;
    row[11] = dx;
    row[12] = dy;
    return row;
}

// The store and the card table are global state in G_d and S_d. TearDown takes both out again, or
// later tests in the same program would find this atlas and these cards.
class DisplayHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The regions are what these tests check, never pixels, so a plain white texture large
        // enough for every rectangle will do.
        atlas_ = pf::TextureAtlas::parse(kAtlas, pf::Texture::solid(512, 512, pf::colors::white)->source(), &error);
        ASSERT_TRUE(atlas_) << error;
        store_ = std::make_shared<pf::AssetStore>("asset_manager_2");
        store_->add_atlas("tex_2", atlas_);
        G_d::asset_manager_2(store_);
    }
    void TearDown() override {
        G_d::asset_manager_2(nullptr);
        S_d::card_data(Value::array());
    }
    std::shared_ptr<pf::TextureAtlas> atlas_;
    std::shared_ptr<pf::AssetStore> store_;
};

TEST_F(DisplayHelpers, StoreLookupByFieldName) {
    EXPECT_EQ(G_d::store("asset_manager_2"), G_d::asset_manager_2().get());
    // The name is put together at run time and has another address than the literal, so the lookup
    // has to compare text and not pointers.
    const std::string built = "asset_manager_" + std::to_string(2);
    EXPECT_EQ(G_d::store(built), store_.get());
}

TEST_F(DisplayHelpers, PrepareMakesGeneratorFieldsAndCardRegions) {
    Value cards = Value::array();
    cards.push_back(card_row("monster", 3, 4, 6));
    cards.push_back(card_row("spell", 4, 9, 9));     // spells get no region
    cards.push_back(card_row("monster", 9, 2, 2));   // no picture: the fallback rectangle
    cards.push_back(card_row("monster", 3, 10, 12)); // the same picture again: the last offsets hold
    S_d::card_data(cards);
    pf::LogCapture log;
    S_d::prepare();
    ASSERT_TRUE(S_d::random());
    ASSERT_TRUE(G_d::text_effect());
    EXPECT_EQ(G_d::text_effect()->text(), "対象のユニットに\nあ");
    EXPECT_EQ(G_d::text_effect_2()->text(), "");
    EXPECT_EQ(G_d::text2_effect()->font(), "logo");
    EXPECT_EQ(G_d::text2_effect()->font_size(), 24);
    EXPECT_EQ(G_d::text_effect()->box_width(), 305);
    EXPECT_EQ(G_d::text_effect()->scale_x, 0.5);
    EXPECT_EQ(G_d::text_effect()->x, -76);
    EXPECT_EQ(G_d::text_effect()->y, 18);

    const auto art = atlas_->texture("monster_card_3");
    ASSERT_TRUE(art);
    // The offsets 10 and 12 come from the last row with picture 3; the first row would have given
    // 104 and 206. The cut of 80 by 74 stays inside the 120 by 110 picture, since 10 + 80 = 90 and
    // 12 + 74 = 86.
    EXPECT_EQ(art->region().x, 100 + 10);
    EXPECT_EQ(art->region().y, 200 + 12);
    EXPECT_EQ(art->region().width, 80);
    EXPECT_EQ(art->region().height, 74);
    // The atlas does contain monster_4, so the missing region is due to the card's type and not to
    // a missing picture.
    EXPECT_FALSE(atlas_->texture("monster_card_4"));
    const auto fallback = atlas_->texture("monster_card_9");
    ASSERT_TRUE(fallback);
    // The fallback is expected at 1, 1 although this row carries the offsets 2, 2.
    EXPECT_EQ(fallback->region().x, 1);
    EXPECT_EQ(fallback->region().y, 1);
    const auto deck = atlas_->texture("deck_background_2");
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->region().x, 5);
    EXPECT_EQ(deck->region().y, 400);
    // The cut keeps the corner of deck_background and takes 100 by 28 of its 200 by 60.
    EXPECT_EQ(deck->region().width, 100);
    EXPECT_EQ(deck->region().height, 28);
    EXPECT_TRUE(atlas_->texture("card_background_2"));
}

TEST_F(DisplayHelpers, PrepareWithoutTheCardAtlasStillMakesTheGenerator) {
    G_d::asset_manager_2(nullptr);
    // The generator is cleared first, as one left by an earlier test would let the check after
    // prepare() pass.
    S_d::random(nullptr);
    pf::LogCapture log;
    S_d::prepare();
    EXPECT_TRUE(S_d::random());
    EXPECT_TRUE(log.contains("no atlas tex_2", pf::LogLevel::error));
}

TEST_F(DisplayHelpers, ImageChangeKeepsCentredImagesCentred) {
    pf::Image centred(store_->texture("wide"));
    // Centring "wide" (40 by 20) puts the pivot at 20, 10. After the change it has to be 5, 15,
    // half of "tall"; keeping the old numbers would shift the picture on screen.
    centred.set_center();
    centred.set_scale(0.7);
    S_d::image_change(centred, "asset_manager_2", "tall");
    EXPECT_EQ(centred.texture(), store_->texture("tall"));
    EXPECT_EQ(centred.pivot_x, 10 / 2.0);
    EXPECT_EQ(centred.pivot_y, 30 / 2.0);
    EXPECT_EQ(centred.scale_x, 0.7);  // sx = sy = -1: the previous scale stays
    EXPECT_EQ(centred.scale_y, 0.7);

    pf::Image corner(store_->texture("wide"));
    S_d::image_change(corner, "asset_manager_2", "tall", 2, 3);
    // An image whose pivot was at the corner keeps it there, so image_change must not centre
    // everything it touches.
    EXPECT_EQ(corner.pivot_x, 0);
    EXPECT_EQ(corner.pivot_y, 0);
    EXPECT_EQ(corner.scale_x, 2);
    EXPECT_EQ(corner.scale_y, 3);

    pf::LogCapture log;
    // A picture name the store does not know leaves the old texture in place, and so does a store
    // name that does not exist.
    S_d::image_change(corner, "asset_manager_2", "no_such_picture");
    EXPECT_EQ(corner.texture(), store_->texture("tall"));
    S_d::image_change(corner, "asset_manager_7", "tall");
    EXPECT_TRUE(log.contains("keeps its picture", pf::LogLevel::warning));
}

}  // namespace
