/*
 * Shows one card as a display object: load_row copies the values out of the card table, draw_card
 * turns the same row into picture layers, and tweens on the shared clock turn, change, fade and
 * light it. Two sprites hold the faces, omote the front and ura the mirrored back, and spin
 * chooses between them from skew_y. A card of make_type 1 has live digit strips, while one of
 * make_type 2 borrows the text fields of G_d, which outlive it, so erace has to stop their tweens.
 * Without a board the constructor stops early and leaves the mesh, strips, glow and flare unmade,
 * so methods test for them before use.
 */
#include "utls/Card.h"

#include <algorithm>
#include <numbers>
#include <unordered_map>

#include "core/G_d.h"
#include "core/S_d.h"
#include "platform/Log.h"
#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Kept_texture.h"
#include "platform/display/Recycling_allocator.h"
#include "utls/SoundManagerS.h"
#include "utls/Toolkit.h"
#include "utls/card_layout.h"

namespace kolvex {

namespace {

constexpr double kHalfW = card_layout::kFaceWidth / 2;
constexpr double kHalfH = card_layout::kFaceHeight / 2;
constexpr const char* kStore = "asset_manager_2";

// The light particles of a revealed soul or special card.
const char* const P_hikari = R"({
  "max_particles": 40, "emission_rate": 14, "lifespan": 1.4, "lifespan_variance": 0.4,
  "source_variance": [80, 120], "speed": 18, "speed_variance": 8, "angle": -90, "angle_variance": 25,
  "gravity": [0, -10], "start_size": 22, "start_size_variance": 8, "end_size": 4,
  "start_color": [1, 1, 0.85, 0.9], "end_color": [1, 1, 1, 0], "blend": "add" })";

// Returns a reference in every case: an id below 0 or past the end logs a warning and gets one
// shared empty array, so the reference stays valid for the caller.
const Value& card_row(int id) {
    const Value& cards = S_d::card_data();
    if (!cards.is_array() || id < 0 || static_cast<std::size_t>(id) >= cards.size()) {
        platform::Log::warning("Card", "card id without a row: " + std::to_string(id));
        static const Value no_row = Value::array();
        return no_row;
    }
    return cards[static_cast<std::size_t>(id)];
}

// The few fixed pictures every card makes (glow, flare, back), kept per thread.
platform::Kept_texture& kept_picture(const std::string& key) {
    thread_local std::vector<platform::Kept_texture> kept;
    for (platform::Kept_texture& k : kept)
        if (k.name() == key) return k;
    // Adding a key can move the vector's elements, so a returned reference holds only until the
    // next call with a new key. picture uses its reference at once.
    return kept.emplace_back(key);
}

// The kept faces are looked up by id, make type and language only, so this comparison is what
// notices that the row behind an id now gives a different face.
bool same_face(const card_layout::FaceCard& a, const card_layout::FaceCard& b) {
    return a.id == b.id && a.colour == b.colour && a.type == b.type && a.cost == b.cost && a.soul == b.soul &&
           a.attack == b.attack && a.health == b.health && a.doll == b.doll && a.art == b.art &&
           a.rarity == b.rarity;
}

// A face's layers with the store's answers for them, kept per thread for faces drawn without a state
// override: the same card is drawn again and again from the same store. Asked again when the store,
// its pictures, the card's row or the language change, or a found picture is gone.
struct Kept_face {
    card_layout::FaceCard card;
    std::uint64_t serial = 0;
    std::uint64_t changes = 0;
    std::vector<card_layout::Layer> layers;
    // Weak, so that a kept face does not keep textures alive after their store has let them go.
    std::vector<std::weak_ptr<const platform::Texture>> pictures;  // per layer
    // Tells a picture that was missing from the start, which stays a valid null answer, from one
    // that was found and has since expired, which forces a new lookup.
    std::vector<bool> found;
};

// layers can point into the kept map, which a later kept_face_answer on the same thread may
// overwrite or clear, so use it before asking for another face.
struct Face_answer {
    const std::vector<card_layout::Layer>* layers = nullptr;  // `fresh` or a kept face's
    std::vector<card_layout::Layer> fresh;
    std::vector<platform::TexturePtr> pictures;  // per layer; null: missing
};

