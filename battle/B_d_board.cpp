// The board set-up: init builds the board display and the board lists for a new battle;
// make_switch draws the turn-end button's label; the ground marks; the teardown.
#include <string>

#include "battle/B_d.h"
#include "battle/Board_env.h"
#include "battle/Board_layout.h"
#include "battle/Board_rules.h"
#include "battle/Emotion.h"
#include "battle/Emotion_button.h"
#include "battle/Gem_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/battle_log.h"
#include "battle/board_images.h"
#include "platform/display/MeshBatch.h"
#include "utls/Mozi.h"
#include "utls/New_Sprite.h"
#include "utls/Right_number.h"
#include "battle/Rules_names.h"

namespace kolvex {

namespace {
using namespace board_layout;

constexpr double highlight_avatar_size = 108;
constexpr double gem_highlight_scale = 1.28;
constexpr double turnend_highlight_scale = 1.15;
constexpr platform::Color green = 0x00FF00;
constexpr double deck_scale = 0.5;
constexpr double arrow_scale = 0.5;
constexpr double stamp_opener_alpha_tutorial = 0;
constexpr const char* voice_placeholder = "voice_ジ";
constexpr std::array<const char*, 4> bubble_kinds{"laugh", "sad", "hatena", "bikkuri"};
constexpr std::array<const char*, 6> button_kinds{"laugh", "sad", "hatena", "bikkuri", "kinsi", "kaizyo"};

std::shared_ptr<New_Sprite> root() { return B_d::total_sprite(); }

std::shared_ptr<New_Sprite> layer(std::string_view name) {
    auto r = root();
    return r ? r->s_sprite(name) : nullptr;
}

// A board image registered in the root's image list and put into `layer_name`.
std::shared_ptr<platform::Image> add_image(const std::string& layer_name, const std::string& texture,
                                           const std::string& name, double x, double y, double scale = 1.0) {
    auto image = board_image(texture, x, y, scale);
    image->name = name;
    root()->image_A.push_back(image);
    if (auto l = layer(layer_name)) l->add_child(image);
    return image;
}

// Adds a texture to a batch centred on (cx, cy) at `scale`.
void add_centred(platform::MeshBatch& batch, const std::string& texture, double cx, double cy, double scale = 1.0,
                 platform::Color tint = platform::colors::white, double alpha = 1.0) {
    const platform::TexturePtr t = board_texture(texture);
    if (!t) return;
    batch.add_texture(t, cx - t->width() * scale / 2, cy - t->height() * scale / 2, scale, tint, alpha);
}

void make_layers(bool replay) {
    for (const Layer& wanted : layers) {
        auto l = std::make_shared<New_Sprite>();
        l->name = std::string(wanted.name);
        l->touchable = replay ? wanted.replay_touchable : wanted.touchable;
        root()->sprite_A.push_back(l);
        if (!(replay && wanted.name == "time")) root()->add_child(l);
    }
}

void make_ground() {
    auto batch = std::make_shared<platform::MeshBatch>();
    batch->name = "ground_batch";
    batch->touchable = false;
    batch->batchable = true;
    if (const auto tile = board_texture("battle_background"))
        for (int i = 0; i < background_tiles; ++i)
            for (int j = 0; j < background_tiles; ++j)
                batch->add_texture(tile, background_tile_step.x * i, background_tile_step.y * j);
    if (const auto square = board_texture("white_rect"))
        for (int s = 0; s < 2; ++s)
            for (int c = 0; c < 3; ++c) {
                const Place& p = B_d::field_card_place_A[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)];
                batch->add_texture(square, p.x - cell_half, p.y - cell_half, 1.0, platform::colors::black,
                                   cell_square_alpha);
            }
    B_d::ground_batch(batch);
    layer("back_ground")->add_child(batch);
}

void make_slots() {
    for (int s = 0; s < 2; ++s) {
        const bool bottom = s == B_d::player();
        const std::string side = std::to_string(s);
        for (int k = 1; k <= mana_slots; ++k) {
            const Xy at = mana_slot(bottom, k);
            const std::string key = side + "_" + std::to_string(k);
            add_image("mana_and_soul", "mana", "mana_" + key, at.x, at.y, mana_scale)->visible = false;
            add_image("mana_and_soul", "mana_case", "mana_case_" + key, at.x, at.y, mana_scale)->visible = false;
        }
        for (int k = 1; k <= soul_slots; ++k) {
            const Xy at = soul_slot(bottom, k);
            auto soul = add_image("mana_and_soul", "soul", "soul_" + side + "_" + std::to_string(k), at.x, at.y, 0);
            soul->default_scale = soul_scale;
        }
    }
}

void mark(platform::Image& image, int side, int index) {
    image.player = side;
    image.num = index;
    image.default_scale = image.scale_x;
}

void make_highlights() {
    for (int s = 0; s < 2; ++s) {
        const std::string side = std::to_string(s);
        for (int p = 0; p < 4; ++p) {
            const Place& at = B_d::field_card_place_A[static_cast<std::size_t>(s)][static_cast<std::size_t>(p)];
            for (const char* kind : {"selectable_", "effecting_"}) {
                auto image = add_image("selectable", "white_rect", kind + side + "_" + std::to_string(p), at.x, at.y);
                image->alpha = 0;
                if (p == 3) {
                    image->set_width(highlight_avatar_size);
                    image->set_height(highlight_avatar_size);
                }
                mark(*image, s, p);
            }
        }
        const Place& jewel = B_d::field_card_place_A[static_cast<std::size_t>(s)][4];
        const Place& avatar = B_d::field_card_place_A[static_cast<std::size_t>(s)][3];
        auto gem_pick = add_image("selectable", "gem_back_white", "selectable_" + side + "_4", jewel.x, jewel.y,
                                  gem_highlight_scale);
        auto awake = add_image("selectable", "white_rect", "selectable_" + side + "_5", avatar.x, avatar.y);
        awake->set_width(highlight_avatar_size);
        awake->set_height(highlight_avatar_size);
        auto gem_effect = add_image("selectable", "gem_back_white", "effecting_" + side + "_4", jewel.x, jewel.y,
                                    gem_highlight_scale);
        for (auto* image : {gem_pick.get(), awake.get(), gem_effect.get()}) image->alpha = 0;
        mark(*gem_pick, s, 4);
        mark(*awake, s, 5);
        mark(*gem_effect, s, 4);
    }
    for (int c = 0; c < 3; ++c) {
        const auto& line = line_place[static_cast<std::size_t>(c)];
        auto image = add_image("selectable", "white_rect", "line_selectable_" + std::to_string(c), line[0], line[1]);
        image->set_width(line[2]);
        image->set_height(line[3]);
        image->alpha = 0;
        mark(*image, 2, c);
    }
    auto turn = add_image("selectable", "turn_end_waku_2", "turnend_selectable", turn_end_place.x, turn_end_place.y,
                          turnend_highlight_scale);
    turn->color = green;
    turn->alpha = 0;
    mark(*turn, 3, 0);
}

void make_decks(bool english) {
    for (int s = 0; s < 2; ++s) {
        const bool local = s == B_d::player();
        const std::string side = std::to_string(s);
        const auto& at = B_d::deck_place_A[static_cast<std::size_t>(s)];
        auto deck = add_image("deck", "card_back", "deck_" + side, at[0], at[1], deck_scale);
        if (!local) {
            deck->scale_x = -deck_scale;
            deck->scale_y = -deck_scale;
        }

        auto counter = std::make_shared<New_Sprite>();
        counter->name = "deck_nokori_" + side;
        counter->set_position(at[0] + (local ? -deck_counter_offset.x : deck_counter_offset.x),
                              at[1] + deck_counter_offset.y);
        counter->touchable = false;
        counter->alpha = 0;
        auto plate = board_image("deck_nokori");
        if (!local) plate->scale_x = -1;
        counter->add_child(plate);
        auto rest = board_image("w_nokori", -15, -15, 0.4);
        if (english) rest->alpha = 0;
        counter->add_child(rest);
        counter->add_child(board_image("w_mai", english ? 10 : 20, 10, 0.4));
        auto count = std::make_shared<Right_number>(10, "asset_manager_2");
        count->name = "deck_maisu_" + side;
        count->set_position(english ? 5 : 8, english ? -10 : 7);
        count->set_scale(0.45);
        counter->add_child(count);
        root()->right_number_A.push_back(count);
        root()->sprite_A.push_back(counter);
        layer("deck")->add_child(counter);
    }
}

void make_timer(bool english) {
    auto time = layer("time");
    auto rest = board_image("w_nokori", 20, 755, english ? 0 : 0.5);
    auto seconds = board_image("w_byo", english ? 70 : 54, english ? 785 : 782, 0.5);
    time->add_child(rest);
    time->add_child(seconds);
    auto digits = std::make_shared<Right_number>(B_d::rest_time() / frames_per_second, "asset_manager_2");
    digits->name = "rest_time";
    digits->set_position(timer_digits.x, timer_digits.y);
    digits->set_scale(0.5);
    time->add_child(digits);
    root()->right_number_A.push_back(digits);
}

void make_replay_controls() {
    add_image("now_using", "w_replay_mode", "w_replay_mode", 100, 20, 0.8);
    add_image("now_using", "replay_auto", "replay_auto", 430, 760, 0.8);
    auto stop = board_image("replay_auto_stop", 430, 760, 0.8);
    stop->name = "replay_auto_stop";
    root()->image_A.push_back(stop);  // registered, shown while the replay plays on by itself
    add_image("now_using", "replay_end", "replay_end", 430, 40, 0.8);
}

void make_stamps() {
    B_d::emotion_A.clear();
    B_d::emotion_button_A.clear();
    for (int group = 0; group < 2; ++group)
        for (const char* kind : bubble_kinds) B_d::emotion_A.push_back(std::make_shared<Emotion>(kind));
    for (const char* kind : button_kinds) B_d::emotion_button_A.push_back(std::make_shared<Emotion_button>(kind));
    if (Board_env::replay() || Board_env::tumemasu()) return;
    auto& opener = B_d::emotion_button_A.front();
    opener->set_position(emotion_opener.x, emotion_opener.y);
    if (Board_env::tutorial()) opener->alpha = stamp_opener_alpha_tutorial;
    layer("emotion")->add_child(opener);
}

void make_avatars() {
    for (int s = 0; s < 2; ++s) {
        const std::size_t i = static_cast<std::size_t>(s);
        auto avatar = std::make_shared<Player_sprite>(B_d::character()[i], B_d::player_life()[i], s);
        const Place& at = B_d::field_card_place_A[i][3];
        avatar->set_position(at.x, at.y);
        if (s != B_d::player()) avatar->default_skill = B_d::add_skill();
        B_d::field_A[i][3] = avatar;
        layer("field")->add_child(avatar);
    }
}

void make_voice_letters(bool english) {
    const int letters = english ? voice_letters_english : voice_letters;
    for (int n = 0; n < letters; ++n) {
        auto letter = add_image("now_using", voice_placeholder, "voice_" + std::to_string(n), 0, 0);
        letter->alpha = 0;
        letter->touchable = false;
    }
}

void starting_gem_costs() {
    for (int s = 0; s < 2; ++s) {
        const std::size_t i = static_cast<std::size_t>(s);
        const int table = board_rules::table_gem_cost(Board_env::gem_row(B_d::gem()[i]), B_d::gem_level()[i]);
        const Player_sprite* avatar = B_d::avatar(s);
        const int cost = board_rules::start_gem_cost(table, avatar ? avatar->default_skill : std::vector<int>{});
        B_d::change_gem_cost(s, cost);
        B_d::gem_cost()[i] = cost;
    }
}

// Places a batch's cell picture for a ground mark: six faint layers, about 0.47 together.
void add_ground_mark(int S, int C, const char* texture) {
    const auto batch = B_d::ground_batch();
    const auto t = board_texture(texture);
    if (!batch || !t || S < 0 || S > 1 || C < 0 || C > 2) return;
    const Place& p = B_d::field_card_place_A[static_cast<std::size_t>(S)][static_cast<std::size_t>(C)];
    for (int k = 0; k < ground_mark_layers; ++k)
        batch->add_texture(t, p.x - cell_half, p.y - cell_half, 1.0, platform::colors::white, ground_mark_alpha);
}
}  // namespace

