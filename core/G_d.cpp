/*
 * Holds the shared display resources in one set of pointers per thread and gives access to them by
 * typed accessors or by field name. Accessors and store() alike go through fields(), which creates
 * the set, all pointers empty, on a thread's first call. A resource set on one thread is therefore
 * not found on another. Setters replace the pointer and release this thread's share of the old
 * object.
 */
#include "core/G_d.h"

#include <string>

#include "platform/log/Log.h"

namespace kolvex {

// Defined here rather than in the header, so a field can be added without changing what users of
// the class include, apart from its accessors.
struct G_d::Fields {
    std::shared_ptr<platform::AssetStore> asset_manager;
    std::shared_ptr<platform::AssetStore> asset_manager_1;
    std::shared_ptr<platform::AssetStore> asset_manager_2;
    std::shared_ptr<platform::RenderTexture> samune_render;
    std::shared_ptr<platform::TextField> text_effect;
    std::shared_ptr<platform::TextField> text_effect_2;
    std::shared_ptr<platform::TextField> text2_effect;
};

G_d::Fields& G_d::fields() {
    thread_local Fields f;
    return f;
}

// The getters return a reference to the slot itself, which follows later setter calls; copy the
// shared pointer to keep the present object alive.
const std::shared_ptr<platform::AssetStore>& G_d::asset_manager() { return fields().asset_manager; }
void G_d::asset_manager(std::shared_ptr<platform::AssetStore> value) { fields().asset_manager = std::move(value); }
const std::shared_ptr<platform::AssetStore>& G_d::asset_manager_1() { return fields().asset_manager_1; }
void G_d::asset_manager_1(std::shared_ptr<platform::AssetStore> value) { fields().asset_manager_1 = std::move(value); }
const std::shared_ptr<platform::AssetStore>& G_d::asset_manager_2() { return fields().asset_manager_2; }
void G_d::asset_manager_2(std::shared_ptr<platform::AssetStore> value) { fields().asset_manager_2 = std::move(value); }
const std::shared_ptr<platform::RenderTexture>& G_d::samune_render() { return fields().samune_render; }
void G_d::samune_render(std::shared_ptr<platform::RenderTexture> value) { fields().samune_render = std::move(value); }
const std::shared_ptr<platform::TextField>& G_d::text_effect() { return fields().text_effect; }
void G_d::text_effect(std::shared_ptr<platform::TextField> value) { fields().text_effect = std::move(value); }
const std::shared_ptr<platform::TextField>& G_d::text_effect_2() { return fields().text_effect_2; }
void G_d::text_effect_2(std::shared_ptr<platform::TextField> value) { fields().text_effect_2 = std::move(value); }
const std::shared_ptr<platform::TextField>& G_d::text2_effect() { return fields().text2_effect; }
void G_d::text2_effect(std::shared_ptr<platform::TextField> value) { fields().text2_effect = std::move(value); }

// The returned pointer does not own the store: it is valid only while some shared pointer still
// holds it, so it should not be kept across a call that replaces the store.
platform::AssetStore* G_d::store(std::string_view name) {
    platform::AssetStore* found = nullptr;
    if (name == "asset_manager")
        found = fields().asset_manager.get();
    else if (name == "asset_manager_1")
        found = fields().asset_manager_1.get();
    else if (name == "asset_manager_2")
        found = fields().asset_manager_2.get();
    else {
        // An unknown name returns at once, so it logs this warning and not the one for a store not
        // created yet.
        platform::Log::warning("G_d: no asset store is named \"" + std::string(name) + "\"");
        return nullptr;
    }
    if (!found) platform::Log::warning("G_d: the asset store \"" + std::string(name) + "\" is not created yet");
    return found;
}

}  // namespace kolvex
