/*
 * Builds the surroundings the gallery scenes need before they make a card or widget: the card and
 * skill tables, three asset stores and the shared effect text fields. The tables come from the
 * embedded data or, when that is empty, from a small sample set. The stores come from the built
 * atlases or, when those are absent, from pictures drawn here under the names the game looks up.
 * The results go into the global state of S_d and G_d, so setup must run before a scene is built,
 * and the tables must be in place before the card pictures are drawn from them.
 */
#include "tools/shot/gallery/toolkit_world.h"

#include <filesystem>
#include <memory>
#include <string>

#include "core/Asset_list.h"
#include "core/G_d.h"
#include "core/S_d.h"
#include "data/embedded.h"
#include "platform/Log.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "utls/card_rules.h"

namespace kolvex::shot {

namespace {

using platform::AssetStore;
using platform::Color;

// A picture of a text on an optional backing, as a stand-in for an atlas picture.
platform::TexturePtr text_picture(const std::string& text, int w, int h, double size, Color ink,
                                  Color back = 0, double back_alpha = 0, bool bold = true) {
    // Draws once into an offscreen texture of w by h. With back_alpha at 0 the backing is left
    // out, `back` has no effect and the area round the text stays transparent. Empty text with a
    // backing gives a plain coloured tile, which the card badges use.
    platform::RenderTexture rt(w, h);
    platform::Sprite layer;
    if (back_alpha > 0) {
        auto q = std::make_shared<platform::Quad>(w, h, back);
        q->alpha = back_alpha;
        layer.add_child(q);
    }
    auto f = std::make_shared<platform::TextField>(w, h, text, bold ? "logo" : "yasashisa", size, ink);
    f->set_h_align(platform::TextField::HAlign::center);
    f->set_v_align(platform::TextField::VAlign::center);
    layer.add_child(f);
    rt.draw(layer);
    return rt.texture();
}

// A frame: `border` px of colour around a transparent (or filled) middle.
platform::TexturePtr frame_picture(int w, int h, int border, Color edge, Color fill, double fill_alpha) {
    // The fill covers the whole area and the four edge strips are laid over it. For 138 by 130
    // with a border of 8, the right strip starts at x 130 and the bottom one at y 122. A
    // fill_alpha of 0 leaves only the frame visible.
    platform::RenderTexture rt(w, h);
    platform::Sprite layer;
    auto middle = std::make_shared<platform::Quad>(w, h, fill);
    middle->alpha = fill_alpha;
    layer.add_child(middle);
    for (auto [x, y, qw, qh] : {std::array<int, 4>{0, 0, w, border}, {0, h - border, w, border}, {0, 0, border, h},
                                {w - border, 0, border, h}}) {
        auto q = std::make_shared<platform::Quad>(qw, qh, edge);
        q->set_position(x, y);
        layer.add_child(q);
    }
    rt.draw(layer);
    return rt.texture();
}

platform::TexturePtr solid(int w, int h, Color c, double a = 1) { return platform::Texture::solid(w, h, c, a); }

// "white" has no line of its own: it and any unknown name fall through to white.
Color ink_of(const std::string& colour) {
    if (colour == "green") return 0x40E060;
    if (colour == "blue") return 0x60A0FF;
    if (colour == "red") return 0xFF5050;
    return 0xFFFFFF;
}

// Texture names are put together from colour and digit, such as "number_green_7" and
// "number_big_green_7", and must match what the number widgets ask for. Only the small strips get
// a minus sign, and the slash exists in one colour, without a colour in its name.
void digits(AssetStore& s) {
    for (const char* c : {"white", "green", "blue", "red"}) {
        for (int d = 0; d < 10; ++d) {
            s.add_texture(std::string("number_") + c + "_" + std::to_string(d),
                          text_picture(std::to_string(d), 34, 40, 34, ink_of(c)));
            s.add_texture(std::string("number_big_") + c + "_" + std::to_string(d),
                          text_picture(std::to_string(d), 43, 54, 46, ink_of(c)));
        }
        s.add_texture(std::string("number_") + c + "_minus", text_picture("-", 20, 40, 34, ink_of(c)));
    }
    s.add_texture("number_slash", text_picture("/", 24, 40, 34, 0xFFFFFF));
}

// The letter A yields "mozi_A", "mozi_black_A" and "pixel_a": the first two sets are keyed by
// capitals, the pixel set by lower case, and its pictures show lower-case letters too.
void glyphs(AssetStore& s) {
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (char ch : letters) {
        const std::string k(1, ch);
        s.add_texture("mozi_" + k, text_picture(k, 20, 26, 20, 0xFFFFFF));
        s.add_texture("mozi_black_" + k, text_picture(k, 20, 26, 20, 0x202020));
        s.add_texture("pixel_" + std::string(1, static_cast<char>(std::tolower(ch))),
                      text_picture(std::string(1, static_cast<char>(std::tolower(ch))), 18, 24, 22, 0xFFFFFF));
    }
    // The double underscore is the prefix "mozi_" followed by the glyph's own name, "_".
    s.add_texture("mozi__", text_picture("_", 16, 26, 20, 0xFFFFFF));
    s.add_texture("mozi_black__", text_picture("_", 16, 26, 20, 0x202020));
}

// The window background is cut into nine tiles named by column and then row. Column 0 has the left
// edge and column 2 the right, row 0 the top and row 2 the bottom, so "com_window_0_2" is the
// bottom left corner and "com_window_1_1" has no edge at all.
void interface_pictures(AssetStore& s) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int border_l = i == 0 ? 6 : 0, border_t = j == 0 ? 6 : 0;
            platform::RenderTexture rt(50, 50);
            platform::Sprite layer;
            layer.add_child(std::make_shared<platform::Quad>(50, 50, 0x283850));
            if (border_l) layer.add_child(std::make_shared<platform::Quad>(border_l, 50, 0xC8B070));
            if (border_t) layer.add_child(std::make_shared<platform::Quad>(50, border_t, 0xC8B070));
            if (i == 2) {
                auto q = std::make_shared<platform::Quad>(6, 50, 0xC8B070);
                // A 6 px strip at 44 ends flush with the 50 px tile, so the edge is as thick as on
                // the left side.
                q->x = 44;
                layer.add_child(q);
            }
            if (j == 2) {
                auto q = std::make_shared<platform::Quad>(50, 6, 0xC8B070);
                q->y = 44;
                layer.add_child(q);
            }
            rt.draw(layer);
            const std::string code = std::to_string(i) + "_" + std::to_string(j);
            s.add_texture("com_window_" + code, rt.texture());
            // The scroll background uses the same nine names, but its tiles are all alike and have
            // no border.
            s.add_texture("scroll_back_" + code, solid(50, 50, 0x1C2430, 0.9));
        }
    s.add_texture("button", frame_picture(138, 130, 8, 0xE0C070, 0x805020, 0.95));
    struct Word {
        const char* key;
        const char* text;
    };
    // The keys are the texture names that buttons and tabs are built with; the texts only have to
    // be readable in a screenshot. A new word needs a line here to have a picture when no atlases
    // are built.
    for (const Word& w : {Word{"w_ok", "OK"}, Word{"w_save", "保存"}, Word{"w_clear", "クリア"}, Word{"w_buy", "購入"},
                          Word{"w_buy_pack", "パック"}, Word{"w_start", "スタート"}, Word{"w_cpu", "CPU"},
                          Word{"w_gem_sentaku", "ジュエル"}, Word{"w_sentaku", "選択"}, Word{"w_share", "シェア"},
                          Word{"w_battle", "バトル"}, Word{"w_deck_make", "デッキ"}, Word{"w_shop", "ショップ"},
                          Word{"w_option", "オプション"}, Word{"w_new", "NEW"}, Word{"w_change_ari", "あり"},
                          Word{"w_change_nasi", "なし"}})
        s.add_texture(w.key, text_picture(w.text, 220, 60, 44, 0xFFFFFF));
    s.add_texture("icon_twitter", text_picture("t", 60, 60, 48, 0x60C0FF));
    s.add_texture("menu_button", frame_picture(120, 110, 5, 0x8090B0, 0x203048, 1));
    s.add_texture("menu_button_1", frame_picture(120, 110, 5, 0xFFE080, 0x605020, 0.6));
    for (const char* t : {"battle", "deck_make", "shop", "option"})
        s.add_texture(std::string("icon_") + t, text_picture("◆", 60, 60, 44, 0xF0D080));
    s.add_texture("present_on", text_picture("!", 40, 40, 32, 0xFFFFFF, 0xE03030, 1));
    s.add_texture("news_on", text_picture("N", 40, 40, 32, 0xFFFFFF, 0x3060E0, 1));
}

