#pragma once
// What the root scene loads into the three asset stores of G_d, stage by stage: the title atlases
// and music, the card and battle atlas, the effect sounds, battle music and effect atlas, then the
// menu atlas. Knows the asset folder's layout: an atlas may continue in further pages
// ("tex_2.page1.xml", ...) that are queued with it, effects live under "asset/sound/se/", music
// under "asset/sound/bgm/". Also maps the font families from the folder's font map. Called by
// Top; tests call it on the built folder and on scratch folders.
#include <string>
#include <vector>


namespace kolvex {

namespace platform {
class AssetStore;
}

struct Asset_file {
    enum class Kind { atlas, sound };
    Kind kind = Kind::atlas;
    std::string path;  // relative to the application folder: "asset/top", "asset/sound/bgm/title.mp3"
};

class Asset_list {
public:
    Asset_list() = delete;

    // The effect names of the sound manager besides its 51: the title screen's three.
    static const std::vector<std::string>& title_effects();  // "touroku", "switch", "start"
    static const std::vector<std::string>& music();          // "title", "menu", "battle"

    // Stage 1 (asset_manager): "asset/top", "asset/word_3", "asset/text_3"; the three title
    // effects when effects are preloaded; music "title" and "menu".
    static std::vector<Asset_file> title_stage(bool preload_effects);
    // Stage 2 (asset_manager_2): "asset/tex_2".
    static std::vector<Asset_file> card_stage();
    // Stage 3 (asset_manager): the 51 effects when preloaded, music "battle", "asset/effect".
    static std::vector<Asset_file> effect_stage(bool preload_effects, const std::vector<std::string>& se_names);
    // Stage 4 (asset_manager_1): "asset/tex_1".
    static std::vector<Asset_file> menu_stage();

    // Queues the files into a store whose root is the asset folder; an atlas also queues each
    // further page found beside it.
    static void enqueue(platform::AssetStore& store, const std::vector<Asset_file>& files);

    // Maps the families of the asset folder's fonts.json in the font registry; a missing or bad
    // file is logged and the registry keeps its defaults.
    static void register_fonts(const std::string& asset_folder);
};

}  // namespace kolvex