bool still_good(const Kept_face& k, const card_layout::FaceCard& fc, const platform::AssetStore& s) {
    if (k.serial != s.serial() || k.changes != platform::AssetStore::changes() || !same_face(k.card, fc)) return false;
    for (std::size_t i = 0; i < k.pictures.size(); ++i)
        if (k.found[i] && k.pictures[i].expired()) return false;
    return true;
}

// The layers of `fc` and their pictures from `s` (a miss is logged by the store, once per name).
void face_answer(Face_answer& out, const card_layout::FaceCard& fc, const card_layout::FaceOptions& opt,
                 const platform::AssetStore* s) {
    auto size_of = [s](const std::string& key) -> std::optional<card_layout::Size> {
        const platform::TexturePtr t = s ? s->find_texture(key) : nullptr;
        if (!t) return std::nullopt;
        return card_layout::Size{t->width(), t->height()};
    };
    out.fresh = card_layout::face_layers(fc, opt, size_of);
    out.layers = &out.fresh;
    out.pictures.clear();
    // One entry per layer, null included, because draw_card reads both lists with the same index.
    for (const auto& l : out.fresh) out.pictures.push_back(s ? s->texture(l.key) : nullptr);
}

void kept_face_answer(Face_answer& out, const card_layout::FaceCard& fc, int make_type, bool english,
                      const platform::AssetStore& s) {
    constexpr std::size_t kKeptFaces = 4096;
    thread_local std::unordered_map<std::uint64_t, Kept_face> kept;
    // The id fills the upper 32 bits, the make type starts at bit 1 and bit 0 is the language: id
    // 5, type 2 in English gives (5 << 32) + 4 + 1.
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(fc.id)) << 32) |
                              (static_cast<std::uint64_t>(static_cast<std::uint32_t>(make_type)) << 1) |
                              (english ? 1u : 0u);
    auto it = kept.find(key);
    if (it != kept.end() && still_good(it->second, fc, s)) {
        const Kept_face& k = it->second;
        out.layers = &k.layers;
        out.pictures.clear();
        for (std::size_t i = 0; i < k.pictures.size(); ++i)
            out.pictures.push_back(k.found[i] ? k.pictures[i].lock() : nullptr);
        return;
    }
    face_answer(out, fc, {make_type, english, nullptr}, &s);
    if (it == kept.end()) {
        // A full map is emptied as a whole instead of tracking which face is oldest. An outdated
        // entry for the same key is overwritten in place and does not count as growth.
        if (kept.size() >= kKeptFaces) kept.clear();
        it = kept.emplace(key, Kept_face{}).first;
    }
    Kept_face& k = it->second;
    k.card = fc;
    k.serial = s.serial();
    k.changes = platform::AssetStore::changes();
    k.layers = std::move(out.fresh);
    // face_answer had pointed layers at out.fresh, which the move above has just emptied, so the
    // pointer must now go to the kept copy.
    out.layers = &k.layers;
    k.pictures.assign(out.pictures.begin(), out.pictures.end());
    k.found.clear();
    for (const auto& t : out.pictures) k.found.push_back(t != nullptr);
}

void play(const char* name, double volume = 1) {
    if (SoundManagerS* sm = Toolkit::sound()) sm->playSound(name, volume);
}

}  // namespace

namespace {

// The pictures every card makes, kept per thread.
struct Card_pictures {
    platform::Kept_texture white{"card_white"}, back{"card_back"};
};
Card_pictures& card_pictures() {
    thread_local Card_pictures kept;
    return kept;
}

std::shared_ptr<platform::Image> centred_picture(platform::Kept_texture& kept, const platform::AssetStore* s) {
    auto img = platform::make_recycled<platform::Image>(kept.texture(s));
    img->set_center();
    return img;
}

}  // namespace

std::shared_ptr<platform::Image> Card::picture(const std::string& key) const {
    return centred_picture(kept_picture(key), Toolkit::store(kStore));
}

