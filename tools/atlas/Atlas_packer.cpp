#include "tools/atlas/Atlas_packer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace kolvex::atlas {

std::string page_name(const std::string& atlas, int page) {
    return page == 0 ? atlas : atlas + ".page" + std::to_string(page);
}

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

Pack_result pack(const std::vector<Packed_region>& sizes, int max_side, const std::vector<std::string>& first_page) {
    std::vector<Packed_region> items = sizes;
    auto pinned = [&](const std::string& name) {
        for (const auto& p : first_page)
            if (name.rfind(p, 0) == 0) return true;
        return false;
    };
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
    int page_w = 256;
    while (page_w < max_side && (static_cast<double>(page_w) * page_w < area * 1.2 || page_w < widest)) page_w *= 2;
    page_w = std::min(page_w, max_side);

    Pack_result r;
    int page = 0, x = 0, y = 0, shelf_h = 0, used_w = 0;
    auto close_page = [&]() { r.page_sizes.emplace_back(std::max(1, used_w), std::max(1, y + shelf_h)); };
    for (auto it : items) {
        const int w = it.width + pack_padding, h = it.height + pack_padding;
        if (x + w > page_w) {
            y += shelf_h;
            x = 0;
            shelf_h = 0;
        }
        if (y + h > max_side) {
            close_page();
            ++page;
            x = y = shelf_h = used_w = 0;
        }
        it.page = page;
        it.x = x + pack_padding / 2;
        it.y = y + pack_padding / 2;
        x += w;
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
    std::map<std::string, const art::Canvas*> by_name;
    for (const auto& p : pictures) by_name.emplace(p.name, p.picture);
    for (const auto& reg : r.regions) pages[static_cast<size_t>(reg.page)].draw(*by_name[reg.name], reg.x, reg.y);
    // Pages left from an earlier, larger build would be read with this one: remove them.
    for (int k = static_cast<int>(pages.size());; ++k) {
        const std::string old = dir + "/" + page_name(atlas, k);
        std::error_code ec;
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
        std::vector<uint8_t> px = pages[k].to_rgba8();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), pages[k].width(), pages[k].height(), 32,
                                                            pages[k].width() * 4, SDL_PIXELFORMAT_RGBA32);
        const bool ok = s && IMG_SavePNG(s, (base + ".png").c_str()) == 0;
        if (s) SDL_FreeSurface(s);
        if (!ok) {
            std::fprintf(stderr, "atlas: cannot write %s.png: %s\n", base.c_str(), SDL_GetError());
            return false;
        }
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
