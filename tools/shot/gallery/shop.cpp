// Gallery scene "shop": the shop tab on its own (the pack window) for a returning player with 1200
// gold, 25 crystals and one copy of every tenth card, packs drawn from a fixed seed. The states
// are reached by taps, as a player reaches them:
//   pack confirmation   --tap 170,385@5
//   pack reveal         --tap 170,385@5 --tap 155,580@40 (mid-deal near frame 100)
//   single-card view    --tap 345,130@5 (the view has unfolded after frame 85)
//   single confirmation --tap 345,130@5 --tap 70,225@100
// "shop_poor": the same with 20 gold and 1 crystal (greyed pack buttons, dark cells).
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "core/S_d.h"
#include "core/Save_record.h"
#include "platform/display/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Shopping.h"
#include "scenes/Title.h"
#include "tools/shot/Gallery.h"
#include "tools/shot/gallery/gallery_record.h"
#include "tools/shot/gallery/toolkit_world.h"

namespace {
using namespace kolvex;

void prepare_record(int money, int apple) {
    const int cards = static_cast<int>(S_d::card_data().size());
    Value record = shot::gallery_record("kolvex-shot-shop-" + std::to_string(money));
    Value owned = Value::array();
    for (int i = 0; i < cards; ++i) owned.push_back(i % 10 == 0 ? 1 : 0);
    record["card"] = owned;
    record["money"] = money;
    record["apple"] = apple;
    record["rate"] = 1500;
    S_d::write_record(record);
}

shot::GalleryScene shop_scene(int money, int apple) {
    return [money, apple](platform::Application& app) {
        shot::setup_toolkit_world(app);
        prepare_record(money, apple);
        Title().card_sort();
        auto engine = std::make_shared<std::mt19937>(7);
        Shopping::platform_random = [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
        app.start([](platform::Application&) {
            auto root = std::make_shared<platform::Sprite>();
            root->add_child(std::make_shared<Shopping>());
            return root;
        });
    };
}

const shot::GalleryEntry shop_entry("shop", shop_scene(1200, 25));
const shot::GalleryEntry shop_poor_entry("shop_poor", shop_scene(20, 1));

}  // namespace
