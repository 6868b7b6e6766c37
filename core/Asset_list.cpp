#include "core/Asset_list.h"

#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/display/AssetStore.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/TextureAtlas.h"

namespace kolvex {

namespace fs = std::filesystem;
using platform::Log;

namespace {

// "asset/top" -> "top": the stores' root is the asset folder.
std::string in_store(const std::string& path) {
    return path.rfind("asset/", 0) == 0 ? path.substr(6) : path;
}

Asset_file atlas(const std::string& name) { return {Asset_file::Kind::atlas, "asset/" + name}; }
Asset_file se(const std::string& name) { return {Asset_file::Kind::sound, "asset/sound/se/" + name + ".mp3"}; }
Asset_file bgm(const std::string& name) { return {Asset_file::Kind::sound, "asset/sound/bgm/" + name + ".mp3"}; }

int int_at(const Value& row, std::size_t column) {
    if (!row.is_array() || row.size() <= column) return 0;
    const Value& v = row[column];
    return v.is_number_integer() ? v.get<int>() : 0;
}

}  // namespace

const std::vector<std::string>& Asset_list::title_effects() {
    static const std::vector<std::string> names = {"touroku", "switch", "start"};
    return names;
}

const std::vector<std::string>& Asset_list::music() {
    static const std::vector<std::string> names = {"title", "menu", "battle"};
    return names;
}

std::vector<Asset_file> Asset_list::title_stage(bool preload_effects) {
    std::vector<Asset_file> files = {atlas("top"), atlas("word_3"), atlas("text_3")};
    if (preload_effects)
        for (const auto& n : title_effects()) files.push_back(se(n));
    files.push_back(bgm("title"));
    files.push_back(bgm("menu"));
    return files;
}

std::vector<Asset_file> Asset_list::card_stage() { return {atlas("tex_2")}; }

std::vector<Asset_file> Asset_list::effect_stage(bool preload_effects, const std::vector<std::string>& se_names) {
    std::vector<Asset_file> files;
    if (preload_effects)
        for (const auto& n : se_names) files.push_back(se(n));
    files.push_back(bgm("battle"));
    files.push_back(atlas("effect"));
    return files;
}

std::vector<Asset_file> Asset_list::menu_stage() { return {atlas("tex_1")}; }

void Asset_list::enqueue(platform::AssetStore& store, const std::vector<Asset_file>& files) {
    for (const auto& f : files) {
        const std::string path = in_store(f.path);
        if (f.kind == Asset_file::Kind::sound) {
            store.enqueue_sound(path);
            continue;
        }
        store.enqueue_atlas(path);
        // Further pages are named with their ".xml" so the store names them "NAME.pageN".
        for (int page = 1;; ++page) {
            const std::string more = path + ".page" + std::to_string(page) + ".xml";
            if (!fs::exists(store.resolve(more))) break;
            store.enqueue_atlas(more);
        }
    }
}

void Asset_list::register_fonts(const std::string& asset_folder) {
    const fs::path file = fs::path(asset_folder) / "fonts.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::warning("fonts", file.string() + " missing; the default fonts are used");
        return;
    }
    Value map;
    try {
        in >> map;
    } catch (const std::exception&) {
        Log::warning("fonts", file.string() + " is not JSON; the default fonts are used");
        return;
    }
    if (!map.is_object()) {
        Log::warning("fonts", file.string() + " is not an object; the default fonts are used");
        return;
    }
    for (const auto& [family, face] : map.items()) {
        if (!face.is_object() || !face.contains("file") || !face["file"].is_string()) {
            Log::warning("fonts", "family \"" + family + "\" has no font file; its default stays");
            continue;
        }
        platform::FontRegistry::Face f;
        f.file = face["file"].get<std::string>();
        f.index = face.value("index", 0);
        f.bold_file = face.value("bold_file", std::string());
        f.bold_index = face.value("bold_index", 0);
        if (!fs::exists(f.file)) {
            Log::warning("fonts", "family \"" + family + "\": " + f.file + " missing; its default stays");
            continue;
        }
        platform::FontRegistry::instance().map(family, f);
    }
}

int Asset_list::add_card_art_regions(platform::AssetStore& store, const Value& card_data) {
    auto main_atlas = store.atlas("tex_2");
    if (!main_atlas) return 0;  // logged by the store
    // The atlas (page) that holds a picture, so a region is cut from the same image.
    auto atlas_of = [&](const std::string& name) -> std::shared_ptr<platform::TextureAtlas> {
        if (main_atlas->texture(name)) return main_atlas;
        if (!store.has_texture(name)) return nullptr;
        for (int page = 1; page < 64; ++page) {
            auto a = store.atlas("tex_2.page" + std::to_string(page));
            if (!a) return nullptr;
            if (a->texture(name)) return a;
        }
        return nullptr;
    };
    auto rect = [](double x, double y, double w, double h) { return platform::Rect{x, y, w, h}; };
    int added = 0;
    if (card_data.is_array()) {
        for (const Value& row : card_data) {
            if (!row.is_array() || row.size() < 13 || !row[2].is_string() || row[2].get<std::string>() != "monster")
                continue;
            const int n = int_at(row, 10);
            const std::string art = "monster_" + std::to_string(n);
            const std::string region = "monster_card_" + std::to_string(n);
            if (auto holder = atlas_of(art)) {
                const auto& r = holder->texture(art)->region();
                holder->add_region(region, rect(r.x + int_at(row, 11), r.y + int_at(row, 12), 80, 74));
            } else {
                main_atlas->add_region(region, rect(1, 1, 80, 74));
            }
            ++added;
        }
    }
    for (const char* base : {"deck_background", "card_background"}) {
        auto holder = atlas_of(base);
        if (!holder) {
            Log::warning("assets", std::string("tex_2 has no ") + base + "; " + base + "_2 is not made");
            continue;
        }
        const auto& r = holder->texture(base)->region();
        holder->add_region(std::string(base) + "_2", rect(r.x, r.y, 100, 28));
    }
    return added;
}

}  // namespace kolvex
