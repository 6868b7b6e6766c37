#pragma once
// Case groups of the skill abilities, one routine group per file; Ability::cases() lists them
// after the engine steps.
#include <string>
#include <vector>

#include "battle/Ability_step.h"

namespace kolvex {

class Ability;

// Skill abilities 20 to 81 (Ability_skills_20_81.cpp), and the numbers it has a case for.
bool skills_20_81_case(Ability& a, Ability_step& s);
const std::vector<int>& skills_20_81_numbers();
// Skill abilities 82 to 142 (Ability_skills_82_142.cpp), and the numbers it has a case for.
bool skills_82_142_case(Ability& a, Ability_step& s);
const std::vector<int>& skills_82_142_numbers();
// Skill abilities 143 to 209 (Ability_skills_143_209.cpp), and the ascending list of the numbers
// that group has a case for.
bool skills_143_209_case(Ability& a, Ability_step& s);
const std::vector<int>& skills_143_209_numbers();
// Skill abilities 210 to 262 (Ability_skills_210_262.cpp) and the numbers it has a case for,
// ascending.
bool skills_210_262_case(Ability& a, Ability_step& s);
const std::vector<int>& skills_210_262_numbers();
// Skill abilities 263 to 312 (Ability_skills_263_312.cpp), and the numbers it has a case for,
// ascending.
bool skills_263_312_case(Ability& a, Ability_step& s);
const std::vector<int>& skills_263_312_numbers();
// Skill abilities 313 to 363 (Ability_skills_313_363.cpp), and the ascending numbers it has a case for.
bool skills_313_363_case(Ability& a, Ability_step& s);
const std::vector<int>& skills_313_363_numbers();

// The first "+a/+h" (either sign) in a skill's text, as an attack and health change; none when the
// text holds no such change. Ability 26 takes its change from the skill row this way.
bool stat_change_in_text(const std::string& text, int& attack, int& health);

}  // namespace kolvex
