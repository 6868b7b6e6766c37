#pragma once
// The effect text of a card as its "card_effect_" picture shows it: the card view's own
// composition (card_rules::compose_effect_text: keywords first, a new line once the block would
// reach 11 characters, long texts after a blank line), with both pages joined, since the picture
// holds the whole text.
#include <string>
#include <vector>

#include "platform/value.h"

namespace kolvex::atlas {

struct Card_effect {
    std::vector<std::string> lines;  // the text's lines, blank lines included
    int line_count = 0;              // L: the lines plus 1; 0 when the card has no text (no picture)
};

// `skill_ids`: the card row's skill list; `skill_data`: the parsed skill table. Ids without a
// skill row are skipped and named in `unknown`.
Card_effect compose_card_effect(const std::vector<int>& skill_ids, const Value& skill_data,
                                std::vector<int>* unknown = nullptr, bool english = false);

}  // namespace kolvex::atlas
