/*
 * Turns a card's English name into the codepoint string of an emoji. The name is first cut into
 * lower-case words, which are then looked up from last to first in fixed word tables. Monster and
 * skill names try three tables in order, and the first table that knows a word decides; spell
 * names have one table of their own. Nothing here keeps state between calls, and an empty string
 * is the one sign that no word matched.
 */
#include "tools/art/Art_names.h"

#include <cctype>
#include <vector>

namespace kolvex::art {

namespace {

// Both views point at string literals, which live for the whole run, so the constexpr tables own
// no memory and need no set-up.
struct Word_art {
    std::string_view word;  // a whole word, lower case
    // Must not be empty in any row: creature_emoji_for takes an empty result as "not found" and
    // would go on to the next table.
    std::string_view emoji;
};

// Creatures: what the card is.
constexpr Word_art creatures[] = {
    {"ape", "1F98D"},       {"bat", "1F987"},        {"bear", "1F43B"},       {"boar", "1F417"},
    {"dragon", "1F409"},    {"drake", "1F432"},      {"wyrm", "1F432"},       {"wyvern", "1F409"},
    {"fox", "1F98A"},       {"frog", "1F438"},       {"hawk", "1F985"},       {"hound", "1F415"},
    {"lamb", "1F411"},      {"fawn", "1F98C"},       {"stag", "1F98C"},       {"lion", "1F981"},
    {"lizard", "1F98E"},    {"salamander", "1F98E"}, {"octopus", "1F419"},    {"owl", "1F989"},
    {"pegasus", "1F984"},   {"phoenix", "1F426"},    {"firebird", "1F426"},   {"raven", "1F426"},
    {"serpent", "1F40D"},   {"viper", "1F40D"},      {"worm", "1FAB1"},       {"spider", "1F577"},     {"spiderling", "1F577"},
    {"tortoise", "1F422"},  {"wasp", "1F41D"},       {"whale", "1F433"},      {"wolf", "1F43A"},
    {"tusker", "1F418"},    {"beast", "1F405"},      {"creeper", "1F33F"},    {"demon", "1F608"},
    {"fiend", "1F47F"},     {"imp", "1F47F"},        {"specter", "1F47B"},    {"wraith", "1F47B"},
    {"spirit", "1F47B"},    {"wisp", "1F47B"},       {"revenant", "1F47B"},   {"skeleton", "1F480"},
    {"reaper", "1F480"},    {"vampire", "1F9DB"},    {"ogre", "1F479"},       {"goblin", "1F47A"},
    {"giant", "1F9CC"},     {"colossus", "1F5FF"},   {"golem", "1FAA8"},      {"statue", "1F5FF"},
    {"automaton", "1F916"}, {"doll", "1FA86"},       {"oak", "1F333"},        {"sapling", "1F331"},
    {"treefolk", "1F333"},  {"woodling", "1F332"},   {"dryad", "1F33F"},      {"fairy", "1F9DA"},
    {"pixie", "1F9DA"},     {"sprite", "1F9DA"},     {"elf", "1F9DD"},        {"gnome", "1F344"},
    {"mermaid", "1F9DC"},   {"angel", "1F47C"},      {"eater", "1F479"},
};

// Roles: who the card is, when it names no creature.
constexpr Word_art roles[] = {
    {"alchemist", "2697"},    {"archer", "1F3F9"},      {"assassin", "1F977"},   {"axeman", "1FA93"},
    {"bandit", "1F9B9"},      {"bard", "1F3BB"},        {"berserker", "1FA93"},  {"bodyguard", "1F482"},
    {"brawler", "1F94A"},     {"clockkeeper", "23F0"},  {"crusader", "2694"},    {"explorer", "1F9ED"},
    {"fencer", "1F93A"},      {"forger", "1F528"},      {"smith", "1F528"},      {"friar", "1F4FF"},
    {"monk", "1F4FF"},        {"priest", "1F4FF"},      {"priestess", "1F64F"},  {"nun", "1F4FF"},        {"saint", "1F607"},
    {"gravekeeper", "1FAA6"}, {"guard", "1F482"},       {"sentinel", "1F482"},   {"sentry", "1F482"},
    {"watch", "1F482"},       {"lookout", "1F482"},     {"warden", "1F482"},     {"guardian", "1F6E1"},
    {"gunner", "1F52B"},      {"hag", "1F9D9"},         {"witch", "1F9D9"},      {"healer", "2695"},
    {"hexer", "1F52E"},       {"hunter", "1F3F9"},      {"illusionist", "1F3A9"}, {"jester", "1F921"},
    {"keeper", "1F511"},      {"knight", "1F93A"},      {"lancer", "1F531"},     {"librarian", "1F4DA"},
    {"mage", "1F9D9"},        {"sage", "1F9D9"},        {"mercenary", "2694"},   {"sellsword", "2694"},
    {"swordsman", "2694"},    {"soldier", "1F482"},     {"trooper", "1F482"},    {"warrior", "2694"},
    {"recruit", "1F5E1"},     {"squire", "1F5E1"},      {"standard", "1F6A9"},   {"merchant", "1F4B0"},
    {"necromancer", "1F480"}, {"overlord", "1F451"},    {"paladin", "1F6E1"},    {"pactkeeper", "1F4DC"},
    {"puppeteer", "1F3AD"},   {"queen", "1F478"},       {"rider", "1F40E"},      {"rogue", "1F977"},
    {"ruffian", "1F9B9"},     {"scholar", "1F4DA"},     {"scribe", "1F4DD"},     {"seer", "1F52E"},
    {"shieldbearer", "1F6E1"}, {"spiritcaller", "1F56F"}, {"wanderer", "1F6B6"},   {"youth", "1F9D2"},
};

// Objects and marks: what is left.
constexpr Word_art things[] = {
    {"armor", "1F6E1"}, {"box", "1F4E6"},    {"casket", "1F48E"}, {"chest", "1F4B0"}, {"coffin", "26B0"},
    {"pouch", "1F45D"}, {"shard", "1F48E"},  {"shield", "1F6E1"}, {"flame", "1F525"}, {"ruin", "1F3DA"},
    {"haste", "26A1"},  {"taunt", "1F4E2"},  {"growth", "1F331"}, {"legacy", "1F4DC"}, {"mass", "1F5FF"},
};

// Separate from the tables above because a word can call for another picture on a spell: "dragon"
// gives 1F432 here but 1F409 among the creatures. A word listed only above, such as "shield",
// finds nothing for a spell.
constexpr Word_art spells[] = {
    {"fire", "1F525"},      {"fireball", "1F525"},    {"flame", "1F525"},    {"scorch", "1F525"},  {"eruption", "1F30B"},
    {"lifefire", "1F525"},  {"thunder", "26A1"},   {"bolt", "26A1"},     {"wave", "1F30A"},
    {"tide", "1F30A"},      {"frog", "1F438"},     {"thorn", "1F335"},   {"leafstep", "1F343"},
    {"forest", "1F332"},    {"grove", "1F333"},    {"growth", "1F331"},  {"earth", "1F30D"},
    {"mist", "1F32B"},      {"song", "1F3B6"},     {"wisdom", "1F4D6"},  {"tome", "1F4D6"},
    {"healing", "2728"},    {"light", "2728"},     {"starlight", "1F31F"}, {"embrace", "1F496"},
    {"blessing", "1F33C"},  {"prayer", "1F64F"},   {"death", "2620"},    {"dead", "1FAA6"},
    {"blood", "1FA78"},     {"soul", "1F47B"},     {"abyssal", "1F300"}, {"hour", "23F3"},
    {"sands", "23F3"},      {"path", "1F9ED"},     {"horn", "1F4EF"},    {"oath", "1F6E1"},
    {"mail", "1F6E1"},      {"dragon", "1F432"},   {"fighting", "1F94A"}, {"judgement", "2696"},
    {"mirror", "1FA9E"},    {"draught", "1F9EA"},  {"hex", "1F52E"},
};

// Everything that is not a letter separates words, including digits, hyphens and apostrophes:
// "Wolf-Rider's 2nd" gives wolf, rider, s, nd.
std::vector<std::string> words_of(std::string_view name) {
    // Starting with one empty word keeps back() valid from the first character on. During the loop
    // only the last word can be empty, so a run of separators adds no blanks.
    std::vector<std::string> words(1);
    for (const char c : name) {
        // The cast matters because plain char may be negative, and isalpha and tolower are defined
        // only for unsigned char values and EOF.
        if (std::isalpha(static_cast<unsigned char>(c)))
            words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!words.back().empty())
            words.emplace_back();
    }
    // Drops the open word left by a trailing separator. An empty name ends here as an empty list,
    // for which last_known returns an empty string.
    if (words.back().empty()) words.pop_back();
    return words;
}

// The emoji of the last word of the name that the table knows; empty when it knows none.
template <std::size_t N>
std::string last_known(const std::vector<std::string>& words, const Word_art (&table)[N]) {
    // The words form the outer loop, so the place in the name decides and not the order of the
    // rows: "Fire Wave" finds wave (1F30A) first, although fire stands higher in the spell table.
    for (auto w = words.rbegin(); w != words.rend(); ++w)
        for (const Word_art& e : table)
            if (*w == e.word) return std::string(e.emoji);
    return {};
}

}  // namespace

std::string creature_emoji_for(std::string_view english_name) {
    const std::vector<std::string> words = words_of(english_name);
    // A creature wins wherever it stands in the name: "Dragon Knight" stops here with 1F409, and
    // the later word knight is never tried against the roles.
    if (std::string e = last_known(words, creatures); !e.empty()) return e;
    if (std::string e = last_known(words, roles); !e.empty()) return e;
    return last_known(words, things);
}

// The temporary word list lives until the call returns, and the result is a string of its own, so
// nothing refers to the list afterwards.
std::string spell_emoji_for(std::string_view english_name) { return last_known(words_of(english_name), spells); }

}  // namespace kolvex::art
