#pragma once
// Test helper: the built atlases of build/asset/ as name -> region, read from their XML
// descriptions (every page), and the table texts from data/.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kolvex::test {

struct Built_region {
    int page = 0, x = 0, y = 0, width = 0, height = 0;
};

struct Built_atlas {
    bool loaded = false;
    std::map<std::string, Built_region> regions;
    std::vector<std::pair<int, int>> page_sizes;  // from the PNG headers
    bool has(const std::string& name) const { return regions.count(name) != 0; }
};

// Loads ATLAS(.pageN).xml from the asset folder; `loaded` is false when there is none.
Built_atlas load_built_atlas(const std::string& atlas);

// The asset folder of this build.
std::string asset_dir();

// Width and height from a PNG file's header; {0, 0} when it cannot be read.
std::pair<int, int> png_size(const std::string& path);

// A table's text from data/; empty when data/ lacks it (`from_data` is then false).
std::string table_text(const std::string& name, bool* from_data = nullptr);

}  // namespace kolvex::test
