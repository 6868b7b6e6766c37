// kolvex-atlas: the build's asset generator. Renders the text atlases (Make_atlas) and the
// procedural art (tools/art) from the tables and the picture manifest, packs them into the atlases
// the game loads ("top", "word_3", "text_3", "tex_1", "tex_2", "effect"), writes the creature
// pictures into card_art/, and the font map and the particle configurations into the output folder. --contact writes contact sheets instead.
//   kolvex-atlas --data DIR --manifest FILE --out DIR [--english] [--contact]
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/art/Art_painter.h"
#include "tools/art/Manifest.h"
#include "tools/atlas/Atlas_packer.h"
#include "tools/atlas/Contact_sheet.h"
#include "tools/atlas/Make_atlas.h"

namespace fs = std::filesystem;
using namespace kolvex;

namespace {

constexpr const char* card_art_folder = "card_art";

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A table from data/; a missing one is reported and its pictures are not made.
std::string table(const fs::path& data, const std::string& name) {
    if (fs::exists(data / (name + ".txt"))) return read_file(data / (name + ".txt"));
    std::fprintf(stderr, "atlas: no data/%s.txt; its pictures are not made\n", name.c_str());
    return {};
}

void write_text(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Particle systems in the display layer's configuration form (platform/display/ParticleConfig.h).
nlohmann::json particle(const std::string& texture, int max, double rate, double life, double speed, double spread,
                        double start_size, double end_size, std::vector<double> start, std::vector<double> end,
                        double gravity_y, double source) {
    return {{"texture", texture},          {"max_particles", max},
            {"emission_rate", rate},       {"lifespan", life},
            {"lifespan_variance", life * 0.3}, {"source_variance", {source, source}},
            {"speed", speed},              {"speed_variance", speed * 0.4},
            {"angle", -90.0},              {"angle_variance", spread},
            {"gravity", {0.0, gravity_y}}, {"start_size", start_size},
            {"start_size_variance", start_size * 0.3}, {"end_size", end_size},
            {"start_color", start},        {"end_color", end},
            {"blend", "add"}};
}

// The creature pictures, one file each, in a folder that holds nothing else: pictures of an
// earlier build whose numbers left the table are removed.
bool write_card_art(const fs::path& folder, const std::map<int, std::string>& monsters, art::Art_painter& painter) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    bool ok = true;
    for (const auto& [n, name] : monsters) {
        const fs::path file = folder / ("monster_" + std::to_string(n) + ".png");
        if (!atlas::write_picture(file.string(), painter.creature(n, name))) {
            std::fprintf(stderr, "atlas: cannot write %s\n", file.string().c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int run(int argc, char** argv) {
    fs::path data, manifest_path, out;
    bool english = false, contact = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() { return i + 1 < argc ? fs::path(argv[++i]) : fs::path(); };
        if (a == "--data") data = next();
        else if (a == "--manifest") manifest_path = next();
        else if (a == "--out") out = next();
        else if (a == "--english") english = true;
        else if (a == "--contact") contact = true;
        else {
            std::fprintf(stderr, "usage: kolvex-atlas --data DIR --manifest FILE --out DIR [--english] [--contact]\n");
            return 2;
        }
    }
    if (out.empty() || manifest_path.empty()) {
        std::fprintf(stderr, "kolvex-atlas: --out and --manifest are required\n");
        return 2;
    }
    const auto t0 = std::chrono::steady_clock::now();
    if (contact) {
        // Look at what was built: one sheet set per atlas and a sample of composed cards.
        atlas::Text_renderer labels(atlas::default_font_map());
        const fs::path dir = out / "contact";
        fs::create_directories(dir);
        for (const char* a : {"top", "word_3", "text_3", "tex_1", "tex_2", "effect"})
            std::printf("contact: %s: %d sheets\n", a, atlas::write_contact_sheets(out.string(), a, dir.string(), labels));
        std::printf("contact: %s: %d sheets\n", card_art_folder,
                    atlas::write_folder_sheets(out.string(), card_art_folder, dir.string(), labels));
        for (const auto& [a, prefix] : std::vector<std::pair<std::string, std::string>>{
                 {"tex_2", "message_"}, {"tex_2", "card_name_"}, {"tex_2", "card_effect_"}, {"tex_2", "voice_"},
                 {"tex_1", "b_"}, {"tex_1", "w_"}, {"tex_1", "t_"}, {"tex_1", "mozi_"}})
            atlas::write_full_size_sheet(out.string(), a, prefix, dir.string());
        atlas::write_card_sample(out.string(), table(data, "card_data"), dir.string(), labels);
        return 0;
    }
    fs::create_directories(out);
    const atlas::Font_map fonts = atlas::default_font_map();
    for (const auto& [family, face] : fonts)
        if (!fs::exists(face.file)) {
            std::fprintf(stderr, "kolvex-atlas: font file %s for \"%s\" is missing (install fonts-noto-cjk)\n",
                         face.file.c_str(), family.c_str());
            return 1;
        }

    atlas::Text_sources src;
    src.card_data = table(data, "card_data");
    src.skill_data = table(data, "skill_data");
    src.cpu_data = table(data, "cpu_data");
    src.word_data = table(data, "word_data");
    src.big_word_data = table(data, "big_word_data");
    src.text_data = table(data, "text_data");
    src.battle_message_data = table(data, "battle_message_data");

    // Pictures by atlas; the first picture of a name in an atlas wins, later ones are reported.
    std::map<std::string, std::vector<std::pair<std::string, art::Canvas>>> atlases;
    std::map<std::string, std::set<std::string>> names;
    int duplicates = 0;
    auto put = [&](const std::string& atlas_name, const std::string& name, const art::Canvas& c) {
        if (!names[atlas_name].insert(name).second) {
            if (duplicates++ < 20)
                std::fprintf(stderr, "atlas: %s appears twice in %s; the first is kept\n", name.c_str(),
                             atlas_name.c_str());
            return;
        }
        atlases[atlas_name].emplace_back(name, c);
    };

    atlas::Text_renderer renderer(fonts);
    atlas::Make_atlas make(renderer, english);
    for (auto& p : make.make(src))
        for (const auto& a : p.atlases) put(a, p.name, p.picture);
    const auto t_text = std::chrono::steady_clock::now();

    art::Glyph_source glyphs("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", fonts.at("yasashisa").file);
    art::Art_painter painter(glyphs);
    const art::Manifest manifest = art::parse_manifest(read_file(manifest_path));
    for (const auto& e : manifest.errors) std::fprintf(stderr, "atlas: manifest %s\n", e.c_str());
    for (const auto& e : manifest.entries)
        for (auto& p : painter.paint(e))
            for (const auto& a : e.atlases) put(a, p.name, p.picture);

    // Card art follows the card table: "monster_" + picture number for monsters (and skill cards,
    // which are drawn like monsters), "spell_" + picture number for spells.
    // A picture number shared by several cards shows the first card's name.
    std::map<int, std::string> monsters, spells;
    const auto cards = atlas::read_table_text("card_data", src.card_data);
    for (size_t id = 0; id < cards.size(); ++id) {
        const auto& row = cards[id];
        int pic = 0;
        try {
            pic = row.size() > 10 ? std::stoi(row[10]) : 0;
        } catch (const std::exception&) {
            std::fprintf(stderr, "atlas: card_data row %zu: picture number \"%s\" is no number; using 0\n", id,
                         row.size() > 10 ? row[10].c_str() : "");
        }
        const std::string type = row.size() > 2 ? row[2] : "";
        (type == "spell" ? spells : monsters).emplace(pic, row.size() > 4 ? row[4] : std::string());
    }
    if (cards.empty()) {
        for (int n = 0; n < 50; ++n) monsters.emplace(n, std::string());
        for (int n = 0; n < 20; ++n) spells.emplace(n, std::string());
    }
    for (const auto& [n, name] : spells) put("tex_2", "spell_" + std::to_string(n), painter.spell(n, name));
    // Creatures are painted larger than they lay out (Art_painter::creature_density) and go into
    // files of their own, card_art/monster_N.png, which the game decodes when it first shows one:
    // a battle holds the few it shows instead of every creature on an atlas page.
    bool ok = write_card_art(out / card_art_folder, monsters, painter);
    const auto t_art = std::chrono::steady_clock::now();

    size_t pictures = 0;
    for (const auto& [atlas_name, list] : atlases) {
        std::vector<atlas::Named_canvas> named;
        for (const auto& [n, c] : list) named.push_back({n, &c});
        pictures += named.size();
        // prepare() cuts regions from these pictures of the first page of tex_2: keep them there.
        const std::vector<std::string> first_page =
            atlas_name == "tex_2" ? std::vector<std::string>{"deck_background", "card_background"}
                                  : std::vector<std::string>{};
        ok = atlas::write_atlas(out.string(), atlas_name, named, first_page) && ok;
    }

    // The font map the display layer's font registry reads: family -> file and face index.
    nlohmann::json font_json = nlohmann::json::object();
    const std::string bold = fonts.at("yasashisa").file;
    for (const auto& [family, face] : fonts)
        font_json[family] = {{"file", face.file}, {"index", face.index}, {"bold_file", bold}, {"bold_index", 0}};
    write_text(out / "fonts.json", font_json.dump(2) + "\n");
    // Particle configurations: light of a revealed card, smoke of a fallen avatar, result stars.
    fs::create_directories(out / "particle");
    write_text(out / "particle" / "P_hikari.json",
               particle("hikari", 40, 30, 1.2, 60, 180, 24, 4, {1, 1, 0.85, 0.9}, {1, 0.9, 0.5, 0}, -20, 60).dump(2) + "\n");
    write_text(out / "particle" / "P_kemuri.json",
               particle("kemuri", 30, 12, 2.0, 40, 40, 40, 90, {0.5, 0.5, 0.5, 0.6}, {0.3, 0.3, 0.3, 0}, -30, 20).dump(2) + "\n");
    write_text(out / "particle" / "P_star.json",
               particle("star", 50, 30, 1.6, 160, 70, 28, 10, {1, 1, 0.6, 1}, {1, 0.8, 0.3, 0}, 160, 30).dump(2) + "\n");
    const auto t_end = std::chrono::steady_clock::now();
    auto ms = [](auto a, auto b) { return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count(); };
    std::printf("kolvex-atlas: %zu pictures in %zu atlases (text %lld ms, art %lld ms, packing %lld ms)\n", pictures,
                atlases.size(), static_cast<long long>(ms(t0, t_text)), static_cast<long long>(ms(t_text, t_art)),
                static_cast<long long>(ms(t_art, t_end)));
    return ok ? 0 : 1;
}

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "kolvex-atlas: SDL/TTF init failed: %s\n", SDL_GetError());
        return 1;
    }
    int rc = 1;
    try {
        rc = run(argc, argv);  // fonts close before TTF_Quit
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kolvex-atlas: %s\n", e.what());
    }
    TTF_Quit();
    SDL_Quit();
    return rc;
}
