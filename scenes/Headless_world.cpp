/*
 * Swaps the globals a battle relies on in the constructor and clears them in the destructor, so
 * the object must outlive the battle.
 */
#include "scenes/Headless_world.h"

#include <memory>

#include "core/G_d.h"
#include "core/S_d.h"
#include "platform/display/AssetStore.h"
#include "platform/display/ScreenRandom.h"
#include "platform/store/KeyValueStore.h"
#include "utls/Sfmt.h"
#include "utls/Toolkit.h"

namespace kolvex {

Headless_world::Headless_world(int seed) {
    if (!S_d::has_local_store()) S_d::local_store(platform::KeyValueStore::in_memory());
    // Unsigned arithmetic lets large and negative seeds wrap, and seed 0 gives 1.
    platform::ScreenRandom::shared().seed(static_cast<std::uint32_t>(seed) * 747796405U + 1U);
    Toolkit::set_clock(&clock);
    G_d::asset_manager_2(std::make_shared<platform::AssetStore>("asset_manager_2"));
    G_d::asset_manager(std::make_shared<platform::AssetStore>("asset_manager"));
    S_d::random(std::make_shared<Sfmt>(seed));
}

Headless_world::~Headless_world() {
    // Purging comes first, while the stores and the generator are still in place.
    clock.purge();
    G_d::asset_manager_2(nullptr);
    G_d::asset_manager(nullptr);
    S_d::random(nullptr);
    Toolkit::set_clock(nullptr);
}

}  // namespace kolvex