void B_d::init() {
    const bool replay = Board_env::replay();
    const bool english = Board_env::english();
    if (player() != 0 && player() != 1) {
        battle_log("local side " + std::to_string(player()) + " is not a side; the board is built for side 0");
        player(0);
    }

    mana_max_before = mana_now_before = mana_static_before_1 = mana_static_before_2 = soul_before = {0, 0};
    marigan_number = -1;
    now_message = 0;
    radian_A = {};
    field_card_place_A = {};
    field_A = {};
    hand_A = {};
    gem_A = {};
    used_A.clear();
    for_tween = std::make_shared<platform::Sprite>();
    total_sprite(std::make_shared<New_Sprite>());
    root()->name = "total_sprite";

    make_layers(replay);
    make_places();
    if (Board_env::tutorial()) add_image("emotion", "yubi", "yubi", arrow_rest.x, arrow_rest.y, 0.8)->alpha = 0;
    make_ground();
    if (replay) {
        for (int s = 0; s < 2; ++s) {
            auto name_line = std::make_shared<Mozi>(name()[static_cast<std::size_t>(s)], 2, true);
            const Xy at = s == player() ? reconnect_you : reconnect_enemy;
            name_line->setting(at.x, at.y);
            layer("back_ground")->add_child(name_line);
        }
    }
    for (const auto& [name_of, at] : {std::pair{"recconect_you", reconnect_you}, std::pair{"recconect_enemy", reconnect_enemy}}) {
        auto notice = add_image("mana_and_soul", "message_32", name_of, at.x, at.y);
        notice->scale_x = reconnect_scale.x;
        notice->scale_y = reconnect_scale.y;
        notice->alpha = 0;
    }
    make_slots();
    change_soul();
    change_mana();

    auto notice_strip = std::make_shared<platform::MeshBatch>();
    notice_strip->name = "board_message";
    notice_strip->touchable = false;
    root()->mesh_A.push_back(notice_strip);

    for (int s = 0; s < 2; ++s) {
        auto gem = std::make_shared<Gem_sprite>(s);
        const auto& at = gem_place_A[static_cast<std::size_t>(s)];
        gem->set_position(at[0], at[1]);
        gem_A[static_cast<std::size_t>(s)] = gem;
        layer("gem")->add_child(gem);
    }

    auto used_cards = std::make_shared<New_Sprite>();
    used_cards->name = "used_cards";
    layer("used")->add_child(used_cards);
    layer("used")->sprite_A.push_back(used_cards);
    auto used_mark = board_image("white_rect", used_pile.x, used_pile.y);
    used_mark->set_width(used_pile_size.x);
    used_mark->set_height(used_pile_size.y);
    used_mark->color = 0x907000;
    used_mark->alpha = 0.3;
    used_mark->touchable = false;
    layer("used")->add_child(used_mark);

    make_highlights();
    make_switch(Board_env::marigan());
    make_decks(english);
    add_image("arrow", "arrow", "arrow", arrow_rest.x, arrow_rest.y, arrow_scale)->alpha = 0;
    root()->s_image("arrow")->touchable = false;
    make_timer(english);
    if (replay) make_replay_controls();
    make_stamps();
    make_avatars();
    make_voice_letters(english);
    starting_gem_costs();
    change_soul();
}

