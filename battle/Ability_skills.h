#pragma once
// Case groups of the skill abilities, one routine group per file; Ability::cases() lists them
// after the engine steps.
#include <string>
#include <vector>

#include "battle/Ability_step.h"

namespace kolvex {

class Ability;

// Skill abilities 20 to 81 (Ability_skills_20_81.cpp).
bool skills_20_81_case(Ability& a, Ability_step& s);
// Skill abilities 82 to 142 (Ability_skills_82_142.cpp).
bool skills_82_142_case(Ability& a, Ability_step& s);
// Skill abilities 313 to 363 (Ability_skills_313_363.cpp), and the ascending numbers it has a case for.
bool skills_313_363_case(Ability& a, Ability_step& s);
const std::vector<int>& skills_313_363_numbers();

// The first "+a/+h" (either sign) in a skill's text, as an attack and health change; none when the
// text holds no such change. Ability 26 takes its change from the skill row this way.
bool stat_change_in_text(const std::string& text, int& attack, int& health);

}  // namespace kolvex
