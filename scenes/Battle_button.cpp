/*
 * Builds a battle-mode button from pictures: the kind string selects a background, an icon and one
 * or two label lines, which the constructor stacks as children.
 */
#include "scenes/Battle_button.h"

#include "scenes/Battling_art.h"

namespace kolvex {
namespace {

struct Look {
    const char* background;
    std::string icon;
    const char* label;
    const char* label_2;  // a second line, or empty
};

// A kind that matches none of the names gets the last look, the only one with a second label line.
Look look_of(const std::string& kind) {
    // The ranked button wears the room button's background and the room button the ranked one's.
    if (kind == "rate") return {"battle_friend", "icon_battle_rate", "w_rate_battle", ""};
    if (kind == "free") return {"battle_free", "icon_battle_free", "w_free_battle", ""};
    if (kind == "friend") return {"battle_rate", "icon_battle_friend", "w_friend_battle", ""};
    if (kind == "cpu") return {"battle_change", "icon_chara_2", "w_to_cpu", ""};
    return {"battle_change", "icon_chara_1", "w_to_online", "w_to_online_2"};
}

}  // namespace

Battle_button::Battle_button(const std::string& kind_) : kind(kind_) {
    const Look l = look_of(kind);
    auto back = battling::picture(l.background, 0, 0, 0.8);
    add_child(back);
    // Children are placed from the centre, so the icon sits 50 in from the left edge: a width of
    // 200 puts it at -50.
    const double half = back->width() / 2;
    add_child(battling::picture(l.icon, -half + 50, 0, 0.7));
    if (*l.label_2) {
        add_child(battling::picture(l.label, 30, -16, 0.8));
        add_child(battling::picture(l.label_2, 30, 18, 0.7));
    } else {
        add_child(battling::picture(l.label, 30, 0, 0.9));
    }
    // Only the background takes touches, so it must stay the first child added.
    for (int i = 0; i < num_children(); ++i) child_at(i)->touchable = i == 0;
}

}  // namespace kolvex
