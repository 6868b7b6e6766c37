/*
 * Reads what the asset build left on disk so that tests can check it. Loading an atlas walks its
 * pages from 0 upwards until an XML file fails to load, merging the regions of all pages into one
 * map and taking each page's size from its PNG. Failures come back as empty or zero values.
 */
#include "built_assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "tools/atlas/Atlas_packer.h"

namespace kolvex::test {

namespace fs = std::filesystem;

std::string asset_dir() { return KOLVEX_ASSET_DIR; }

std::pair<int, int> png_size(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (!in) return {0, 0};
    // A PNG stores its width at byte 16 and its height at byte 20, high byte first: 00 00 10 00
    // gives 4096.
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
}

Built_atlas load_built_atlas(const std::string& atlas) {
    Built_atlas out;
    for (int k = 0;; ++k) {
        const std::string base = asset_dir() + "/" + kolvex::atlas::page_name(atlas, k);
        pugi::xml_document doc;
        if (!doc.load_file((base + ".xml").c_str())) break;
        out.loaded = true;
        // Pushed once per page, even as {0, 0}, so that a region's page number indexes this list.
        out.page_sizes.push_back(png_size(base + ".png"));
        for (auto st : doc.child("TextureAtlas").children("SubTexture"))
            out.regions[st.attribute("name").as_string()] = {k, st.attribute("x").as_int(), st.attribute("y").as_int(),
                                                             st.attribute("width").as_int(),
                                                             st.attribute("height").as_int()};
    }
    return out;
}

std::string table_text(const std::string& name, bool* from_data) {
    std::ifstream in(std::string(KOLVEX_DATA_DIR) + "/" + name + ".txt", std::ios::binary);
    if (from_data) *from_data = static_cast<bool>(in);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace kolvex::test