// Sets the current and the default values alike, so any buff shown before is gone until
// change_status runs again. The card's id is not stored here; callers set card_number themselves.
void Card::load_row(int card_id) {
    using card_rules::cell_int;
    using card_rules::cell_text;
    const Value& row = card_row(card_id);
    c_name = cell_text(row, card_column::name);
    color = cell_text(row, card_column::color);
    type = cell_text(row, card_column::type);
    cost_default = cost = cell_int(row, card_column::cost);
    soul = cell_int(row, card_column::soul);
    skill = card_rules::cell_int_list(row, card_column::skills);
    attack_default = attack = cell_int(row, card_column::attack);
    health_default = health = cell_int(row, card_column::health);
    // A boolean cell is taken as it is; in any other case cell_int must give exactly 1. The size
    // is tested before the cell is read, since a row may be short or empty.
    doll = row.is_array() && row.size() > card_column::doll && row[card_column::doll].is_boolean()
               ? row[card_column::doll].get<bool>()
               : cell_int(row, card_column::doll) == 1;
}

// The values are loaded before the board is asked for, so a card without pictures still has its
// cost, attack and health. The order of the add_child calls further down is the drawing order,
// from back to front.
Card::Card(int card_id, int make_type, bool face_down, int owner, const Value& state, bool related)
    : card_number(card_id), player(owner), make_type_(make_type) {
    load_row(card_id);

    ura = platform::make_recycled<platform::Sprite>();
    omote = platform::make_recycled<platform::Sprite>();
    if (!board_shown()) {
        // A battle without a board: the card is its values, and its two faces stay empty (they
        // still tell which face a skew shows).
        plain_ = true;
        face_turned(face_down);
        return;
    }
    face_ = platform::make_recycled<platform::MeshBatch>();
    face_->batchable = true;
    face_->pivot_x = kHalfW;
    face_->pivot_y = kHalfH;
    ura->scale_x = -1;  // mirrored, so it reads the right way when the card is skewed half a turn
    image_A.reserve(2);  // the glow and the flare
    // Runs while the glow is not yet a child, so the pictures it places behind the faces come
    // first, and the glow, ura and omote added later lie in front of them.
    draw_card(state);

    const platform::AssetStore* store = Toolkit::store(kStore);
    Card_pictures& pictures = card_pictures();
    auto glow_image = centred_picture(pictures.white, store);
    glow_image->name = "card_back_light";
    glow_image->set_scale(1.1);
    glow_image->alpha = 0;
    add_child(glow_image);
    image_A.push_back(glow_image);
    glow_ = glow_image;
    omote->add_child(face_);

    if (make_type_ == 1 && type != "skill") {
        cost_number = platform::make_recycled<Big_number>(cost_default);
        attack_number = platform::make_recycled<Big_number>(attack_default);
        health_number = platform::make_recycled<Big_number>(health_default);
        // The strips sit in omote, whose origin is the card's centre, so positions measured from
        // the face's top left corner are moved by half the face size.
        cost_number->set_position(156 - kHalfW, 30 - kHalfH);
        attack_number->set_position(32 - kHalfW, 128 - kHalfH);
        health_number->set_position(156 - kHalfW, 128 - kHalfH);
        attack_number->visible = health_number->visible = type == "monster";
        omote->add_child(cost_number);
        omote->add_child(attack_number);
        omote->add_child(health_number);
    }

    auto back = centred_picture(pictures.back, store);
    if (back->texture()) {  // an empty picture has no size to fit
        back->set_width(card_layout::kFaceWidth);
        back->set_height(card_layout::kFaceHeight);
    }
    ura->add_child(back);
    add_child(ura);
    add_child(omote);
    // Added after both faces, so raising its alpha covers whichever one is showing. The text
    // fields are added later still and stay above it.
    auto light = centred_picture(pictures.white, store);
    light->name = "card_light";
    light->alpha = 0;
    add_child(light);
    image_A.push_back(light);
    flare_ = light;

    if (type == "skill" && !face_down) {
        // A skill card keeps its own copy of its text, so several can show theirs at once.
        own_text_ = std::make_shared<platform::TextField>(305, 205, "", "logo", 24, platform::colors::black);
        own_text_->set_scale(0.5);
        own_text_->set_position(-76, 18);
        own_text_->touchable = false;
        // draw_card has already run, but own_text_ did not exist then, so the first text must be
        // set here. Later draws reach it through drawing_effect.
        own_text_->set_text(card_rules::compose_effect_text(skill, S_d::skill_data(), Toolkit::english()).page1);
        add_child(own_text_);
    }

    if (make_type_ == 2) {
        platform::Juggler& clock = Toolkit::clock();
        const auto& page1 = G_d::text_effect();
        const auto& page2 = G_d::text_effect_2();
        if (page1) {
            // The field is shared, so a fade started by an earlier large card may still be running
            // and would keep changing the alpha set on the next line.
            clock.remove_tweens(page1.get());
            page1->alpha = 1;
            add_child(page1);
        }
        if (page1 && page2) {
            clock.remove_tweens(page2.get());
            if (!page2->text().empty()) {
                page2->alpha = 0;
                add_child(page2);
                // The two fades have the same length and opposite directions, so one page appears
                // as the other goes and the pages take turns in the same place.
                clock.tween(page1.get(), 2, "EFFECT1").animate(page1->alpha, 0).repeat_count(100).reverse();
                clock.tween(page2.get(), 2, "EFFECT2").animate(page2->alpha, 1).repeat_count(100).reverse();
            } else {
                // With no second page the field is taken off whichever card held it last, and page
                // 1 stays fully visible without a fade.
                page2->remove_from_parent();
            }
        }
    }

    face_turned(face_down);

    if (related) {
        const auto st = card_layout::parse_override(state);
        if (!st) {
            platform::Log::warning("Card", "related cards asked for without a state override");
        } else if (!st->skills.empty()) {
            // Only the first id found in this order is used: a list with both 135 and 213 shows
            // the related cards of 213.
            for (int id : {425, 213, 135}) {
                if (std::find(st->skills.begin(), st->skills.end(), id) != st->skills.end()) {
                    make_add(id);
                    break;
                }
            }
        }
    }
}