// Fills a store with all that a card is put together from. Art is keyed by the art number in
// column 10 of the row, while names and effect texts are keyed by the row's index, so two cards
// can share art but not a name picture.
void card_pictures(AssetStore& s, const Value& cards, const Value& skills) {
    s.add_texture("card_white", solid(188, 264, 0xFFFFFF));
    // A fill alpha of 0 leaves the middle open, so that only the 12 px border hides what lies
    // beneath.
    s.add_texture("card_main", frame_picture(188, 264, 12, 0x303030, 0xF4EEDC, 0.0));
    {
        // Asymmetric, so a mirrored back would show.
        platform::RenderTexture rt(188, 264);
        platform::Sprite layer;
        layer.add_child(std::make_shared<platform::Quad>(188, 264, 0xC8A040));
        auto in = std::make_shared<platform::Quad>(160, 236, 0x402060);
        in->set_position(14, 14);
        layer.add_child(in);
        auto mark = std::make_shared<platform::TextField>(160, 80, "裏 R", "logo", 40, 0xF0D080);
        mark->set_position(20, 30);
        layer.add_child(mark);
        rt.draw(layer);
        s.add_texture("card_back", rt.texture());
    }
    s.add_texture("samune_back", solid(80, 110, 0x101018, 0.85));
    s.add_texture("back_attack", text_picture("", 70, 70, 10, 0, 0xD04040, 1));
    s.add_texture("back_health", text_picture("", 70, 70, 10, 0, 0x40A040, 1));
    s.add_texture("back_mana_cost", text_picture("", 70, 70, 10, 0, 0x3050D0, 1));
    s.add_texture("doll_card", text_picture("人", 30, 30, 24, 0xFFFFFF, 0x806040, 1));
    s.add_texture("soul", text_picture("魂", 22, 22, 16, 0xFFFFFF, 0x9030C0, 1));
    // The picture for rarity r is simply r stars, for "rare_1" to "rare_4".
    for (int r = 1; r <= 4; ++r) s.add_texture("rare_" + std::to_string(r), text_picture(std::string(r, '*'), 30, 20, 16, 0xFFE060));
    s.add_texture("hikari", solid(8, 8, 0xFFFFE0));
    const Color art[] = {0xC06050, 0x5070C0, 0x50A060, 0xB08030, 0x9050A0, 0x708090};
    for (std::size_t id = 0; id < cards.size(); ++id) {
        const Value& row = cards[id];
        const int art_no = card_rules::cell_int(row, 10);
        // Six colours are used in turn: art 4 takes the fifth, and art 9 would take the fourth.
        // Rows with the same art number draw the same picture, so adding the name again changes
        // nothing.
        const Color c = art[static_cast<std::size_t>(art_no) % 6];
        // Both a monster and a spell picture are made for every row, whatever its type.
        s.add_texture("monster_card_" + std::to_string(art_no), text_picture("獣", 80, 74, 56, 0xFFFFFF, c, 1));
        s.add_texture("spell_" + std::to_string(art_no), text_picture("術", 240, 222, 150, 0xFFFFFF, c, 1));
        s.add_texture("card_name_" + std::to_string(id), text_picture(card_rules::cell_text(row, 0), 180, 34, 26, 0x101010, 0, 0, false));
        // The compact card's effect picture, composed by the same rule the atlas renderer uses.
        const std::string text = card_rules::card_effect_text(static_cast<int>(id), cards, skills, false).page1;
        // Cards without effect text get no texture, so "card_effect_" names can have gaps.
        if (!text.empty()) {
            platform::RenderTexture rt(154, 56);
            auto f = std::make_shared<platform::TextField>(154, 56, text, "yasashisa", 12, 0x101010);
            rt.draw(*f);
            s.add_texture("card_effect_" + std::to_string(id), rt.texture());
        }
    }
}

