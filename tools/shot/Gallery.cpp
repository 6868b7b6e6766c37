/*
 * Keeps scene builders in one process-wide map, filled by add during static initialisation and
 * read by find and names.
 */
#include "tools/shot/Gallery.h"

#include <map>

namespace kolvex::shot {

namespace {
// Function-local, so registrars in other files may run first.
std::map<std::string, GalleryScene>& scenes() {
    static std::map<std::string, GalleryScene> all;
    return all;
}
}  // namespace

// A repeated name replaces the earlier scene.
void Gallery::add(std::string name, GalleryScene scene) { scenes()[std::move(name)] = std::move(scene); }

const GalleryScene* Gallery::find(const std::string& name) {
    auto it = scenes().find(name);
    return it == scenes().end() ? nullptr : &it->second;
}

// Names come out in map order, sorted.
std::vector<std::string> Gallery::names() {
    std::vector<std::string> out;
    for (const auto& [n, s] : scenes()) out.push_back(n);
    return out;
}

}  // namespace kolvex::shot
