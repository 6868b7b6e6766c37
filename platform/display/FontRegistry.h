#pragma once
// Fonts by family name. The text fields ask for a family ("yasashisa", "logo", "apple_font") at a
// size; the registry maps families to font files and face indexes and keeps the opened fonts.
// Unless remapped, every family uses Noto Sans CJK Regular (face 0, Japanese) and "logo" its Bold
// cut; an unknown family falls back to the default, logged once. SDL2_ttf has no glyph fallback,
// so missing_glyphs() reports characters a font cannot draw. Process-wide; its lock serialises
// all font work (SDL2_ttf is not thread-safe), so devices on several threads may render text.
// The family map is plain data; opening fonts is the display library's part
// (platform/sdl/FontRegistry_ttf.cpp), so a program that draws no text needs no font library.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace kolvex::platform {

class FontRegistry {
public:
    struct Face {
        std::string file;
        int index = 0;
        std::string bold_file;  // empty: synthesised bold of `file`
        int bold_index = 0;
    };

    static FontRegistry& instance();

    static constexpr const char* default_file = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr const char* default_bold_file = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

    // Maps (or remaps) a family; fonts already opened for it are closed.
    void map(const std::string& family, Face face);
    Face face(std::string_view family) const;
    bool has_family(std::string_view family) const;

    // The font for a family at a pixel size (clamped to 1..500); null when the file cannot be
    // opened (logged once). Hold lock() while using the font.
    TTF_Font* font(std::string_view family, int size, bool bold);
    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(mutex_); }

    // Characters of `text` the font cannot draw (each also logged once per family).
    std::vector<char32_t> missing_glyphs(TTF_Font* font, std::string_view family, std::string_view text);

    // Closes every font (tests, shutdown).
    void close_all();

private:
    FontRegistry();
    ~FontRegistry();
    std::recursive_mutex mutex_;
    std::map<std::string, Face, std::less<>> families_;
    std::map<std::tuple<std::string, int, int, bool>, TTF_Font*> open_;
    std::set<std::string> failed_;
    std::set<std::pair<std::string, char32_t>> reported_;
    // Set by font() once the font library has started: how to close a font and stop the library.
    void (*close_font_)(TTF_Font*) = nullptr;
    void (*stop_library_)() = nullptr;
};

}  // namespace kolvex::platform
