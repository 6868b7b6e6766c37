// kolvex-tool tables [--check]: the row count of each parsed table from the embedded texts; with
// --check, every problem of every embedded table (file and line named) and a non-zero exit when
// there is one, among them every skill row whose ability number has no case in the rules engine.
// A table that is not embedded yet is reported as missing, not as an error.
#include <cstdio>
#include <utility>

#include "Command.h"
#include "battle/Case_check.h"
#include "core/content/ContentCheck.h"
#include "core/TableParser.h"
#include "data/embedded.h"
#include "platform/log/Log.h"

namespace kolvex::tool {

namespace {

// Skill rows naming a number with no case; returns the problems counted.
int check_cases() {
    const TableText skills({"skill_data", 10, true, ',', 10}, embedded_table("C_skill_data"));
    int problems = 0;
    for (const Missing_case& m : skills_without_case(skills)) {
        ++problems;
        const ContentProblem p{"skill_data", m.line,
                               "skill " + std::to_string(m.skill) + " names ability " + std::to_string(m.ability) +
                                   ", which has no case in the rules engine"};
        std::fprintf(stderr, "%s\n", p.text().c_str());
    }
    return problems;
}

int run(const std::vector<std::string>& args) {
    bool check = false;
    for (const auto& a : args) {
        if (a == "--check")
            check = true;
        else
            return usage_error("tables");
    }
    // Parse problems are printed below, table by table; keep the log quiet meanwhile.
    platform::LogCapture quiet;
    int problems = 0;
    int missing = 0;
    for (const TableParser::Layout& layout : TableParser::layouts()) {
        const std::string_view text = embedded_table(layout.embedded);
        const std::string name(layout.embedded);
        if (text.empty()) {
            ++missing;
            std::printf("%-24s missing (not embedded): 0 rows\n", name.c_str());
            continue;
        }
        if (layout.parsed) {
            const Value rows = TableParser::parse(layout, text);
            std::printf("%-24s %zu rows\n", name.c_str(), rows.size());
        } else {
            std::printf("%-24s text table (not parsed)\n", name.c_str());
        }
        if (check)
            for (const auto& p : TableParser::check(layout, text)) {
                ++problems;
                std::fprintf(stderr, "%s\n", p.text().c_str());
            }
    }
    if (check) {
        for (const ContentProblem& p : check_embedded_content()) {
            ++problems;
            std::fprintf(stderr, "%s\n", p.text().c_str());
        }
        problems += check_cases();
    }
    if (missing > 0) std::printf("%d of %zu tables are not embedded\n", missing, TableParser::layouts().size());
    if (check && problems > 0) {
        std::fprintf(stderr, "tables --check: %d problem(s) in the embedded tables\n", problems);
        return 1;
    }
    return 0;
}

const Command::Registration registration{
    {"tables", "tables [--check]", "row counts of the embedded tables; --check fails on a malformed one", run}};

}  // namespace

}  // namespace kolvex::tool
