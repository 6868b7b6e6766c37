#pragma once
// What the four digit strips share: glyph pictures placed by their top-left corners from the
// layouts of glyph_layout (one batch per strip), and the pop of a changed value.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/MeshBatch.h"
#include "platform/display/Texture.h"
#include "utls/glyph_layout.h"

namespace kolvex::digit_strip {

// A negative value is drawn as 0, with a log line naming the strip.
int not_negative(int value, const char* who);
// Adds the glyphs from the named store; returns each glyph's texture in order (null when missing).
std::vector<platform::TexturePtr> put(platform::MeshBatch& batch, const std::string& store,
                                      const std::vector<glyph_layout::Glyph>& glyphs);
// The layout `make` gives for (value, colour, gap), kept per thread: the strips redraw the same few
// values in the same few colours over and over. The reference holds until the next call.
using Layout_fn = std::vector<glyph_layout::Glyph> (*)(long long value, const std::string& colour, int gap);
const std::vector<glyph_layout::Glyph>& kept_layout(Layout_fn make, long long value, const std::string& colour,
                                                    int gap);
// Whether a strip's colour name is `shown`: compared in place (the names are a few letters, and a
// strip is asked far more often than it changes). Names of 4 to 8 letters are compared as their
// first and last four bytes, which together cover every letter.
inline bool same_text(std::string_view colour, const std::string& shown) {
    const std::size_t n = colour.size();
    if (n != shown.size()) return false;
    const char* a = colour.data();
    const char* b = shown.data();
    if (n >= 4 && n <= 8) {
        std::uint32_t a_head, b_head, a_tail, b_tail;
        std::memcpy(&a_head, a, 4);
        std::memcpy(&b_head, b, 4);
        std::memcpy(&a_tail, a + n - 4, 4);
        std::memcpy(&b_tail, b + n - 4, 4);
        return a_head == b_head && a_tail == b_tail;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}
// put(batch, store, kept_layout(make, value, colour, gap)), with each glyph's store answer kept
// beside the layout; `textures` (if given) receives put's answer. Returns the layout.
const std::vector<glyph_layout::Glyph>& put_layout(platform::MeshBatch& batch, const std::string& store,
                                                   Layout_fn make, long long value, const std::string& colour,
                                                   int gap, std::vector<platform::TexturePtr>* textures = nullptr);
// Out to `peak` in 0.15 s, then from 0.15 s back to `rest` in 0.15 s, on the animation clock.
void pop(platform::MeshBatch& strip, double peak, double rest);

}  // namespace kolvex::digit_strip
