/*
 * Connects the display library to SDL2_image, SDL2_ttf and SDL2_mixer. Encoded pictures are
 * decoded to SDL surfaces and pass through source_from_surface to become texture sources, while
 * decode_file_into fills a caller's buffer without a surface. Text is measured and rendered with
 * fonts from the font registry, and each rendered line is copied out, so no surface reaches the
 * caller. A single static backend object serves the whole process.
 */
#include "platform/sdl/Sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/display/Display_backend.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/Raster_painter.h"
#include "platform/display/TextureSource.h"
#include "platform/log/Log.h"
#include "platform/sdl/MixerSoundDevice.h"
#include "platform/sdl/Png_reader.h"
#include "platform/sound/SoundDevice.h"

namespace kolvex::platform {

namespace {

// An ARGB8888 surface's rows into `out` (same size).
void copy_rows(const SDL_Surface* s, std::uint32_t* out) {
    const auto row_bytes = static_cast<std::size_t>(s->w) * 4;
    // Rows are copied one by one because the surface's pitch may be larger than width * 4; one
    // block copy would carry that padding into `out` and shift the later rows.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out + static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w),
                    static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch, row_bytes);
}

// The rows of a 32-bit RGBA picture (what PNGs decode to) into `out` as ARGB8888, red and blue
// swapped on the way: no converted copy of the picture is made.
void copy_rows_swapping_red_and_blue(const SDL_Surface* s, std::uint32_t* out) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * s->pitch);
        std::uint32_t* to = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w);
        for (int x = 0; x < s->w; ++x) {
            const std::uint32_t p = row[x];
            // Alpha and green keep their places while the outer colour bytes change over:
            // 0xFF332211 gives 0xFF002200 | 0x00110000 | 0x00000033 = 0xFF112233.
            to[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        }
    }
}

// An ARGB8888 copy of `s` (null when it cannot be converted); `s` is freed either way.
SDL_Surface* as_argb(SDL_Surface* s) {
    // A surface already in the right format comes back as the same pointer, so in both cases the
    // caller owns exactly one surface, the returned one, and must not use `s` again.
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return converted;
}

// Undoes the cast made in font(); it is valid only for handles that came from there.
TTF_Font* ttf(Display_backend::Font* f) { return reinterpret_cast<TTF_Font*>(f); }

class Sdl_display_backend final : public Display_backend {
public:
    std::shared_ptr<TextureSource> load_picture(const std::string& path) override {
        SDL_Surface* s = IMG_Load(path.c_str());
        if (!s) {
            Log::error("texture", "cannot load " + path + ": " + IMG_GetError());
            return nullptr;
        }
        return source_from_surface(s);
    }

    std::shared_ptr<TextureSource> decode_picture(const std::string& bytes) override {
        // The stream reads `bytes` in place, which is enough because decoding ends before this
        // method returns. Empty input gets no stream and takes the failure path below.
        SDL_RWops* rw = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes SDL_image close the stream whether or not decoding succeeds, so it is not
        // closed here.
        SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!s) {
            Log::warning("texture: cannot decode a picture of " + std::to_string(bytes.size()) + " bytes");
            return nullptr;
        }
        return source_from_surface(s);
    }

    bool decode_file_into(const std::string& path, int width, int height, std::uint32_t* out) override {
        return read_png_into(path, width, height, out);
    }

    bool paint_into(TextureSource& target, const std::function<void(Painter&)>& draw) override {
        const Raster::Pixels pixels = Raster_painter::pixels_of(target);
        if (!pixels.data) {
            Log::error("render texture", "its pixels cannot be had");
            return false;
        }
        // The painter works on the target's own pixels and lives only for this call, so `draw`
        // must not keep the reference it receives.
        Raster_painter painter(pixels);
        draw(painter);
        return true;
    }

    // The text methods below call SDL_ttf without taking this lock, so a caller that shares fonts
    // between threads holds it around them.
    std::unique_lock<std::recursive_mutex> text_lock() override { return FontRegistry::instance().lock(); }

    Font* font(std::string_view family, int size, bool bold) override {
        return reinterpret_cast<Font*>(FontRegistry::instance().font(family, size, bold));
    }

    void check_glyphs(Font* f, std::string_view family, std::string_view text) override {
        FontRegistry::instance().missing_glyphs(ttf(f), family, text);
    }

    double text_width(Font* f, const std::string& text) override {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(ttf(f), text.c_str(), &w, &h) != 0) return 0.0;
        return static_cast<double>(w);
    }

    int line_skip(Font* f) override { return TTF_FontLineSkip(ttf(f)); }

    bool draw_line(Font* f, const std::string& text, Color color, Line_pixels& out) override {
        // Opacity is fixed at 255, so the alpha of `color` has no effect on the line and the
        // pixels' alpha is glyph coverage alone.
        const SDL_Color c{red_of(color), green_of(color), blue_of(color), 255};
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(ttf(f), text.c_str(), c);
        if (!rendered) return false;
        SDL_Surface* glyphs = as_argb(rendered);
        if (!glyphs) return false;
        // `out` is changed only from here on; a failed render or conversion leaves it as it was.
        out.width = glyphs->w;
        out.height = glyphs->h;
        out.pixels.resize(static_cast<std::size_t>(glyphs->w) * static_cast<std::size_t>(glyphs->h));
        SDL_LockSurface(glyphs);
        copy_rows(glyphs, out.pixels.data());
        SDL_UnlockSurface(glyphs);
        SDL_FreeSurface(glyphs);
        return true;
    }
};

std::unique_ptr<SoundDevice> open_mixer() { return MixerSoundDevice::open(); }

}  // namespace

void install_sdl_backends() {
    // The static object lives until the program ends, so the installed pointer stays valid, and a
    // repeated call installs the same one again.
    static Sdl_display_backend backend;
    Display_backend::install(&backend);
    install_sound_opener(&open_mixer);
}

std::shared_ptr<TextureSource> source_from_surface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    // This picture can be read directly as 32-bit words: no lock is needed, and a pitch divisible
    // by 4 keeps every row on a word boundary. Other formats are converted first.
    const bool rgba = surface->format->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(surface) &&
                      surface->pitch % 4 == 0;
    SDL_Surface* s = rgba ? surface : as_argb(surface);
    // On failure as_argb has already freed `surface`, so there is nothing left to release.
    if (!s) {
        Log::error("texture", std::string("cannot convert a picture: ") + SDL_GetError());
        return nullptr;
    }
    auto source = TextureSource::blank(s->w, s->h);
    SDL_LockSurface(s);
    // The copy writes s->w * s->h words, so it runs only when the new source has exactly that
    // size.
    if (s->w == source->width() && s->h == source->height()) {
        if (rgba) copy_rows_swapping_red_and_blue(s, source->pixels());
        else copy_rows(s, source->pixels());
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return source;
}

void Surface_free::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

// SDL does not own pixels passed in this way: Surface_free releases the surface and leaves the
// memory to `source`.
Surface_view surface_of(TextureSource& source) {
    return Surface_view(SDL_CreateRGBSurfaceWithFormatFrom(source.pixels(), source.width(), source.height(), 32,
                                                           source.pitch(), SDL_PIXELFORMAT_ARGB8888));
}

}  // namespace kolvex::platform
