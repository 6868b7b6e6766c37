/*
 * Arranges pictures on pages and writes each page as a PNG with an XML list of its regions.
 * write_atlas passes names and sizes to pack, draws each picture at the place it gets back,
 * spreads its border into the padding, removes stale pages and then writes the files. pack works
 * on sizes alone and touches no pixels. write_picture skips the packing and saves one canvas as a
 * PNG of its own.
 */
#include "tools/atlas/Atlas_packer.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace kolvex::atlas {

namespace {

// An RGBA picture as PNG. Pages go without row filters and with light compression: the game decodes
// its pages when it first shows them, and unfiltered rows decode about half again as fast as
// filtered ones for a file about a third larger. Small pictures of their own (`compact`) take the
// cheap "sub" row filter and medium compression: small files, quick to write by the hundred,
// and each decodes in well under a millisecond.
bool write_png(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height, bool compact) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    // When a libpng call below fails, control comes back to this line with a non-zero value, and
    // the code goes on to the cleanup. The jump must be set before the first call that can fail.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;  // libpng reports its errors by longjmp
    else if (ok) {
        png_init_io(png, file);
        png_set_compression_level(png, compact ? 3 : 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, compact ? PNG_FILTER_SUB : PNG_FILTER_NONE);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // The buffer must hold height rows of width * 4 bytes, from the top down without padding,
        // as to_rgba8 delivers them.
        for (int y = 0; y < height; ++y)
            png_write_row(png, rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4);
        png_write_end(png, info);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose stands first so that the file is closed even after an error; its result counts
    // because buffered data may fail to reach the disk only then.
    return std::fclose(file) == 0 && ok;
}

}  // namespace

bool write_picture(const std::string& path, const art::Canvas& picture) {
    // PNG does not allow a width or height of zero.
    if (picture.width() <= 0 || picture.height() <= 0) return false;
    return write_png(path, picture.to_rgba8(), picture.width(), picture.height(), true);
}

// The first page bears the atlas's plain name, and later ones are numbered from 1, as in
// "top.page1".
std::string page_name(const std::string& atlas, int page) {
    return page == 0 ? atlas : atlas + ".page" + std::to_string(page);
}

// Goes through the input once, so the '&' of an inserted entity is not escaped again.
std::string xml_escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

// Packs in shelves: pictures are placed left to right, a full row starts a new shelf below the
// tallest one in it, and a full page starts a new page. The regions come back in packing order,
// not in the caller's order.
Pack_result pack(const std::vector<Packed_region>& sizes, int max_side, const std::vector<std::string>& first_page) {
    std::vector<Packed_region> items = sizes;
    auto pinned = [&](const std::string& name) {
        // Entries of first_page are prefixes, so one of them can pin a whole family of names.
        for (const auto& p : first_page)
            if (name.rfind(p, 0) == 0) return true;
        return false;
    };
    // Pinned pictures go first and so reach the earliest page. Within each group, tall ones come
    // first to waste little shelf height, and the name settles ties so that the layout does not
    // depend on input order.
    std::sort(items.begin(), items.end(), [&](const Packed_region& a, const Packed_region& b) {
        const bool pa = pinned(a.name), pb = pinned(b.name);
        if (pa != pb) return pa;
        if (a.height != b.height) return a.height > b.height;
        if (a.width != b.width) return a.width > b.width;
        return a.name < b.name;
    });
    double area = 0;
    int widest = 1;
    for (const auto& i : items) {
        area += static_cast<double>(i.width + pack_padding) * (i.height + pack_padding);
        widest = std::max(widest, i.width + pack_padding);
    }
    // Doubles the width until a square page would hold the padded area with a fifth to spare and
    // the widest picture fits. An area of 100000 asks for 120000, so 256 (65536) is too small and
    // 512 is taken.
    int page_w = 256;
    while (page_w < max_side && (static_cast<double>(page_w) * page_w < area * 1.2 || page_w < widest)) page_w *= 2;
    page_w = std::min(page_w, max_side);

    Pack_result r;
    int page = 0, x = 0, y = 0, shelf_h = 0, used_w = 0;
    // The page is cut to what was used, in width and height. The minimum of 1 gives an empty list
    // a valid 1x1 page.
    auto close_page = [&]() { r.page_sizes.emplace_back(std::max(1, used_w), std::max(1, y + shelf_h)); };
    for (auto it : items) {
        const int w = it.width + pack_padding, h = it.height + pack_padding;
        if (x + w > page_w) {
            y += shelf_h;
            x = 0;
            shelf_h = 0;
        }
        // Tested after the wrap above, because a new shelf moves y down. Page height is limited by
        // max_side, not by page_w.
        if (y + h > max_side) {
            close_page();
            ++page;
            x = y = shelf_h = used_w = 0;
        }
        it.page = page;
        // Half the padding goes on each side. write_atlas fills one pixel all round, so
        // pack_padding must be at least 2 or neighbours would overwrite each other.
        it.x = x + pack_padding / 2;
        it.y = y + pack_padding / 2;
        x += w;
        // A shelf can still grow, since the first unpinned picture may be taller than the pinned
        // ones before it.
        shelf_h = std::max(shelf_h, h);
        used_w = std::max(used_w, x);
        r.regions.push_back(it);
    }
    close_page();
    return r;
}

