// kolvex-tool scramble KEY MARKER TEXT / unscramble KEY TEXT: the web-server field scrambler.
#include <cstdio>

#include "Command.h"
#include "utls/Base645.h"

namespace kolvex::tool {

namespace {

int scramble(const std::vector<std::string>& args) {
    // The command line gives key, marker, text, while encrypts takes text, key, marker. An empty
    // key is refused; an empty marker or text is passed on.
    if (args.size() != 3 || args[0].empty()) return usage_error("scramble");
    std::printf("%s\n", Base645::encrypts(args[2], args[0], args[1]).c_str());
    return 0;
}

int unscramble(const std::vector<std::string>& args) {
    // No marker is taken here, just the key and the text, and again the key must not be empty.
    if (args.size() != 2 || args[0].empty()) return usage_error("unscramble");
    std::printf("%s\n", Base645::decrypt(args[1], args[0]).c_str());
    return 0;
}

// Constructing these two statics is what adds the subcommands.
const Command::Registration scramble_registration{
    {"scramble", "scramble KEY MARKER TEXT", "scramble a field as the game sends it (encrypts)", scramble}};
const Command::Registration unscramble_registration{
    {"unscramble", "unscramble KEY TEXT", "undo the inner layer of a scrambled text (decrypt)", unscramble}};

}  // namespace

}  // namespace kolvex::tool
