#include "platform/display/FontRegistry.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "platform/log/Log.h"
#include "platform/utf8.h"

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
    if (TTF_WasInit()) TTF_Quit();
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

TTF_Font* FontRegistry::font(std::string_view family, int size, bool bold) {
    std::lock_guard lock(mutex_);
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (failed_.insert("ttf").second) Log::error("fonts", std::string("SDL2_ttf cannot start: ") + TTF_GetError());
        return nullptr;
    }
    if (!has_family(family) && failed_.insert("family:" + std::string(family)).second)
        Log::warning("fonts", "unknown font family \"" + std::string(family) + "\", using the default font");
    const Face f = face(family);
    size = std::clamp(size, 1, 500);
    const bool own_bold = bold && !f.bold_file.empty();
    const std::string file = own_bold ? f.bold_file : f.file;
    const int index = own_bold ? f.bold_index : f.index;
    const bool synthesise = bold && f.bold_file.empty();
    const auto key = std::make_tuple(file, index, size, synthesise);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* opened = TTF_OpenFontIndex(file.c_str(), size, index);
    if (!opened) {
        if (failed_.insert(file).second) Log::error("fonts", "cannot open font " + file + ": " + TTF_GetError());
        return nullptr;
    }
    if (synthesise) TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
    open_[key] = opened;
    return opened;
}

std::vector<char32_t> FontRegistry::missing_glyphs(TTF_Font* f, std::string_view family, std::string_view text) {
    std::vector<char32_t> missing;
    if (!f) return missing;
    std::lock_guard lock(mutex_);
    for (char32_t c : utf8::decode(text)) {
        if (c == U'\n' || c == U'\r' || c == U' ' || c == U'\t') continue;
        if (TTF_GlyphIsProvided32(f, c)) continue;
        missing.push_back(c);
        if (reported_.insert({std::string(family), c}).second) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
            Log::warning("fonts", "font family \"" + std::string(family) + "\" has no glyph for " + hex);
        }
    }
    return missing;
}

void FontRegistry::close_all() {
    std::lock_guard lock(mutex_);
    for (auto& [key, f] : open_) TTF_CloseFont(f);
    open_.clear();
}

}  // namespace kolvex::platform