Card::~Card() = default;

// Hides one face but never brings the other back, so it fits only freshly made sprites; spin sets
// both later. A face-down card starts at a skew of pi, from which touching turns it to 0.
void Card::face_turned(bool face_down) {
    if (face_down) {
        omote->alpha = 0;
        skew_y = std::numbers::pi;
    } else {
        ura->alpha = 0;
    }
}

void Card::draw_card(const Value& state) {
    if (plain_ || !board_shown()) return;  // the face is pictures only
    const auto st = card_layout::parse_override(state);
    platform::AssetStore* s = Toolkit::store(kStore);
    const double dx = samune_2_ ? card_layout::kFaceWidth : 0;
    std::shared_ptr<platform::MeshBatch> mesh = face_;
    // The second panel gets a mesh of its own, one face width to the right, and leaves face_ and
    // the earlier back pictures alone. In the normal case both are cleared first, or the old card
    // would show through the new one.
    if (samune_2_) {
        mesh = std::make_shared<platform::MeshBatch>();
        mesh->batchable = true;
        mesh->pivot_x = kHalfW;
        mesh->pivot_y = kHalfH;
        mesh->x = dx;
        add_child(mesh);
    } else {
        face_->clear();
        for (auto& p : back_pictures_) p->remove_from_parent();
        back_pictures_.clear();
    }

    const card_layout::FaceCard fc = card_layout::face_card_from_row(card_number, card_row(card_number));
    const bool english = Toolkit::english();
    thread_local Face_answer face;
    // Only faces without an override are kept, because the key of the kept map says nothing about
    // the override's values.
    if (!st && s) kept_face_answer(face, fc, make_type_, english, *s);
    else face_answer(face, fc, {make_type_, english, st ? &*st : nullptr}, s);
    const auto& layers = *face.layers;

    std::shared_ptr<platform::MeshBatch> art;
    // Large-card pictures go behind the glow and the faces (and in front of any panel backing).
    int back_index = num_children();
    // Each insertion at the glow's index pushes the glow up by one, so the layers keep their order
    // behind it: with the glow at 1, two pictures land at 1 and 2 and the glow moves to 3.
    if (const auto& g = glow()) back_index = child_index(g.get());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto& l = layers[i];
        const platform::TexturePtr& t = face.pictures[i];
        // A layer without a picture is left out and the rest of the face is still drawn.
        if (!t) continue;
        switch (l.kind) {
            case card_layout::LayerKind::mesh:
                mesh->add_texture(t, l.x, l.y, l.scale, l.tint, l.alpha);
                break;
            case card_layout::LayerKind::separate: {
                auto img = platform::make_recycled<platform::Image>(t);
                img->color = l.tint;
                img->alpha = l.alpha;
                // This image is a direct child of the card and has no pivot like the meshes, so
                // the half face size is subtracted from its position instead.
                img->setting(l.x - kHalfW + dx, l.y - kHalfH, l.scale);
                add_child_at(img, back_index++);
                back_pictures_.push_back(img);
                break;
            }
            case card_layout::LayerKind::art_mesh: {
                // Crisp when enlarged: the art goes unsmoothed into a mesh of its own.
                art = std::make_shared<platform::MeshBatch>();
                art->pivot_x = kHalfW;
                art->pivot_y = kHalfH;
                art->x = dx;
                platform::Image src(t);
                src.smoothing = false;
                src.setting(l.x, l.y, l.scale);
                art->add_image(src);
                add_child_at(art, back_index++);
                back_pictures_.push_back(art);
                break;
            }
        }
    }

    face.pictures.clear();  // a kept answer never holds a picture past its draw

    if (card_layout::shows_composed_text(fc, make_type_)) {
        std::optional<std::vector<int>> list;
        // An override with an empty skill list still counts as a list. Only when none is passed
        // does drawing_effect read the skills from the card's row.
        if (st && st->has_skills) list = st->skills;
        drawing_effect(card_number, list);
    }
}

