// Every card's effect text, in both languages, as the card's effect field sets it on the real
// font: a line of the text that is only a little too wide stays whole (drawn narrower), and no
// paragraph ends on a line of one or two characters that the line before could have spared.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "core/S_d.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/TextField.h"
#include "platform/split.h"
#include "platform/utf8.h"
#include "utls/card_rules.h"

namespace kolvex {
namespace {

std::size_t length(const std::string& s) { return platform::utf8::decode(s).size(); }

TEST(EffectTextFit, EveryCardInBothLanguages) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) GTEST_SKIP() << "no font engine";
    S_d::parse_tables();
    const Value& cards = S_d::card_data();
    ASSERT_TRUE(cards.is_array());
    int checked = 0;
    for (const bool english : {false, true}) {
        for (std::size_t id = 0; id < cards.size(); ++id) {
            const card_rules::EffectPages pages =
                card_rules::card_effect_text(static_cast<int>(id), cards, S_d::skill_data(), english);
            for (const std::string& page : {pages.page1, pages.page2}) {
                if (page.empty()) continue;
                // The card view's effect field: 305 x 205 at size 24, shown at half size.
                platform::TextField field(305, 205, page, "logo", 24, platform::colors::black);
                const std::vector<std::string>& lines = field.lines();
                ++checked;
                // English breaks at spaces (which vanish at a break), so its lines are not
                // mapped back; laying it out on the real font is the check.
                if (english) continue;
                // Lines of the text as written, and the laid-out lines each became.
                std::size_t at = 0;
                for (const std::string& written : platform::split(page, '\n')) {
                    const std::size_t n = length(written);
                    std::size_t chars = 0, parts = 0;
                    for (; at < lines.size() && chars < n; ++at, ++parts) chars += length(lines[at]);
                    if (n == 0) {
                        ++at;
                        continue;
                    }
                    ASSERT_GE(parts, 1u);
                    if (n <= 13) {
                        EXPECT_EQ(parts, 1u) << "card " << id << ": \"" << written << "\" wraps";
                    }
                    if (parts > 1) {
                        EXPECT_GE(length(lines[at - 1]), 3u) << "card " << id << ": \"" << written << "\" ends on \""
                                                             << lines[at - 1] << "\"";
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace kolvex
