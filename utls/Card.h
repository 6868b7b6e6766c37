#pragma once
// Card: the view of one card of the card table, and in a battle the record of a card in a hand.
// Make type 0 is the compact card (lists, the shop, a hand card's brief reveal on the board) with
// every number printed into its face; 1 the hand card, whose cost, attack and health are live digit
// strips redrawn by change_status at every settle; 2 the large card (the battle's long-press
// preview, the detail view outside battle) with its composed effect text in G_d's shared fields.
// A "skill" card is drawn like a monster without badges or cost and keeps its own text.
// The card also owns the looks the battle gives a hand card (glow, rings, rainbow, flare, flip),
// the reveal in a pack, transformations in a hand and the related-card thumbnails.
// Created and disposed by its users; main thread only. Its position is its centre.
// A card made while a battle runs without a board (board_shown() false) builds no pictures, digit
// strips or texts: its face() and strips are null, glow() and flare() give null, and omote and ura
// are empty sprites whose opacity still follows the skew.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/ParticleSystem.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/value.h"
#include "utls/Big_number.h"
#include "utls/New_Sprite.h"
#include "utls/card_rules.h"

namespace kolvex {

class Card : public New_Sprite {
public:
    // `state` is a state override (see card_layout::Override) or null; `related` is true only with
    // an override.
    explicit Card(int card_id, int make_type = 0, bool face_down = false, int owner = 0, const Value& state = Value(),
                  bool related = false);
    ~Card() override;

    void draw_card(const Value& state = Value());
    void change_card(int card_id);
    void change_card_with_effect(int card_id, bool opponents_card);
    void change_card_with_effect_2();

    // Current cost, attack and health of a hand card, redrawn on its live strips (with a pop)
    // when a board shows them.
    void change_status();
    // The same with the battle facts already read (hand_context() of a card of the same side);
    // a settle reads them once per side instead of once per card.
    void change_status(const card_rules::HandContext& context);
    // Composes the effect text of `card_id` (from `skills` when given) into the shared fields.
    void drawing_effect(int card_id, const std::optional<std::vector<int>>& skills = std::nullopt);

    void make_add(int skill_id);
    void set_samune_for_not_battle();
    void erace();

    void shop_set(double x, double y, int slot);
    void check(double x, double y);
    void touching();

    void add_spin();
    void remove_spin();
    void spin();

    void start(std::uint32_t colour = 0x00FF00, double seconds = 0.5);
    void start_use();
    void start_discard();
    void start_selecting();
    void end();
    void start_rainbow();
    void add();

    int card_number = 0;
    int player = 0;
    int total_card_number = 0;
    std::string c_name, color, type;
    int soul = 0;
    bool doll = false;
    std::vector<int> skill;
    int cost_default = 0, attack_default = 0, health_default = 0;
    int cost = 0, attack = 0, health = 0;
    Value buff_A = Value::array();
    std::vector<int> cost_change;
    std::vector<int> cost_change_default;
    std::shared_ptr<Big_number> cost_number, attack_number, health_number;
    std::shared_ptr<platform::Sprite> omote;
    std::shared_ptr<platform::Sprite> ura;
    bool used = false;
    bool add_new = false;
    std::shared_ptr<platform::ParticleSystem> ps;
    int set_number = 0;

    int make_type() const { return make_type_; }
    bool revealed() const { return touch_; }
    int rainbow_counter() const { return now_color_; }
    const std::shared_ptr<platform::MeshBatch>& face() const { return face_; }
    // The related-card thumbnails added by make_add, in order.
    const std::vector<std::shared_ptr<Card>>& related() const { return related_; }
    // The private text field of a "skill" card (null for other cards).
    const std::shared_ptr<platform::TextField>& own_text() const { return own_text_; }
    // The glow "card_back_light" and the flare "card_light" (null for a card made without pictures).
    // Kept from the constructor: every highlight of a hand card asks for them.
    const std::shared_ptr<platform::Image>& glow() const { return glow_; }
    const std::shared_ptr<platform::Image>& flare() const { return flare_; }

    // The battle facts the hand-card rules read for this card (from the battle state).
    card_rules::HandContext hand_context() const;
    // The battle's local side, destroyed monsters' card ids and played cards, oldest first.
    static int local_side();
    static std::vector<int> destroyed_ids();
    static std::vector<int> used_ids();
    // False while a battle runs without a board (its strips then keep their last drawing).
    static bool board_shown();

private:
    void load_row(int card_id);
    void face_turned(bool face_down);
    void set_live_strips();
    std::shared_ptr<platform::Image> picture(const std::string& key) const;
    void stop_glow();
    void rainbow_step();

    int make_type_ = 0;
    bool plain_ = false;  // made while no board shows cards: no pictures, strips or texts
    bool touch_ = false;
    bool samune_2_ = false;
    int now_color_ = 0;
    platform::ListenerId spin_listener_ = 0;
    platform::ListenerId rainbow_listener_ = 0;
    std::shared_ptr<platform::MeshBatch> face_;
    std::shared_ptr<platform::Image> glow_, flare_;
    std::vector<std::shared_ptr<platform::DisplayObject>> back_pictures_;  // large card: tint, frame, art
    std::shared_ptr<platform::TextField> own_text_;
    std::vector<std::shared_ptr<Card>> related_;
    std::shared_ptr<platform::Image> new_badge_;
};

}  // namespace kolvex
