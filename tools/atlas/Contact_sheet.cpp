/*
 * Draws PNG sheets for looking over built pictures. An entry point first fills a Loaded_atlas,
 * from an atlas's XML and PNG pages or from a folder of single PNG files, then cuts regions out of
 * its pages and draws them onto sheets. A region only points at its page, so the Loaded_atlas must
 * stay alive and in place until drawing is done. The grid and full-size sheets go through the
 * regions sorted by name, while the card sample looks pictures up by name and layers them into
 * card faces.
 */
#include "tools/atlas/Contact_sheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include <pugixml.hpp>

#include "tools/atlas/Atlas_packer.h"
#include "tools/atlas/Table_text.h"

namespace kolvex::atlas {

using art::Canvas;
namespace fs = std::filesystem;

namespace {

// A rectangle on a page, in pixels. `page` is not owned: it points into Loaded_atlas::pages, so a
// copied Region is good only while that vector lives and keeps its storage.
struct Region {
    std::string name;
    const Canvas* page;
    int x, y, w, h;
};

// `by_name` holds indexes into `regions`, so `regions` must not be sorted or thinned in place; the
// sheet writers work on copies. Copying the whole struct would leave the copied regions pointing
// at the first one's pages.
struct Loaded_atlas {
    std::vector<Canvas> pages;
    std::vector<Region> regions;
    std::map<std::string, size_t> by_name;
    // Cuts out a picture by name. An unknown name gives an empty Canvas, which callers can tell by
    // its width of 0.
    Canvas picture(const std::string& name) const {
        const auto it = by_name.find(name);
        if (it == by_name.end()) return Canvas();
        const Region& r = regions[it->second];
        return r.page->crop(r.x, r.y, r.w, r.h);
    }
};

Canvas load_png(const std::string& path) { return Canvas::from_surface(IMG_Load(path.c_str())); }

bool load_atlas(const std::string& dir, const std::string& atlas, Loaded_atlas& out) {
    out.pages.reserve(16);
    // Pages are read in order from 0 until the first one whose XML is absent or does not parse, so
    // pages after a gap in the numbering are not read.
    for (int k = 0;; ++k) {
        const std::string base = dir + "/" + page_name(atlas, k);
        if (!fs::exists(base + ".xml")) break;
        pugi::xml_document doc;
        if (!doc.load_file((base + ".xml").c_str())) break;
        out.pages.push_back(load_png(base + ".png"));
        const Canvas* page = &out.pages.back();
        for (auto st : doc.child("TextureAtlas").children("SubTexture")) {
            // When a name occurs twice, the lookup finds the later region, while both stay in
            // `regions` and both appear on the grid sheets.
            out.by_name[st.attribute("name").as_string()] = out.regions.size();
            out.regions.push_back({st.attribute("name").as_string(), page, st.attribute("x").as_int(),
                                   st.attribute("y").as_int(), st.attribute("width").as_int(),
                                   st.attribute("height").as_int()});
        }
    }
    return !out.pages.empty();
}

bool save_png(const Canvas& c, const std::string& path) {
    std::vector<uint8_t> px = c.to_rgba8();
    // The surface borrows the bytes of `px` and does not copy them, so `px` has to outlive it; the
    // surface is freed before the function returns. A row is 4 bytes a pixel with no padding.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), c.width(), c.height(), 32, c.width() * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    return ok;
}

void fill(Canvas& c, int x, int y, int w, int h, const art::Rgba& col) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) c.blend(i, j, col, 1);
}

// The pictures of a folder of PNG files, each a page of its own holding one region named by the
// file's name less ".png".
bool load_folder(const std::string& dir, Loaded_atlas& out) {
    // With an error code the iterator does not throw on a missing folder: it starts at its end, no
    // file is found and the function returns false.
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".png") files.push_back(e.path());
    // The file system lists files in no fixed order; sorting gives the regions the same order on
    // each run.
    std::sort(files.begin(), files.end());
    // Room for exactly one page per file, so push_back never moves the pages and the pointers
    // stored in the regions below stay valid.
    out.pages.reserve(files.size());
    for (const auto& f : files) {
        out.pages.push_back(load_png(f.string()));
        const Canvas& page = out.pages.back();
        out.by_name[f.stem().string()] = out.regions.size();
        out.regions.push_back({f.stem().string(), &page, 0, 0, page.width(), page.height()});
    }
    return !out.pages.empty();
}

