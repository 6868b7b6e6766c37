#pragma once
// Placements of the battle tab in one place (stage 480 x 800; the hub's menu bar covers y 695 and
// below). Window-relative numbers are in the window's own units (its panel starts at 0, 0).
namespace kolvex::battling_layout {

inline constexpr double header_height = 56;
// The two pages: a 12 x 16 tile window, 471 x 628, centred under the header.
inline constexpr int page_w = 600;
inline constexpr int page_h = 800;
inline constexpr double page_x = 240;
inline constexpr double page_y = 372;
inline constexpr double page_cx = 235.6;
inline constexpr double kind_scale = 0.55;    // the online kinds
inline constexpr double switch_scale = 0.62;  // the page switches
// The deck chooser: its window, the container of tiles and the tile grid.
inline constexpr int chooser_size = 600;
inline constexpr double container_x = 57;
inline constexpr double container_y = 100;
inline constexpr double container_w = 372;
inline constexpr double container_h = 347;
inline constexpr double page_scroll = 400;  // scroll position of page 2
inline constexpr double tile_across = 182;
inline constexpr double tile_down = 85;
// The CPU page's opponent grid.
inline constexpr double cpu_scale = 0.36;
inline constexpr double cpu_x = 85;
inline constexpr double cpu_y = 135;
inline constexpr double cpu_across = 100;
inline constexpr double cpu_down = 120;

}  // namespace kolvex::battling_layout
