#pragma once
// The picture manifest (tools/art/manifest.txt): every picture the screens draw by name, with the
// atlases that carry it, its size and how it is drawn. Read by the art generator (to draw) and by
// the asset tests (to check that every listed name was built).
#include <string>
#include <vector>

namespace kolvex::art {

struct Manifest_entry {
    std::vector<std::string> atlases;  // "top", "tex_1", "tex_2", "effect"
    std::string name;
    int width = 0, height = 0;
    std::string kind;
    std::vector<std::string> args;
    int line = 0;  // line in the manifest, for messages
};

struct Manifest {
    std::vector<Manifest_entry> entries;
    std::vector<std::string> errors;  // "line N: ..." for every line that could not be read
};

// Parses the manifest text. Bad lines are reported in `errors` and skipped.
Manifest parse_manifest(const std::string& text);

// Expands "{a..b}" and "{x,y}" groups of a name; values[k] holds the chosen value of group k.
struct Expanded_name {
    std::string name;
    std::vector<std::string> values;
};
std::vector<Expanded_name> expand_name(const std::string& pattern);

}  // namespace kolvex::art
