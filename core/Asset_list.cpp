/*
 * Builds the file lists of the loading stages and hands them to a store's queue, and maps font
 * families from a JSON file. The stage functions only return paths that start with "asset/";
 * enqueue strips that prefix, because a store resolves names from the asset folder itself. Queuing
 * touches the disk just to look for further atlas pages. Font mapping is independent of the stages
 * and treats every problem it tests for as a logged warning.
 */
#include "core/Asset_list.h"

#include <filesystem>
#include <fstream>

#include "platform/log/Log.h"
#include "platform/value.h"
#include "platform/display/AssetStore.h"
#include "platform/display/FontRegistry.h"

namespace kolvex {

namespace fs = std::filesystem;
using platform::Log;

namespace {

// "asset/top" -> "top": the stores' root is the asset folder.
std::string in_store(const std::string& path) {
    // Searching backwards from position 0 can only match at the very start, so "asset/" further
    // inside a path is left alone. A path without the prefix is returned unchanged.
    return path.rfind("asset/", 0) == 0 ? path.substr(6) : path;
}

// An atlas is named without an extension, while the two sound helpers below add ".mp3".
Asset_file atlas(const std::string& name) { return {Asset_file::Kind::atlas, "asset/" + name}; }
Asset_file se(const std::string& name) { return {Asset_file::Kind::sound, "asset/sound/se/" + name + ".mp3"}; }
Asset_file bgm(const std::string& name) { return {Asset_file::Kind::sound, "asset/sound/bgm/" + name + ".mp3"}; }

}  // namespace

const std::vector<std::string>& Asset_list::title_effects() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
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
        // The first page is queued without looking for it on disk; only the further pages are
        // tested.
        store.enqueue_atlas(path);
        // Further pages; the store names each after its file ("NAME.pageN").
        for (int page = 1;; ++page) {
            const std::string more = path + ".page" + std::to_string(page) + ".xml";
            // The first number without a file ends the search, so pages must be numbered from 1
            // without gaps: with page1 and page3 present, only page1 is queued.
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
        // The type is tested before the text is read, so one bad entry costs only its own family
        // and the loop goes on to the next.
        if (!face.is_object() || !face.contains("file") || !face["file"].is_string()) {
            Log::warning("fonts", "family \"" + family + "\" has no font file; its default stays");
            continue;
        }
        platform::FontRegistry::Face f;
        f.file = face["file"].get<std::string>();
        // The index and the bold face are optional: an absent index reads 0 and an absent bold
        // file the empty text.
        f.index = face.value("index", 0);
        f.bold_file = face.value("bold_file", std::string());
        f.bold_index = face.value("bold_index", 0);
        // The path is tested as written in the map, not joined to asset_folder, so a relative one
        // counts from the working directory.
        if (!fs::exists(f.file)) {
            Log::warning("fonts", "family \"" + family + "\": " + f.file + " missing; its default stays");
            continue;
        }
        platform::FontRegistry::instance().map(family, f);
    }
}

}  // namespace kolvex