// Draws the regions in name order on a grid 10 cells wide, starting a new file after `per_sheet`
// pictures, and returns how many sheets it went through. `per_sheet` must be positive, since it is
// the step of the loop.
int write_sheets(const Loaded_atlas& a, const std::string& title, const std::string& out_dir, Text_renderer& labels,
                 int per_sheet) {
    std::vector<Region> regions = a.regions;
    std::sort(regions.begin(), regions.end(), [](const Region& l, const Region& r) { return l.name < r.name; });
    constexpr int cols = 10, cell_w = 160, cell_h = 150, label_h = 16;
    const Text_style label{"logo", 11, {1, 1, 1, 1}, {}, false};
    int sheets = 0;
    for (size_t start = 0; start < regions.size(); start += static_cast<size_t>(per_sheet)) {
        const size_t n = std::min(regions.size() - start, static_cast<size_t>(per_sheet));
        // Rounds up, so a part-filled last row still gets its height: 95 pictures take (95 + 9) /
        // 10 = 10 rows.
        const int rows = static_cast<int>((n + cols - 1) / cols);
        Canvas sheet(cols * cell_w, rows * cell_h);
        fill(sheet, 0, 0, sheet.width(), sheet.height(), art::parse_color("6a6a6a"));
        for (size_t i = 0; i < n; ++i) {
            const Region& r = regions[start + i];
            const int cx = static_cast<int>(i % cols) * cell_w, cy = static_cast<int>(i / cols) * cell_h;
            // Two greys alternate like a chessboard. Because `cols` is even, row plus index has
            // the same parity as row plus column; with an odd `cols` this would turn into vertical
            // stripes.
            fill(sheet, cx + 2, cy + 2, cell_w - 4, cell_h - label_h - 4,
                 art::parse_color(((i / cols) + i) % 2 ? "7a7a7a" : "5c5c5c"));
            Canvas pic = r.page->crop(r.x, r.y, r.w, r.h);
            // The picture box is 152 by 126 px, the cell less the label and a margin. A picture
            // that fits is centred at its own size, so 100 by 50 lands at (30, 42) in its cell;
            // one that is larger either way goes through draw_fit.
            const float box_w = cell_w - 8, box_h = cell_h - label_h - 8;
            if (r.w <= box_w && r.h <= box_h)
                sheet.draw(pic, cx + 4 + (static_cast<int>(box_w) - r.w) / 2, cy + 4 + (static_cast<int>(box_h) - r.h) / 2);
            else
                sheet.draw_fit(pic, static_cast<float>(cx + 4), static_cast<float>(cy + 4), box_w, box_h);
            const std::string caption = r.name + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
            Canvas t = labels.lines(label, caption, 0, label_h);
            // Cutting the caption to 156 px keeps a long name from running into the next cell.
            sheet.draw(t.crop(0, 0, std::min(t.width(), cell_w - 4), t.height()), cx + 2, cy + cell_h - label_h - 1);
        }
        const std::string path = out_dir + "/" + title + "-" + std::to_string(sheets) + ".png";
        if (!save_png(sheet, path)) std::fprintf(stderr, "contact: cannot write %s\n", path.c_str());
        ++sheets;
    }
    // Sheets left from an earlier build with more pictures would be taken for this one's.
    std::error_code ec;
    // Starts at the first number not used this time and stops at the first file that cannot be
    // removed. If five sheets were there and three are written now, numbers 3 and 4 go and the
    // missing 5 ends the loop.
    for (int k = sheets; fs::remove(out_dir + "/" + title + "-" + std::to_string(k) + ".png", ec); ++k) {
    }
    return sheets;
}

}  // namespace

int write_contact_sheets(const std::string& asset_dir, const std::string& atlas, const std::string& out_dir,
                         Text_renderer& labels, int per_sheet) {
    Loaded_atlas a;
    if (!load_atlas(asset_dir, atlas, a)) return 0;
    return write_sheets(a, atlas, out_dir, labels, per_sheet);
}