void Card::drawing_effect(int card_id, const std::optional<std::vector<int>>& skills) {
    std::vector<int> list = skills ? *skills : card_rules::cell_int_list(card_row(card_id), card_column::skills);
    // All four conditions must hold: a large card, skills from an override, a player other than
    // the local side, and no replay. The card's own row therefore never sets it.
    const bool hide = make_type_ == 2 && skills.has_value() && player != local_side() && !S_d::replay();
    const card_rules::EffectPages pages =
        card_rules::compose_effect_text(std::move(list), S_d::skill_data(), Toolkit::english(), hide);
    if (own_text_) own_text_->set_text(pages.page1);
    // Only the large card owns the shared fields; a compact or hand "skill" card keeps its text
    // to itself so it never overwrites an open preview.
    if (make_type_ != 2) return;
    // The second panel writes page 1 to a field of its own and returns, so the first panel's two
    // pages stay as they were.
    if (samune_2_) {
        if (const auto& f = G_d::text2_effect()) {
            f->set_text(pages.page1);
            f->x = 115;
        }
        return;
    }
    if (const auto& f = G_d::text_effect()) f->set_text(pages.page1);
    if (const auto& f = G_d::text_effect_2()) f->set_text(pages.page2);
}

void Card::set_live_strips() {
    // The three strips are made together, so testing one covers them all; skill cards, large cards
    // and cards without a board have none.
    if (!cost_number) return;
    cost_number->set_number(cost_default, "white", false);
    attack_number->set_number(attack_default, "white", false);
    health_number->set_number(health_default, "white", false);
    attack_number->visible = health_number->visible = type == "monster";
}

// card_number has to be set first, since draw_card looks up the row by it. Buffs are dropped
// before the new row is loaded, so a later change_status does not apply the old card's buffs to
// the new one.
void Card::change_card(int card_id) {
    card_number = card_id;
    buff_A = Value::array();
    cost_change_default.clear();
    load_row(card_id);
    draw_card();
    set_live_strips();
}

