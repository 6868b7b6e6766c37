#pragma once
// The display resources that outlive every scene: the three asset stores (title, loading, effects
// and sounds; menus and interface; cards and battle), the loading background and the shared text
// fields of the enlarged card. Created by the root scene and prepare(); thread-local like S_d (one
// thread is one device). Widgets also address a store by its field name as a text.
#include <memory>
#include <string_view>

#include "platform/display/AssetStore.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/TextField.h"

namespace kolvex {

class G_d {
public:
    G_d() = delete;

    static const std::shared_ptr<platform::AssetStore>& asset_manager();
    static void asset_manager(std::shared_ptr<platform::AssetStore> value);
    static const std::shared_ptr<platform::AssetStore>& asset_manager_1();
    static void asset_manager_1(std::shared_ptr<platform::AssetStore> value);
    static const std::shared_ptr<platform::AssetStore>& asset_manager_2();
    static void asset_manager_2(std::shared_ptr<platform::AssetStore> value);
    static const std::shared_ptr<platform::RenderTexture>& samune_render();
    static void samune_render(std::shared_ptr<platform::RenderTexture> value);
    // Extra leading of the three effect fields (305 x 205, 24 px): a page holds up to 7 lines,
    // and the font's own line skip (about 35 px at 24) fits only 5 into the box.
    static constexpr double effect_leading = -7;
    static const std::shared_ptr<platform::TextField>& text_effect();
    static void text_effect(std::shared_ptr<platform::TextField> value);
    static const std::shared_ptr<platform::TextField>& text_effect_2();
    static void text_effect_2(std::shared_ptr<platform::TextField> value);
    static const std::shared_ptr<platform::TextField>& text2_effect();
    static void text2_effect(std::shared_ptr<platform::TextField> value);

    // The store whose field name is given ("asset_manager", "asset_manager_1", "asset_manager_2");
    // nullptr (and a log line) for any other name or a store not created yet.
    static platform::AssetStore* store(std::string_view name);

private:
    struct Fields;
    static Fields& fields();
};

}  // namespace kolvex