int write_folder_sheets(const std::string& asset_dir, const std::string& folder, const std::string& out_dir,
                        Text_renderer& labels, int per_sheet) {
    Loaded_atlas a;
    if (!load_folder(asset_dir + "/" + folder, a)) return 0;
    return write_sheets(a, folder, out_dir, labels, per_sheet);
}


// Works in two passes, because the sheet's height is known only once all pictures have their
// places: the first fills `at`, the second draws picture i at at[i].
bool write_full_size_sheet(const std::string& asset_dir, const std::string& atlas, const std::string& prefix,
                           const std::string& out_dir, int max_pictures) {
    Loaded_atlas a;
    if (!load_atlas(asset_dir, atlas, a)) return false;
    std::vector<Region> picked;
    // rfind with position 0 matches only at the start of the name; an empty prefix picks every
    // picture.
    for (const auto& r : a.regions)
        if (r.name.rfind(prefix, 0) == 0) picked.push_back(r);
    if (picked.empty()) return false;
    std::sort(picked.begin(), picked.end(), [](const Region& l, const Region& r) { return l.name < r.name; });
    // The cut comes after the sort, so the pictures kept are the first by name, whatever their
    // order in the atlas.
    if (picked.size() > static_cast<size_t>(max_pictures)) picked.resize(static_cast<size_t>(max_pictures));
    // Shelf layout at 1:1 within 1600 px.
    constexpr int width = 1600, gap = 6;
    int x = gap, y = gap, row_h = 0;
    std::vector<std::pair<int, int>> at;
    for (const auto& r : picked) {
        // Two pictures 790 px wide share a shelf, as 802 + 790 + 6 = 1598; a third starts a new
        // one. The test x > gap lets a picture wider than the sheet stay on an empty shelf instead
        // of leaving a blank one above it.
        if (x + r.w + gap > width && x > gap) {
            x = gap;
            y += row_h + gap;
            row_h = 0;
        }
        at.emplace_back(x, y);
        x += r.w + gap;
        row_h = std::max(row_h, r.h);
    }
    // `y` is still the top of the last shelf here, so that shelf's height and a closing gap are
    // added.
    Canvas sheet(width, y + row_h + gap);
    fill(sheet, 0, 0, sheet.width(), sheet.height(), art::parse_color("6a6a6a"));
    for (size_t i = 0; i < picked.size(); ++i) {
        const Region& r = picked[i];
        // A lighter ground under each picture shows how far its region reaches, transparent
        // margins included.
        fill(sheet, at[i].first, at[i].second, r.w, r.h, art::parse_color("808080"));
        sheet.draw(r.page->crop(r.x, r.y, r.w, r.h), at[i].first, at[i].second);
    }
    return save_png(sheet, out_dir + "/" + atlas + "-" + prefix + ".png");
}