void B_d::make_switch(bool marigan) {
    auto r = root();
    if (!r) return;
    auto button = r->s_mesh("turn_end");
    if (!button) {
        button = std::make_shared<platform::MeshBatch>();
        button->name = "turn_end";
        button->set_position(turn_end_place.x, turn_end_place.y);
        button->set_scale(turn_end_scale);
        if (auto l = layer("turn_end")) l->add_child(button);
        r->mesh_A.push_back(button);
    }
    button->clear();
    add_centred(*button, "turn_end_waku", 0, 0);
    if (const auto area = board_texture("white_rect"))
        button->add_texture(area, -100, -100, 200.0 / std::max(1.0, area->width()), platform::colors::white, 0.01);

    const bool english = Board_env::english();
    const bool replay = Board_env::replay();
    constexpr double apart = 20;
    if (marigan) {
        if (replay) add_centred(*button, "w_next", 0, 0, english ? 1.2 : 1.0);
        else if (Board_env::tumemasu()) add_centred(*button, "w_giveup", 0, 0);
        else if (english) add_centred(*button, "w_kettei", 0, 0, 1.2);
        else {
            add_centred(*button, "w_card", 0, -apart);
            add_centred(*button, "w_kettei", 0, apart);
        }
        return;
    }
    if (replay) add_centred(*button, "w_replay_end", 0, 0, 0.8);
    else if (english) add_centred(*button, "w_turn", 0, 0);  // "w_end" is drawn at scale 0: nothing
    else {
        add_centred(*button, "w_turn", 0, -apart);
        add_centred(*button, "w_end", 0, apart);
    }
}

void B_d::change_ground(int S, int C, int) {
    add_ground_mark(S, C, "lava");
    if (S >= 0 && S <= 1 && C >= 0 && C <= 2) field_type()[static_cast<std::size_t>(S)][static_cast<std::size_t>(C)] = 1;
}

void B_d::change_poison(int S, int C, int) {
    add_ground_mark(S, C, "poison");
    if (S >= 0 && S <= 1 && C >= 0 && C <= 2) field_type()[static_cast<std::size_t>(S)][static_cast<std::size_t>(C)] = 2;
}

void B_d::dispose_board() {
    if (auto r = root()) {
        r->remove_from_parent();
        r->remove_children(true);
        r->dispose();
    }
    total_sprite(nullptr);
    for (auto& side : field_A)
        for (auto& unit : side) {
            if (unit) unit->dispose();
            unit.reset();
        }
    for (auto& hand : hand_A) hand.clear();
    used_A.clear();
    choice_card_A().clear();
    for (auto& bubble : emotion_A) bubble->dispose();
    for (auto& button : emotion_button_A) button->dispose();
    emotion_A.clear();
    emotion_button_A.clear();
    gem_A = {};
    ground_batch(nullptr);
    for_tween.reset();
}

}  // namespace kolvex