// The id changes at once but the values and the face follow 0.3 seconds later; until then
// card_number already names the new card while cost, attack and type are still the old ones.
void Card::change_card_with_effect(int card_id, bool opponents_card) {
    platform::Juggler& clock = Toolkit::clock();
    card_number = card_id;
    if (opponents_card) {
        // Face down: no visible flare.
        clock.delayed_call(this, 0.3, [this] { change_card_with_effect_2(); });
        return;
    }
    const auto& light = flare();
    if (!light) {
        // No flare to show: the card still turns when the flare would have peaked.
        clock.tween(this, 0.3).on_complete([this] { change_card_with_effect_2(); });
        return;
    }
    // A fade begun by add belongs to the flare itself and would pull its alpha towards 0 while the
    // tween below raises it.
    clock.remove_tweens(light.get());
    light->alpha = 0;
    light->set_scale(1);
    // The tweens belong to the card, so they end with it (the flare is one of its children).
    platform::Image* flare_image = light.get();
    // The face is swapped when the flare is at full alpha, which hides the jump, and the flare
    // then fades for another 0.3 seconds.
    clock.tween(this, 0.3).animate(flare_image->alpha, 1).on_complete([this, flare_image] {
        change_card_with_effect_2();
        Toolkit::clock().tween(this, 0.3).animate(flare_image->alpha, 0);
    });
}

void Card::change_card_with_effect_2() { change_card(card_number); }

void Card::change_status() {
    if (make_type_ != 1 || type == "skill") return;
    change_status(hand_context());
}

// Works from the default values each time and not from the current ones, so repeated calls with
// the same buffs give the same result instead of adding up.
void Card::change_status(const card_rules::HandContext& context) {
    // As a view, so the length is compared first (a settle asks this of every hand card).
    if (make_type_ != 1 || type == std::string_view("skill")) return;
    // Read in place: a settle redraws every hand card.
    const card_rules::HandValues v = card_rules::hand_card_values(
        card_rules::HandCardView{type, cost_default, attack_default, health_default, buff_A, cost_change, skill}, context);
    cost = v.cost;
    attack = v.attack;
    health = v.health;
    // The values above are stored even when there are no strips to show them. Asking for a pop is
    // harmless here, because set_number does nothing when value and colour are unchanged.
    if (cost_number && board_shown()) {
        cost_number->set_number(cost, v.cost_color, true);
        attack_number->set_number(attack, v.attack_color, true);
        health_number->set_number(health, v.health_color, true);
    }
}

// Puts the cards related to one skill around this one at half size. They are its children, so
// their positions are relative to it and they move with it.
void Card::make_add(int skill_id) {
    const auto positions = card_layout::related_cards({skill_id}, destroyed_ids(), used_ids(), S_d::card_data());
    for (const auto& r : positions) {
        auto c = std::make_shared<Card>(r.card_id, 1, false, 0);
        c->set_scale(0.5);
        c->set_position(r.x, r.y);
        add_child(c);
        related_.push_back(c);
    }
}

void Card::set_samune_for_not_battle() {
    auto back = picture("samune_back");
    back->set_scale(2.5);
    add_child_at(back, 0);
    const std::vector<int> rel = card_rules::cell_int_list(card_row(card_number), card_column::related);
    // No related card is written either as an empty list or as a single 0; both leave just one
    // panel.
    if (rel.empty() || (rel.size() == 1 && rel[0] == 0)) return;
    // One backing under both panels: two translucent pieces would overlap into a darker band
    // and leave their rounded inner corners showing.
    if (const double w = back->width(); w > 0) {
        // Widening by one face and moving right by half a face keeps the left edge in place. If w
        // were 500 and a face 200, the backing would grow from -250..250 to -250..450.
        back->scale_x *= (w + card_layout::kFaceWidth) / w;
        back->x = card_layout::kFaceWidth / 2;
    }
    // Stays set from here on, so each later draw_card would add another second panel. load_row is
    // not called, so card_number names the related card while the name, cost and other values
    // remain the first card's.
    samune_2_ = true;
    card_number = rel[0];
    draw_card();
    if (const auto& f = G_d::text2_effect()) add_child(f);
}

