/*
 * Decodes a PNG into the caller's buffer of width times height ARGB8888 words, rows packed without
 * padding. read_png_into tries read_plain first and acts on its answer: done, a kind for
 * read_general, or a failure whose message it logs. Both readers write straight into the buffer,
 * so each compares the picture's size with the given one before it reads pixels.
 */
#include "platform/sdl/Png_reader.h"

#include <SDL_endian.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/log/Log.h"

namespace kolvex::platform {

namespace {

// libpng's errors land here: the message is kept and the read unwinds to its setjmp.
struct Read_errors {
    char message[200] = {};
};

// Must not return to libpng, so it jumps to the setjmp in read_plain. The text is copied first,
// cut to 199 characters if longer.
[[noreturn]] void on_error(png_structp png, png_const_charp text) {
    auto* errors = static_cast<Read_errors*>(png_get_error_ptr(png));
    if (errors) std::snprintf(errors->message, sizeof errors->message, "%s", text ? text : "unknown error");
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// other_kind is no error: no pixel has been written yet, and the general reader can start afresh.
enum class Plain { read, other_kind, failed };

// The fast path: only plain 8-bit RGBA pictures without colour-space chunks, whose rows are the
// output's bytes once red and blue are swapped. No object with a destructor lives in this frame,
// so libpng's longjmp leaves nothing behind.
Plain read_plain(std::FILE* file, int width, int height, std::uint32_t* out, Read_errors& errors) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, on_error, on_warning);
    if (!png) {
        std::snprintf(errors.message, sizeof errors.message, "out of memory");
        return Plain::failed;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 at first; a later libpng error returns here with 1, so this branch cleans
    // up for every call below.
    if (!info || setjmp(png_jmpbuf(png))) {
        if (!info) std::snprintf(errors.message, sizeof errors.message, "out of memory");
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return Plain::failed;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    const bool plain = png_get_bit_depth(png, info) == 8 && png_get_color_type(png, info) == PNG_COLOR_TYPE_RGBA &&
                       png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
                       !png_get_valid(png, info, PNG_INFO_gAMA | PNG_INFO_cHRM | PNG_INFO_iCCP | PNG_INFO_sRGB | PNG_INFO_tRNS);
    if (!plain) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Plain::other_kind;
    }
    if (png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
        png_get_image_height(png, info) != static_cast<png_uint_32>(height)) {
        std::snprintf(errors.message, sizeof errors.message, "it decodes to another size than its header gives");
        png_destroy_read_struct(&png, &info, nullptr);
        return Plain::failed;
    }
    // The bytes of an ARGB8888 word in memory order.
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN) png_set_bgr(png);
    else png_set_swap_alpha(png);
    // Puts the chosen byte order into effect and must precede the first row. On a little-endian
    // machine the word 0x11223344 lies in memory as 44 33 22 11: blue, green, red, alpha.
    png_read_update_info(png, info);
    for (int y = 0; y < height; ++y)
        png_read_row(png, reinterpret_cast<png_bytep>(out + static_cast<std::size_t>(y) * static_cast<std::size_t>(width)),
                     nullptr);
    // Reads the chunks after the pixels; an error there still counts as failed, although the
    // buffer is already filled.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return Plain::read;
}

// Every other PNG: libpng's general reader converts it (palette, grey, 16-bit, gamma).
bool read_general(const std::string& path, int width, int height, std::uint32_t* out) {
    // libpng's simplified reader expects a zeroed structure with only the version set.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        Log::error("texture", "cannot decode " + path + ": " + image.message);
        return false;
    }
    if (image.width != static_cast<png_uint_32>(width) || image.height != static_cast<png_uint_32>(height)) {
        // Needed on this path because the read was begun but will not be finished;
        // png_image_finish_read releases the image itself.
        png_image_free(&image);
        Log::error("texture", "cannot decode " + path + ": it decodes to another size than its header gives");
        return false;
    }
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    // The stride counts components, one byte each here: a width of 100 gives 400. No background
    // colour is needed, since the format keeps alpha.
    if (!png_image_finish_read(&image, nullptr, out, static_cast<png_int_32>(width) * 4, nullptr)) {
        Log::error("texture", "cannot decode " + path + ": " + image.message);
        return false;
    }
    return true;
}

struct File_close {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool read_png_into(const std::string& path, int width, int height, std::uint32_t* out) {
    // Rejected without a log line; the readers' casts to unsigned sizes rely on positive
    // dimensions.
    if (!out || width <= 0 || height <= 0) return false;
    Plain result = Plain::failed;
    Read_errors errors;
    {
        // The enclosing block closes this handle before read_general opens the same path again.
        const std::unique_ptr<std::FILE, File_close> file(std::fopen(path.c_str(), "rb"));
        if (!file) {
            Log::error("texture", "cannot decode " + path + ": " + std::strerror(errno));
            return false;
        }
        result = read_plain(file.get(), width, height, out, errors);
    }
    if (result == Plain::read) return true;
    if (result == Plain::other_kind) return read_general(path, width, height, out);
    Log::error("texture", "cannot decode " + path + ": " + errors.message);
    return false;
}

}  // namespace kolvex::platform
