#pragma once
// The screenshot driver's gallery: named scenes that show one part of the game on its own. Each
// scene is one file under tools/shot/gallery/ that registers itself with a static GalleryEntry:
//   static const kolvex::shot::GalleryEntry entry("platform", [](kolvex::platform::Application& app) {
//       app.start([](kolvex::platform::Application&) { return std::make_shared<MyScene>(); });
//   });
// The builder runs once on a fresh headless application before the first frame.
#include <functional>
#include <string>
#include <vector>

#include "platform/app/Application.h"

namespace kolvex::shot {

using GalleryScene = std::function<void(platform::Application&)>;

class Gallery {
public:
    static void add(std::string name, GalleryScene scene);
    // Null when there is no such scene.
    static const GalleryScene* find(const std::string& name);
    static std::vector<std::string> names();
};

struct GalleryEntry {
    GalleryEntry(const char* name, GalleryScene scene) { Gallery::add(name, std::move(scene)); }
};

}  // namespace kolvex::shot