// To be called when a large card closes: the page fades are tied to the shared fields and not to
// the card, so they would run on after it. Page 2 keeps its alpha, which the constructor sets to 0
// before showing it again.
void Card::erace() {
    platform::Juggler& clock = Toolkit::clock();
    if (const auto& f = G_d::text_effect()) {
        clock.remove_tweens(f.get());
        f->alpha = 1;
    }
    if (const auto& f = G_d::text_effect_2()) clock.remove_tweens(f.get());
}

// ---- pack reveal ----

void Card::shop_set(double /*x*/, double /*y*/, int slot) {
    set_number = slot;
    touchable = false;
}

void Card::check(double px, double py) {
    const double w = width();
    const double h = height();
    // The point is in the same coordinates as x and y, with the card centred there and the edges
    // left out: at x = 100 and a width of 80, px must lie strictly between 60 and 140.
    if (px > x - w / 2 && px < x + w / 2 && py > y - h / 2 && py < y + h / 2) touching();
}

// Turns a card over once; touch_ is never cleared here, so further touches do nothing. The spin
// listener must run during the turn, because the skew tween alone would not swap the faces.
void Card::touching() {
    if (touch_) return;
    touch_ = true;
    platform::Juggler& clock = Toolkit::clock();
    add_spin();
    play("card_mekuru", 0.3);
    clock.tween(this, 0.5, platform::Transitions::ease_out).animate(skew_y, 0);
    // Either condition is enough: a card with soul 0 but rarity -2 also gets the sound and the
    // particles. The result is captured by value, as the callbacks run after this method has
    // returned.
    const bool special = soul >= 1 || card_layout::face_card_from_row(card_number, card_row(card_number)).rarity == -2;
    clock.delayed_call(this, 0.15, [special] {
        if (special) play("card_kira");
    });
    const double rest_y = y;
    const double rest_scale = scale_x;
    // Two runs of 0.25 seconds, up and back, last as long as the 0.5 second turn, so the callback
    // can drop the spin listener and make the card touchable.
    clock.tween(this, 0.25, platform::Transitions::ease_out)
        .animate(y, rest_y - 10)
        .animate(scale_x, 0.6)
        .animate(scale_y, 0.6)
        .repeat_count(2)
        .reverse()
        .on_complete([this, special, rest_scale] {
            (void)rest_scale;
            touchable = true;
            remove_spin();
            platform::Juggler& c = Toolkit::clock();
            if (add_new) {
                platform::AssetStore* s1 = Toolkit::store("asset_manager_1");
                new_badge_ = std::make_shared<platform::Image>(s1 ? s1->texture("w_new") : nullptr);
                new_badge_->set_center();
                new_badge_->set_position(10, 160);
                new_badge_->alpha = 0.5;
                add_child(new_badge_);
                c.tween(new_badge_.get(), 0.5, platform::Transitions::ease_out)
                    .animate(new_badge_->scale_x, 1.2)
                    .animate(new_badge_->scale_y, 1.2)
                    .animate(new_badge_->alpha, 1)
                    .repeat_count(100)
                    .reverse();
            }
            if (special) {
                platform::AssetStore* s2 = Toolkit::store(kStore);
                platform::AssetStore* s0 = Toolkit::store("asset_manager");
                // The battle store's picture is preferred, then the one in asset_manager; with
                // neither store the particle system gets a null texture.
                platform::TexturePtr tex = s2 && s2->has_texture("hikari") ? s2->texture("hikari")
                                           : s0                           ? s0->texture("hikari")
                                                                          : nullptr;
                ps = std::make_shared<platform::ParticleSystem>(
                    platform::ParticleConfig::from_json(Value::parse(P_hikari), "P_hikari"), tex);
                ps->touchable = false;
                add_child(ps);
                c.add(ps);
                ps->start(100);
            }
        });
}

// ---- flip ----

