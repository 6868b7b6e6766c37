// Outside input of every kind (table texts, server replies, opponent list texts, scrambled fields)
// never crashes a reader: random and truncated inputs, run under the sanitizers in CI.
#include <gtest/gtest.h>

#include <random>

#include "core/NumberText.h"
#include "core/S_d.h"
#include "core/TableParser.h"
#include "platform/http/UrlVariables.h"
#include "platform/log/Log.h"
#include "utls/Base645.h"

namespace {

using kolvex::S_d;
using kolvex::TableParser;

// Texts made of the characters the readers split and convert on.
std::string noise(std::mt19937& rng, std::size_t max_len) {
    // Whole tokens get deeper into the readers than random bytes would: a cut-off percent escape,
    // a hex prefix without digits, a byte order mark in mid-text, a three-byte character.
    static const std::string pieces[] = {",", ".", ";", "\r", "\n", "[", "]", "0", "1", "-", "x", "P", "PP",
                                         "\"", "{", "}", ":", "=", "&", "%", "%4", "true", " ", "\xEF\xBB\xBF",
                                         "\xE3\x81\x82", "0x", "e", "null", "no_result"};
    std::uniform_int_distribution<std::size_t> len(0, max_len);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::string s;
    // The length counts pieces, not bytes: 60 pieces of at most 9 bytes give up to 540 bytes, and
    // 0 gives the empty text.
    for (std::size_t n = len(rng); n > 0; --n) s += pieces[pick(rng)];
    return s;
}

TEST(Robustness, RandomInputsAreReadSafely) {
    kolvex::platform::LogCapture quiet;
    // The fixed seed repeats the same inputs on each run with the same standard library, so a
    // crash can be reproduced.
    std::mt19937 rng(20261227);
    for (int round = 0; round < 1500; ++round) {
        const std::string text = noise(rng, 60);
        for (const auto& layout : TableParser::layouts()) {
            std::vector<TableParser::Problem> problems;
            const auto rows = TableParser::parse(layout, text, &problems);
            ASSERT_TRUE(rows.is_array());
            (void)TableParser::check(layout, text);
        }
        (void)S_d::string_to_array(text);
        (void)S_d::string_to_array("[" + text + "]");
        kolvex::platform::UrlVariables reply = kolvex::platform::UrlVariables::decode(text);
        // Noise would hardly ever produce a variable called "rows", so it is set by hand to make
        // network_data read the text.
        reply.set("rows", "[" + text + "]");
        (void)S_d::network_data(reply, "rows");
        (void)kolvex::NumberText::to_number(text);
        (void)kolvex::Base645::decrypt(text, "k");
        (void)S_d::time_make(text);
        (void)S_d::time_make_for_reward(text);
    }
}

TEST(Robustness, TruncatedRowsOfEveryTable) {
    kolvex::platform::LogCapture quiet;
    // The line has 26 fields. Cutting it at each length, 0 and the full length included, ends it
    // inside fields, right after commas and with too few columns.
    const std::string line = "0,a,b,c,1.2,3.4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24";
    for (const auto& layout : TableParser::layouts()) {
        for (std::size_t cut = 0; cut <= line.size(); ++cut) {
            std::string text = "\xEF\xBB\xBF";
            // The header lines are filled in so that the cut line counts as data and is not
            // skipped as a header.
            for (int h = 0; h < layout.header_lines; ++h) text += "h\r\n";
            text += line.substr(0, cut) + "\r\n";
            const auto rows = TableParser::parse(layout, text);
            ASSERT_LE(rows.size(), 1u);
            if (!rows.empty() && layout.columns > 0) {
                // A short row may be dropped, but one that is kept must be padded: "0,a" has two
                // fields and still has to reach the layout's column count, so that code can index
                // the columns.
                EXPECT_GE(static_cast<int>(rows[0].size()), layout.columns);
            }
        }
    }
}

}  // namespace
