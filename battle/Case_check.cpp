/*
 * Walks the skill table row by row and collects those whose ability number Ability::has_case turns
 * down.
 */
#include "battle/Case_check.h"

#include "battle/Ability.h"

namespace kolvex {

std::vector<Missing_case> skills_without_case(const TableText& skills) {
    constexpr std::size_t ability_column = 1;
    std::vector<Missing_case> out;
    for (std::size_t r = 0; r < skills.rows().size(); ++r) {
        const std::string& field = skills.field(r, ability_column);
        // Must come before to_int, so that empty or non-numeric text is never converted.
        if (!is_integer_text(field)) continue;
        const int ability = to_int(field);
        if (!Ability::has_case(ability)) out.push_back({static_cast<int>(r), skills.rows()[r].number, ability});
    }
    return out;
}

}  // namespace kolvex
