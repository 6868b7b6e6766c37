#pragma once
// Contact sheets for looking at the built assets: every picture of an atlas in a labelled grid on a
// mid-grey ground (so white and black texts both show), and a sample of composed cards. Written by
// `kolvex-atlas --contact` into build/asset/contact/; never loaded by the game.
#include <string>

#include "tools/atlas/Text_renderer.h"

namespace kolvex::atlas {

// Reads ATLAS.xml (+ its pages) from asset_dir and writes out_dir/ATLAS-N.png sheets of at most
// `per_sheet` pictures. Returns the number of sheets written (0 when the atlas is missing).
int write_contact_sheets(const std::string& asset_dir, const std::string& atlas, const std::string& out_dir,
                         Text_renderer& labels, int per_sheet = 120);

// The same for a folder of pictures, one PNG file each (card_art): out_dir/FOLDER-N.png.
int write_folder_sheets(const std::string& asset_dir, const std::string& folder, const std::string& out_dir,
                        Text_renderer& labels, int per_sheet = 120);

// Pictures whose names start with `prefix`, at full size, in rows on a mid-grey ground (to check
// texts for clipped or broken glyphs): out_dir/ATLAS-PREFIX.png. Returns false when none match.
bool write_full_size_sheet(const std::string& asset_dir, const std::string& atlas, const std::string& prefix,
                           const std::string& out_dir, int max_pictures = 60);

// Composes up to `count` cards (frame, tint, art crop, name, effect text, digits) the way the card
// view lays them out, from the built tex_2 atlas, the creature pictures and the card table text,
// into out_dir/cards.png.
bool write_card_sample(const std::string& asset_dir, const std::string& card_table, const std::string& out_dir,
                       Text_renderer& labels, int count = 12);

}  // namespace kolvex::atlas
