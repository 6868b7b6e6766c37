// Card art agrees with the card's name: the creature a name names wins over its role, the role
// over an object; every card of the shipped table has a picture chosen by its name.
#include <gtest/gtest.h>

#include <string>

#include "data/embedded.h"
#include <cctype>
#include "tools/art/Art_names.h"
#include "tools/atlas/Table_text.h"

namespace kolvex::art {
namespace {

struct Named_art {
    const char* name;
    const char* emoji;
};

void PrintTo(const Named_art& c, std::ostream* os) { *os << c.name; }

class CreatureArt : public ::testing::TestWithParam<Named_art> {};

TEST_P(CreatureArt, FollowsTheName) { EXPECT_EQ(creature_emoji_for(GetParam().name), GetParam().emoji); }

INSTANTIATE_TEST_SUITE_P(
    Names, CreatureArt,
    ::testing::Values(Named_art{"Spider Queen", "1F577"},     // the creature over the role
                      Named_art{"Crystal Octopus", "1F419"},  // over an object word
                      Named_art{"Whitewing Knight", "1F93A"}, // a role alone
                      Named_art{"Crystal Casket", "1F48E"},   // an object alone
                      Named_art{"Spiderling", "1F577"},
                      Named_art{"Standard-Bearer", "1F6A9"},  // words split at punctuation
                      Named_art{"dawn LION", "1F981"},        // case does not matter
                      Named_art{"Nameless", ""}),             // unknown: the number decides
    [](const ::testing::TestParamInfo<Named_art>& i) {
        std::string n;
        for (const char c : std::string(i.param.name))
            if (std::isalnum(static_cast<unsigned char>(c))) n += c;
        return n;
    });

TEST(CardArt, EveryShippedCardIsDrawnByItsName) {
    const auto rows = atlas::read_table_text("card_data", std::string(kolvex::embedded_table("C_card_data")));
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        if (row.size() <= 4 || row[4].empty()) continue;
        const std::string& type = row[2];
        const std::string art = type == "spell" ? spell_emoji_for(row[4]) : creature_emoji_for(row[4]);
        EXPECT_FALSE(art.empty()) << type << " \"" << row[4] << "\" has no picture of its own";
    }
}

}  // namespace
}  // namespace kolvex::art