bool write_card_sample(const std::string& asset_dir, const std::string& card_table, const std::string& out_dir,
                       Text_renderer& labels, int count) {
    Loaded_atlas a, creatures;
    if (!load_atlas(asset_dir, "tex_2", a)) return false;
    // The result is not looked at: only tex_2 is required to go on, and a creature picture that is
    // not found comes back empty.
    load_folder(asset_dir + "/card_art", creatures);
    const auto cards = read_table_text("card_data", card_table);
    static const std::map<std::string, std::string> tints = {{"red", "f06050"},    {"yellow", "f0b030"},
                                                             {"blue", "5050c0"},   {"green", "30b030"},
                                                             {"purple", "b020b0"}, {"grey", "a0a0a0"}};
    std::vector<size_t> pick;
    // Spreads the sample over the whole table: 100 cards and a count of 12 give ids 0, 8, 16, 25
    // and so on up to 91. With fewer cards than `count`, ids repeat.
    for (size_t k = 0; k < static_cast<size_t>(count) && !cards.empty(); ++k)
        pick.push_back(k * cards.size() / static_cast<size_t>(count));
    const int cols = 6, cw = 188 * 3 / 2, ch = 264 * 3 / 2;
    // At least one row, so that an empty card table still gives a sheet with a height.
    const int rows = std::max(1, (static_cast<int>(pick.size()) + cols - 1) / cols);
    Canvas sheet(cols * (cw + 10), rows * (ch + 10));
    fill(sheet, 0, 0, sheet.width(), sheet.height(), art::parse_color("2a3550"));
    auto field = [](const Text_row& r, size_t i) { return i < r.size() ? r[i] : std::string(); };
    // Empty, non-numeric or out-of-range text counts as 0, as std::stoi throws for each of them.
    auto to_int = [](const std::string& s) {
        try {
            return std::stoi(s);
        } catch (const std::exception&) {
            return 0;
        }
    };
    for (size_t i = 0; i < pick.size(); ++i) {
        const size_t id = pick[i];
        const Text_row& row = cards[id];
        Canvas face(188, 264);
        const auto tint = tints.find(field(row, 1));
        Canvas white = a.picture("card_white");
        white.multiply(art::parse_color(tint == tints.end() ? "000000" : tint->second));
        // The layers go from back to front: the tinted ground, the frame, the art, then the texts
        // and badges. Changing the order would hide parts of the card.
        face.draw(white, 0, 0);
        face.draw(a.picture("card_main"), 0, 0);
        const int pic = to_int(field(row, 10));
        if (field(row, 2) == "spell") {
            face.draw_fit(a.picture("spell_" + std::to_string(pic)), 34, 36, 120, 111);
        } else {
            // The crop offsets are in layout units; the picture has `density` pixels to the unit.
            const Canvas art = creatures.picture("monster_" + std::to_string(pic));
            // The art is taken to be 80 units wide. A picture 160 px wide has density 2, so an
            // offset of 10 units becomes 20 px and the crop is 160 by 148 px.
            const float density = static_cast<float>(art.width()) / 80;
            const auto px = [&](int units) { return static_cast<int>(std::lround(static_cast<float>(units) * density)); };
            const Canvas crop = art.crop(px(to_int(field(row, 11))), px(to_int(field(row, 12))), px(80), px(74));
            face.draw_fit(crop, 34, 36, 120, 111);
        }
        const Canvas name = a.picture("card_name_" + std::to_string(id));
        if (name.width() > 0) face.draw_fit(name, 4, 7, name.width() * 0.65f, name.height() * 0.65f);
        const Canvas eff = a.picture("card_effect_" + std::to_string(id));
        // Centres the text on y = 198 whatever its height: a picture 99 px high starts at 149.
        if (eff.width() > 0) face.draw(eff, 17, 198 - eff.height() / 2);
        face.draw_fit(a.picture("back_mana_cost"), 126, 5, 42, 42);
        const Canvas cost = a.picture("number_big_white_" + std::to_string(to_int(field(row, 3)) % 10));
        // Make_atlas draws the big digits in cells of 43 by 54 px, so taking off 21 and 27 puts
        // the cell's centre at (156, 30). The attack and health digits below are placed the same
        // way, and a change of cell size must be carried over here.
        face.draw(cost, 156 - 21, 30 - 27);
        if (field(row, 2) == "monster") {
            face.draw_fit(a.picture("back_attack"), -3, 102, 42, 42);
            face.draw_fit(a.picture("back_health"), 129, 102, 42, 42);
            face.draw(a.picture("number_big_white_" + std::to_string(to_int(field(row, 7)) % 10)), 32 - 21, 128 - 27);
            face.draw(a.picture("number_big_white_" + std::to_string(to_int(field(row, 8)) % 10)), 156 - 21, 128 - 27);
        }
        // Cards stand 292 by 406 px apart with a margin of 5: card 7 is in column 1 of row 1, at
        // (297, 411).
        const int x = static_cast<int>(i % cols) * (cw + 10) + 5, y = static_cast<int>(i / cols) * (ch + 10) + 5;
        sheet.draw_fit(face, static_cast<float>(x), static_cast<float>(y), static_cast<float>(cw), static_cast<float>(ch));
    }
    (void)labels;
    return save_png(sheet, out_dir + "/cards.png");
}

}  // namespace kolvex::atlas
