#include "platform/display/FontRegistry.h"

namespace kolvex::platform {

FontRegistry& FontRegistry::instance() {
    static FontRegistry registry;
    return registry;
}

FontRegistry::FontRegistry() {
    const Face regular{default_file, 0, default_bold_file, 0};
    families_["yasashisa"] = regular;
    families_["apple_font"] = regular;
    families_["logo"] = Face{default_bold_file, 0, default_bold_file, 0};
}

// Fonts stay open for the run; they are closed at exit so leak checks stay quiet.
FontRegistry::~FontRegistry() {
    close_all();
    if (stop_library_) stop_library_();
}

void FontRegistry::map(const std::string& family, Face f) {
    std::lock_guard lock(mutex_);
    families_[family] = std::move(f);
    close_all();  // cheap enough: remapping happens at start-up
}

FontRegistry::Face FontRegistry::face(std::string_view family) const {
    auto it = families_.find(family);
    if (it != families_.end()) return it->second;
    return Face{default_file, 0, default_bold_file, 0};
}

bool FontRegistry::has_family(std::string_view family) const { return families_.find(family) != families_.end(); }

void FontRegistry::close_all() {
    std::lock_guard lock(mutex_);
    if (close_font_)
        for (auto& [key, f] : open_) close_font_(f);
    open_.clear();
}

}  // namespace kolvex::platform