bool write_atlas(const std::string& dir, const std::string& atlas, const std::vector<Named_canvas>& pictures,
                 const std::vector<std::string>& first_page) {
    std::vector<Packed_region> sizes;
    for (const auto& p : pictures) sizes.push_back({p.name, 0, 0, 0, p.picture->width(), p.picture->height()});
    const Pack_result r = pack(sizes, max_page_side, first_page);
    std::vector<art::Canvas> pages;
    for (const auto& [w, h] : r.page_sizes) pages.emplace_back(w, h);
    std::vector<std::string> xml(r.page_sizes.size());
    for (size_t k = 0; k < xml.size(); ++k)
        xml[k] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" +
                 xml_escape(page_name(atlas, static_cast<int>(k))) + ".png\">\n";
    // pack reorders the pictures, so they are found again by name. Names must therefore be unique
    // within an atlas, as the map keeps only the first of equal ones.
    std::map<std::string, const art::Canvas*> by_name;
    for (const auto& p : pictures) by_name.emplace(p.name, p.picture);
    for (const auto& reg : r.regions) {
        art::Canvas& page = pages[static_cast<size_t>(reg.page)];
        const art::Canvas& pic = *by_name[reg.name];
        page.draw(pic, reg.x, reg.y);
        // Extrude the edge pixels into the padding, so filtered sampling at a region's border (tiles
        // drawn side by side, scaled pictures) reads the picture's own colour, not a neighbour's.
        const int w = pic.width(), h = pic.height();
        auto copy = [&](int sx, int sy, int dx, int dy) {
            if (dx < 0 || dy < 0 || dx >= page.width() || dy >= page.height()) return;
            // Copies the raw pixel instead of blending it, so a translucent edge repeats with
            // exactly the same alpha.
            std::copy_n(pic.at(sx, sy), 4, page.at(dx, dy));
        };
        for (int x = 0; x < w; ++x) {
            copy(x, 0, reg.x + x, reg.y - 1);
            copy(x, h - 1, reg.x + x, reg.y + h);
        }
        // Runs one row past both ends to fill the corners too. For h = 4 the rows read are 0, 0,
        // 1, 2, 3, 3.
        for (int y = -1; y <= h; ++y) {
            const int sy = std::clamp(y, 0, h - 1);
            copy(0, sy, reg.x - 1, reg.y + y);
            copy(w - 1, sy, reg.x + w, reg.y + y);
        }
    }
    // Pages left from an earlier, larger build would be read with this one: remove them.
    for (int k = static_cast<int>(pages.size());; ++k) {
        const std::string old = dir + "/" + page_name(atlas, k);
        std::error_code ec;
        // Page numbers have no gaps, so the first one without an XML file ends the search. The
        // error_code form reports a missing file as false and does not throw.
        const bool had = std::filesystem::remove(old + ".xml", ec);
        std::filesystem::remove(old + ".png", ec);
        if (!had) break;
    }
    // Regions are listed by name so the description reads (and diffs) well.
    std::vector<Packed_region> listed = r.regions;
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& reg : listed)
        xml[static_cast<size_t>(reg.page)] += "  <SubTexture name=\"" + xml_escape(reg.name) + "\" x=\"" +
                                              std::to_string(reg.x) + "\" y=\"" + std::to_string(reg.y) +
                                              "\" width=\"" + std::to_string(reg.width) + "\" height=\"" +
                                              std::to_string(reg.height) + "\"/>\n";
    for (size_t k = 0; k < pages.size(); ++k) {
        const std::string base = dir + "/" + page_name(atlas, static_cast<int>(k));
        const std::vector<uint8_t> px = pages[k].to_rgba8();
        // The first failure ends the run; pages already written stay on disk.
        if (!write_png(base + ".png", px, pages[k].width(), pages[k].height(), false)) {
            std::fprintf(stderr, "atlas: cannot write %s.png\n", base.c_str());
            return false;
        }
        // Binary mode keeps line ends the same on all platforms.
        std::ofstream out(base + ".xml", std::ios::binary);
        out << xml[k] << "</TextureAtlas>\n";
        if (!out) {
            std::fprintf(stderr, "atlas: cannot write %s.xml\n", base.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace kolvex::atlas
