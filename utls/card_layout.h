#pragma once
// Layout rules of the card view, kept apart from the display objects so they can be checked
// without textures: the face's layers, the flip rule, the related-card choice and the frame tints.
// Card draws what these return. Face coordinates: the 188 x 264 face's top-left corner is (0, 0).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/value.h"
#include "utls/glyph_layout.h"

namespace kolvex::card_layout {

constexpr double kFaceWidth = 188;
constexpr double kFaceHeight = 264;

// Frame tint of a card colour; 0x000000 for any colour not in the table.
std::uint32_t frame_tint(const std::string& colour);

// Which face a flip shows at a vertical skew; nothing at exactly plus or minus pi/2.
enum class Face { front, back };
std::optional<Face> face_at_skew(double skew);

// A value and the digit colour it is drawn in.
struct Shown {
    int value = 0;
    std::string colour = "white";
};

// A large card's state override: [[cost, colour], skills, doll, [attack, colour], [health, colour]];
// elements 3 and 4 may be absent. Malformed parts read as absent.
struct Override {
    std::optional<Shown> cost;
    std::vector<int> skills;
    bool has_skills = false;
    bool doll = false;
    std::optional<Shown> attack;
    std::optional<Shown> health;
};
std::optional<Override> parse_override(const Value& v);

// The card row columns the face reads.
struct FaceCard {
    int id = 0;
    std::string colour;
    std::string type;  // "monster", "spell" or "skill"
    int cost = 0;
    int soul = 0;
    int attack = 0;
    int health = 0;
    bool doll = false;
    int art = 0;
    int rarity = 0;
};
FaceCard face_card_from_row(int id, const Value& row);

enum class LayerKind {
    mesh,      // copied into the face mesh
    separate,  // a picture of its own (a large card's tint and frame)
    art_mesh,  // a large monster card's art, in a mesh drawn without smoothing
};

struct Layer {
    std::string key;
    double x = 0;  // top-left, face coordinates
    double y = 0;
    double scale = 1;
    std::uint32_t tint = 0xFFFFFF;
    double alpha = 1;
    LayerKind kind = LayerKind::mesh;
};

struct FaceOptions {
    int make_type = 0;
    bool english = false;
    const Override* state = nullptr;
};

// Size of a texture in the card store, or nothing when it is missing.
struct Size {
    double w = 0;
    double h = 0;
};
using SizeOf = std::function<std::optional<Size>(const std::string& key)>;

// The face's layers from the back. The effect text of a large or "skill" card is composed text,
// not a layer; the caller adds it.
std::vector<Layer> face_layers(const FaceCard& card, const FaceOptions& opt, const SizeOf& size_of);

// Whether the face shows a composed effect text (a large card or a "skill" card).
bool shows_composed_text(const FaceCard& card, int make_type);

// Related cards of a large card in a battle, for the first of 425, 213, 135 that `skills` holds.
// `destroyed` holds card ids in order of death and `used` the cards played, oldest first.
struct Related {
    int card_id;
    double x;  // centre coordinates of the thumbnail
    double y;
};
std::vector<Related> related_cards(const std::vector<int>& skills, const std::vector<int>& destroyed,
                                   const std::vector<int>& used, const Value& card_data);

// The rainbow glow: each frame the hue counter grows by 20 and the glow takes the colour of that
// hue (saturation 251, value 511); the frame whose counter passes 800 is the last (41 frames), after
// which the counter is 0 again and the glow white.
constexpr int kRainbowStep = 20;
constexpr int kRainbowEnd = 800;
std::uint32_t rainbow_colour(int counter);  // packed 0xRRGGBB
std::vector<std::uint32_t> rainbow_frames();

}  // namespace kolvex::card_layout
