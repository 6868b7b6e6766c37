#pragma once
// The composed effect text of a card as its "card_effect_" picture shows it: the keyword block
// (keywords joined by "、", a new line once the block would reach 11 characters), then every long
// text after a blank line. No hidden variants, no repeat rule and no second page: the picture
// holds the whole text.
// TODO(toolkit): swap for the card view's own composition once it is in the tree, keeping this
// signature; the atlas renderer calls nothing else.
#include <string>
#include <vector>

#include "tools/atlas/Table_text.h"

namespace kolvex::atlas {

struct Card_effect {
    std::vector<std::string> lines;  // the text's lines, blank lines included
    int line_count = 0;              // L: 0 when the card has no text (no picture then)
};

// `skill_ids`: the card row's skill field ("12.0.5"); `skills`: the skill rows (text column 0,
// text class column 3, English text column 4). Unknown skill ids are skipped and named in
// `unknown`. In English the keywords go three to a line joined by ", " and the texts come from
// column 4.
Card_effect compose_card_effect(const std::string& skill_ids, const std::vector<Text_row>& skills,
                                std::vector<int>* unknown = nullptr, bool english = false);

}  // namespace kolvex::atlas