void Card::add_spin() {
    // A listener id of 0 means that none is attached. The test prevents a second listener whose id
    // would overwrite the first, which could then no longer be removed.
    if (spin_listener_) return;
    spin_listener_ = add_enter_frame([this](double) { spin(); });
}

void Card::remove_spin() {
    if (!spin_listener_) return;
    remove_listener(spin_listener_);
    spin_listener_ = 0;
}

void Card::spin() {
    const auto f = card_layout::face_at_skew(skew_y);
    // Without an answer for this angle both faces keep the alpha they had in the last frame.
    if (!f) return;
    const bool front = *f == card_layout::Face::front;
    omote->alpha = front ? 1 : 0;
    ura->alpha = front ? 0 : 1;
}

// ---- looks ----

void Card::stop_glow() {
    if (const auto& g = glow()) Toolkit::clock().remove_tweens(g.get());
}

void Card::start(std::uint32_t colour, double seconds) {
    const auto& g = glow();
    if (!g) return;
    stop_glow();
    // The tween starts from the current alpha, so this sets the lower end of a pulse between 0.5
    // and 0.8. The scale is reset too, since ring may have left it anywhere from 1 to 2.
    g->alpha = 0.5;
    g->color = colour & 0xFFFFFF;
    g->set_scale(1.1);
    Toolkit::clock()
        .tween(g.get(), seconds, platform::Transitions::ease_in_out)
        .animate(g->alpha, 0.8)
        .repeat_count(1000)
        .reverse();
}

namespace {

// Grows from the card's size to twice that while fading out, and repeats without reversing, so
// every run starts again at the card. An earlier pulse is removed first, as it would change the
// same alpha.
void ring(platform::Image& g, platform::Color colour) {
    Toolkit::clock().remove_tweens(&g);
    g.alpha = 1;
    g.set_scale(1);
    g.color = colour;
    Toolkit::clock()
        .tween(&g, 0.5, platform::Transitions::ease_out)
        .animate(g.scale_x, 2)
        .animate(g.scale_y, 2)
        .animate(g.alpha, 0)
        .repeat_count(1000);
}

}  // namespace

void Card::start_use() {
    if (const auto& g = glow()) ring(*g, 0x00FFFF);
}

void Card::start_discard() {
    if (const auto& g = glow()) ring(*g, 0xFFFF00);
}

void Card::start_selecting() {
    if (const auto& g = glow()) ring(*g, 0x0000FF);
}

void Card::end() {
    const auto& g = glow();
    if (!g) return;
    stop_glow();
    // Stopping the tween alone would leave the glow frozen at whatever alpha it had reached.
    g->alpha = 0;
}

void Card::start_rainbow() {
    if (rainbow_listener_) return;
    rainbow_listener_ = add_enter_frame([this](double) { rainbow_step(); });
}

void Card::rainbow_step() {
    const auto& g = glow();
    now_color_ += card_layout::kRainbowStep;
    if (g) g->color = card_layout::rainbow_colour(now_color_);
    // One pass through the colours ends here: the counter returns to 0, the glow turns white and
    // the listener id is cleared, which lets start_rainbow run again.
    if (now_color_ > card_layout::kRainbowEnd) {
        now_color_ = 0;
        remove_listener(rainbow_listener_);
        rainbow_listener_ = 0;
        if (g) g->color = platform::colors::white;
    }
}

// Both ways end at scale 0.5 and alpha 1. With pictures the card shrinks from 0.7 and fades in
// over half a second while the flare fades out, so scale and alpha are not final until the tween
// is done.
void Card::add() {
    if (plain_) {
        // Nothing shows the fade: the card is where it settles at once.
        set_scale(0.5);
        alpha = 1;
        return;
    }
    platform::Juggler& clock = Toolkit::clock();
    set_scale(0.7);
    alpha = 0;
    if (const auto& light = flare()) {
        light->alpha = 1;
        clock.tween(light.get(), 0.5, platform::Transitions::ease_out).animate(light->alpha, 0);
    }
    clock.tween(this, 0.5, platform::Transitions::ease_out).animate(alpha, 1).animate(scale_x, 0.5).animate(scale_y, 0.5);
}

}  // namespace kolvex
