// Opening fonts for the registry's families with SDL2_ttf (the display library's part of it).
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "platform/display/FontRegistry.h"
#include "platform/log/Log.h"
#include "platform/utf8.h"

namespace kolvex::platform {

// Opens a font on first request and serves it from open_ afterwards; null when the library cannot
// start or the file cannot be opened. The insert into failed_ succeeds only for a new entry, so a
// repeated failure is logged once.
TTF_Font* FontRegistry::font(std::string_view family, int size, bool bold) {
    std::lock_guard lock(mutex_);
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (failed_.insert("ttf").second) Log::error("fonts", std::string("SDL2_ttf cannot start: ") + TTF_GetError());
        return nullptr;
    }
    close_font_ = [](TTF_Font* f) { TTF_CloseFont(f); };
    stop_library_ = [] {
        if (TTF_WasInit()) TTF_Quit();
    };
    if (!has_family(family) && failed_.insert("family:" + std::string(family)).second)
        Log::warning("fonts", "unknown font family \"" + std::string(family) + "\", using the default font");
    const Face f = face(family);
    // Clamped before the key is built, so sizes 0 and -3 share the entry for size 1.
    size = std::clamp(size, 1, 500);
    const bool own_bold = bold && !f.bold_file.empty();
    const std::string file = own_bold ? f.bold_file : f.file;
    const int index = own_bold ? f.bold_index : f.index;
    // A family without a bold file gets its regular file with SDL2_ttf's bold style instead.
    const bool synthesise = bold && f.bold_file.empty();
    // Keyed by file, so families that share a file share the open font. The synthesise flag
    // belongs in the key because the style is set on the font object: regular and synthesised bold
    // need separate ones.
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

// Returns one entry for each occurrence, repeats included; reported_ limits only the log, to one
// warning per family and character. Blanks, tabs and line breaks are not looked up.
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

}  // namespace kolvex::platform
