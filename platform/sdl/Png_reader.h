#pragma once
// Reads a PNG file straight into a caller's ARGB8888 buffer. The common case of the atlas pages
// (8-bit RGBA, not interlaced, no colour-space chunks) is read row by row into place with no
// buffer of its own; any other PNG goes through libpng's general reader, which converts it.
#include <cstdint>
#include <string>

namespace kolvex::platform {

// Decodes the PNG at `path`, which must be `width` x `height`, into `out` (width * height words,
// row by row); false, logged with "cannot decode", when it cannot (`out` then holds no picture).
bool read_png_into(const std::string& path, int width, int height, std::uint32_t* out);

}  // namespace kolvex::platform
