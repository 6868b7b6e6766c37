#pragma once
// Which picture a card's art shows, read from the card's English name, so that the art never
// contradicts the name: the creature a name names wins over the role it holds ("Spider Queen" is a
// spider, "Crystal Octopus" an octopus), a role over an object, and the last known word decides among
// words of one kind. Words match whole, without regard to case. Empty when no word of the name is known: the painter then picks by number.
#include <string>
#include <string_view>

namespace kolvex::art {

// Emoji codepoints (hex, "-" joined) for a monster or skill card's name.
std::string creature_emoji_for(std::string_view english_name);
// The same for a spell card's name.
std::string spell_emoji_for(std::string_view english_name);

}  // namespace kolvex::art
