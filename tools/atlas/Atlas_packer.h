#pragma once
// Packs named pictures into atlas pages (shelf packing, at most 4096 x 4096 a page) and writes each
// page as NAME.png with its description NAME.xml:
//   <TextureAtlas imagePath="NAME.png"><SubTexture name="KEY" x="" y="" width="" height=""/>...
// An atlas that does not fit one page continues in NAME.page1.xml/.png, NAME.page2..., which the
// asset loader reads together with NAME. Same pictures in, same bytes out.
#include <string>
#include <vector>

#include "tools/art/Canvas.h"

namespace kolvex::atlas {

struct Packed_region {
    std::string name;
    int page = 0, x = 0, y = 0, width = 0, height = 0;
};

struct Pack_result {
    std::vector<Packed_region> regions;
    std::vector<std::pair<int, int>> page_sizes;  // width, height of each page
};

constexpr int max_page_side = 4096;
constexpr int pack_padding = 2;  // transparent pixels between pictures, against sampling bleed

// Places pictures given as (name, width, height); order of the input does not matter. Names that
// start with one of `first_page` are placed first, so they share the first page.
Pack_result pack(const std::vector<Packed_region>& sizes, int max_side = max_page_side,
                 const std::vector<std::string>& first_page = {});

// File name of page k of an atlas: "tex_2", "tex_2.page1", ...
std::string page_name(const std::string& atlas, int page);

// Packs and writes the atlas into `dir`; returns false (and says why on stderr) on a write error.
struct Named_canvas {
    std::string name;
    const art::Canvas* picture;
};
bool write_atlas(const std::string& dir, const std::string& atlas, const std::vector<Named_canvas>& pictures,
                 const std::vector<std::string>& first_page = {});

// Writes one picture as a PNG file of its own; false when it is empty or cannot be written.
bool write_picture(const std::string& path, const art::Canvas& picture);

// XML-escapes a name for an attribute.
std::string xml_escape(const std::string& s);

}  // namespace kolvex::atlas
