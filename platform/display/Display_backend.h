#pragma once
// What the scene graph needs of a pixel library: decoding pictures, drawing display objects into
// a texture's pixels, and measuring and drawing lines of text. The display library installs its
// implementation (platform/sdl/Sdl_backend.h) once, before any of it is used: the application
// does so when it is built, test programs that draw do so at start. A program that draws nothing
// (the developer CLI, the servers, the rules' tests) runs without one: pictures then do not load,
// render textures stay as they are and text lays out as empty, each logged.
//
// Process-wide; the implementation serialises its own work (devices on several threads share it).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Color.h"

namespace kolvex::platform {

class Painter;
class TextureSource;

class Display_backend {
public:
    // An open font of the backend's own kind; only the backend reads it.
    class Font;

    // One line of text drawn: ARGB8888 pixels, row by row.
    struct Line_pixels {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
    };

    virtual ~Display_backend() = default;

    // Pictures: a file, or a file's bytes; null (logged) when they cannot be read.
    virtual std::shared_ptr<TextureSource> load_picture(const std::string& path) = 0;
    virtual std::shared_ptr<TextureSource> decode_picture(const std::string& bytes) = 0;
    // Decodes the PNG at `path`, which must be `width` x `height`, straight into `out` (width *
    // height ARGB8888 words, row by row, every one written); false (logged with "cannot decode")
    // when it cannot.
    virtual bool decode_file_into(const std::string& path, int width, int height, std::uint32_t* out) = 0;

    // Runs `draw` with a painter whose screen is `target`'s pixels (render textures); false
    // (logged) when no painter could be made.
    virtual bool paint_into(TextureSource& target, const std::function<void(Painter&)>& draw) = 0;

    // Text. Hold text_lock() while using a font; font() gives null when the family's file cannot
    // be opened. check_glyphs logs the characters the font cannot draw.
    virtual std::unique_lock<std::recursive_mutex> text_lock() = 0;
    virtual Font* font(std::string_view family, int size, bool bold) = 0;
    virtual void check_glyphs(Font* font, std::string_view family, std::string_view text) = 0;
    // Advance width of one line in pixels (0 when it cannot be measured); the line spacing.
    virtual double text_width(Font* font, const std::string& text) = 0;
    virtual int line_skip(Font* font) = 0;
    // One line in `color`, fully opaque where the glyphs are; false when it cannot be drawn.
    virtual bool draw_line(Font* font, const std::string& text, Color color, Line_pixels& out) = 0;

    // The installed backend (null: none).
    static Display_backend* current();
    static void install(Display_backend* backend);
};

}  // namespace kolvex::platform
