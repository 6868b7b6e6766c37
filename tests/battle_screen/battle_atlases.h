#pragma once
// The three asset stores a battle board draws from, loaded from the built atlases with the
// card-art pictures the start-up adds (S_d::prepare), so touches land on pictures of their real
// sizes.
#include <memory>

#include "core/Asset_list.h"
#include "core/G_d.h"
#include "core/S_d.h"
#include "platform/display/AssetStore.h"

namespace kolvex::test {

// Installs the stores; false when the atlases were not built.
inline bool install_battle_atlases() {
    auto m0 = std::make_shared<platform::AssetStore>("asset_manager", KOLVEX_ASSET_DIR);
    auto m1 = std::make_shared<platform::AssetStore>("asset_manager_1", KOLVEX_ASSET_DIR);
    auto m2 = std::make_shared<platform::AssetStore>("asset_manager_2", KOLVEX_ASSET_DIR);
    for (const char* a : {"word_3", "text_3", "effect"}) m0->enqueue_atlas(a);
    Asset_list::enqueue(*m1, Asset_list::menu_stage());
    Asset_list::enqueue(*m2, Asset_list::card_stage());
    for (auto& s : {m0, m1, m2}) s->load_now();
    G_d::asset_manager(m0);
    G_d::asset_manager_1(m1);
    G_d::asset_manager_2(m2);
    const auto generator = S_d::random();  // the test's own seed stays
    S_d::prepare();
    S_d::random(generator);
    return m2->has_texture("battle_background");
}

}  // namespace kolvex::test