Value sample_cards() {
    // [name, colour, type, cost, en, soul, skills, attack, health, doll, art, x, y, related, number, rarity]
    Value t = Value::array();
    auto add = [&](const char* name, const char* colour, const char* type, int cost, int soul, std::vector<int> sk,
                   int a, int h, bool doll, int art, std::vector<int> rel, int rarity) {
        // The size is read before the row is added, so the first card is numbered 0. The name also
        // fills the fifth column.
        t.push_back(Value::array({name, colour, type, cost, name, soul, sk, a, h, doll, art, 0, 0, rel,
                                  static_cast<int>(t.size()), rarity}));
    };
    add("炎の剣士", "red", "monster", 3, 0, {1, 2}, 3, 2, false, 0, {}, 1);
    add("雷の鳥", "yellow", "monster", 2, 1, {8}, 2, 1, false, 3, {}, 2);
    add("水の精", "blue", "monster", 4, 0, {30}, 2, 5, false, 1, {6}, 3);
    add("森の人形", "green", "monster", 1, 0, {0}, 1, 1, true, 2, {}, 1);
    add("闇の魔導士", "purple", "monster", 6, 2, {1, 31}, 5, 12, false, 4, {}, 4);
    add("石の像", "grey", "monster", 5, 0, {10}, 0, 8, false, 5, {}, -2);
    add("火球", "red", "spell", 2, 0, {32}, 0, 0, false, 0, {}, 1);
    add("癒しの雨", "blue", "spell", 3, 0, {33}, 0, 0, false, 1, {}, 2);
    add("古の技", "purple", "skill", 0, 0, {31}, 0, 0, false, 4, {}, 1);
    return t;
}

