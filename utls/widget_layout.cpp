/*
 * Computes what the simple widgets show as plain records: a grid of background tiles, the pictures
 * on a button, and the style values of a text label. Each function works from its arguments alone,
 * so equal arguments give equal results. The button and label rules are ordered choices that end
 * in a general case, so some record comes back for every input.
 */
#include "utls/widget_layout.h"

namespace kolvex::widget_layout {

namespace {

// The first index is tested first, so a one-tile-wide panel uses code "0".
const char* tile_code(int index, int count) {
    if (index == 0) return "0";
    if (index == count - 1) return "2";
    return "1";
}

}  // namespace

std::vector<Piece> window_tiles(int width, int height, const std::string& prefix) {
    const int columns = width / 50;
    const int rows = height / 50;
    std::vector<Piece> tiles;
    // Besides giving small panels no tiles, this keeps negative counts away from the unsigned
    // casts below, where they would become huge sizes.
    if (columns <= 0 || rows <= 0) return tiles;
    tiles.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            // A 49-px step on 50-px tiles: neighbours overlap by a pixel so no seam shows.
            tiles.push_back({prefix + tile_code(i, columns) + "_" + tile_code(j, rows), 49.0 * i, 49.0 * j, 1});
        }
    }
    return tiles;
}

// Rule order matters. The label rules at the top win over `second`, and the English form of
// "w_gem_sentaku" has to stay above its general form. That general form in turn is reached only
// when `second` is not "w_buy".
std::vector<Piece> button_labels(const std::string& label, const std::string& second, const std::string& store,
                                 bool english) {
    if ((label == "w_with_crystal" || label == "w_with_gold") && english)
        return {{"w_buy", 55, 48, 0.5}, {label, 55, 62, 0.5}};
    if (label == "w_share_twitter")
        return {{"icon_twitter", 30, 55, 0.45}, {"w_share", 70, 55, english ? 0.55 : 0.45}};
    if (label == "w_gem_sentaku" && english) return {{"w_deck_choose", 55, 48, 0.5}, {"w_gem_sentaku", 55, 62, 0.5}};
    if (label == "w_deck_choose" && english) return {{"w_deck_choose", 55, 48, 0.5}, {"w_deck1", 55, 62, 0.5}};
    if (label == "w_save" && english) return {{"w_save", 55, 48, 0.5}, {"w_clear", 55, 62, 0.35}};
    if (second == "w_buy") {
        const double s = english ? 0.6 : 0.45;
        return {{label, 55, 45, s}, {"w_buy", 55, 62, s}};
    }
    if (label == "w_gem_sentaku") return {{label, 55, 45, 0.45}, {"w_sentaku", 55, 62, 0.45}};
    if (!second.empty()) return {{second, 55, 62, second == "w_start" ? 0.45 : 0.3}, {label, 55, 45, 0.45}};
    if (english) return {{label, 55, 55, store == "asset_manager_2" ? 0.48 : 0.55}};
    return {{label, 55, 52, 0.45}};
}

// Only preset 0 and the default case use `size`; presets 1 and 2 are fixed at 30 and differ only
// in their leading.
LabelStyle label_preset(int preset, double size) {
    LabelStyle s;
    switch (preset) {
        case 0:
            s = {true, size, 0xFFFFFF, false, 0, 0x000000, 3, 30};
            break;
        case 1:
            s = {true, 30, 0x000000, true, 14, 0xFFFFFF, 4, 30};
            break;
        case 2:
            s = {true, 30, 0x000000, true, 12, 0xFFFFFF, 4, 30};
            break;
        default:
            s.size = size;
            break;
    }
    return s;
}

}  // namespace kolvex::widget_layout