// Skill numbers on the cards are indexes into this table. It is first filled with 40 blank rows so
// that every number from 0 to 39 can be looked up, and then the few that the sample cards use are
// overwritten. The keyword skills have 1 in the fourth cell, the written-out effects 0.
Value sample_skills() {
    Value t = Value::array();
    for (int i = 0; i < 40; ++i) t.push_back(Value::array({"", 0, 0, 0, ""}));
    t[1] = Value::array({"速攻", 0, 0, 1, "Haste"});
    t[2] = Value::array({"挑発", 0, 0, 1, "Taunt"});
    t[8] = Value::array({"貫通", 0, 0, 1, "Pierce"});
    t[10] = Value::array({"装甲", 0, 0, 1, "Armour"});
    t[30] = Value::array({"登場時：カードを1枚引く。", 0, 0, 0, "Shout: draw a card."});
    t[31] = Value::array({"ターン終了時：_敵全体に1ダメージ。", 0, 0, 0, "Turn end:_1 damage to every enemy."});
    t[32] = Value::array({"ユニット1体に3ダメージ。", 0, 0, 0, "3 damage to a unit."});
    t[33] = Value::array({"味方全体を2回復。", 0, 0, 0, "Heal every ally by 2."});
    return t;
}

bool load_real_atlases(platform::Application& app) {
    const std::string root = app.asset_root();
    if (!std::filesystem::exists(root + "/tex_1.xml") || !std::filesystem::exists(root + "/tex_2.xml")) return false;
    auto m0 = std::make_shared<AssetStore>("asset_manager", root);
    auto m1 = std::make_shared<AssetStore>("asset_manager_1", root);
    auto m2 = std::make_shared<AssetStore>("asset_manager_2", root);
    // These four are optional: one that is missing is skipped and does not make the load fail.
    for (const char* a : {"top", "word_3", "text_3", "effect"})
        if (std::filesystem::exists(root + "/" + a + ".xml")) m0->enqueue_atlas(a);
    // The stores load as the game loads them: every page of an atlas under a name of its own.
    Asset_list::enqueue(*m1, Asset_list::menu_stage());
    Asset_list::enqueue(*m2, Asset_list::card_stage());
    // All stores are loaded before they are published in G_d, and prepare comes after that because
    // the card-art regions are cut from the loaded atlases.
    for (auto& s : {m0, m1, m2}) s->load_now();
    G_d::asset_manager(m0);
    G_d::asset_manager_1(m1);
    G_d::asset_manager_2(m2);
    // The card-art regions, as the start-up makes them; the scene keeps its own generator.
    const auto generator = S_d::random();
    S_d::prepare();
    // Put back after prepare, so that later random numbers come from the generator that was set
    // before, whatever prepare does with it.
    S_d::random(generator);
    return true;
}

}  // namespace

bool setup_toolkit_world(platform::Application& app) {
    if (!embedded_table("C_card_data").empty()) {
        S_d::parse_tables();
    } else {
        S_d::card_data(sample_cards());
        S_d::skill_data(sample_skills());
    }
    const bool real = load_real_atlases(app);
    if (!real) {
        platform::Log::info("gallery", "no built atlases: drawing with stand-in pictures");
        auto m0 = std::make_shared<AssetStore>("asset_manager");
        auto m1 = std::make_shared<AssetStore>("asset_manager_1");
        auto m2 = std::make_shared<AssetStore>("asset_manager_2");
        // Every store gets the full general set, because a widget names the store it reads from
        // and the same digits are asked of more than one.
        for (auto* s : {m0.get(), m1.get(), m2.get()}) {
            digits(*s);
            glyphs(*s);
            interface_pictures(*s);
        }
        // Card pictures go into the third store only. They are drawn from the tables set above, so
        // their names fit whichever table was chosen.
        card_pictures(*m2, S_d::card_data(), S_d::skill_data());
        G_d::asset_manager(m0);
        G_d::asset_manager_1(m1);
        G_d::asset_manager_2(m2);
    }
    // Makes a new field on each call, since a display object can have only one parent. The text is
    // laid out at 305 by 205 and shown at half size, about 152 by 102, so an x of -76 centres it
    // on the card's origin.
    auto make_field = [] {
        auto f = std::make_shared<platform::TextField>(305, 205, "", "logo", 24, platform::colors::black);
        f->set_leading(G_d::effect_leading);
        f->set_scale(0.5);
        f->set_position(-76, 18);
        f->touchable = false;
        return f;
    };
    G_d::text_effect(make_field());
    G_d::text_effect_2(make_field());
    G_d::text2_effect(make_field());
    return real;
}

}  // namespace kolvex::shot
