// Two devices meet through the real backend service and web server and play one online battle
// each, both sides by the seeded random policy: the same end and state on both devices, and the
// winner's record on the web server. One case per battle kind, and one with delays and a link
// that goes quiet during the mulligan.
#include <gtest/gtest.h>

#include "support/backend_server.h"
#include "support/Local_web_server.h"
#include "scenes/Online_duel.h"

namespace kolvex {
namespace {

struct Duel_case {
    const char* name;
    int seed;
    const char* mode;
    int delay_ms;
    long long drop_at;
};
void PrintTo(const Duel_case& c, std::ostream* os) { *os << c.name; }

class OnlineDuel : public testing::TestWithParam<Duel_case> {};

TEST_P(OnlineDuel, BothDevicesEndAlikeAndTheRecordIsStored) {
    test::Backend_server backend;
    backend.grace_ms = 3000;
    ASSERT_TRUE(backend.start());
    test::Local_web_server web;
    ASSERT_TRUE(web.running());

    Duel_options o;
    o.seed = GetParam().seed;
    o.mode = GetParam().mode;
    o.delay_ms = GetParam().delay_ms;
    o.drop_at = GetParam().drop_at;
    o.settings = Settings::current();
    o.settings.web_base = web.base_url();
    o.settings.backend_endpoint = backend.endpoint();
    o.settings.backend_api_secret = backend.api_secret();
    const auto r = play_online_duel(o);

    for (const Duel_outcome& d : r) {
        EXPECT_EQ(d.error, "");
        EXPECT_NE(d.loser, -2);
        EXPECT_EQ(d.refused, 0);
        EXPECT_EQ(d.list_entries, 1u);
    }
    EXPECT_EQ(r[0].side + r[1].side, 1);
    EXPECT_EQ(r[0].digest, r[1].digest);
    EXPECT_EQ(r[0].loser, r[1].loser);
    EXPECT_EQ(r[0].replay, r[1].replay);
    EXPECT_EQ(r[0].replay[0], GetParam().mode[0] == 'r' && GetParam().mode[1] == 'o' ? 'k' : GetParam().mode[0]);
    EXPECT_NE(r[0].uploader, r[1].uploader);
    EXPECT_EQ((r[0].uploader ? r[0] : r[1]).stored, "yes");
}

INSTANTIATE_TEST_SUITE_P(Kinds, OnlineDuel,
                         testing::Values(Duel_case{"ranked", 11, "rate", 0, -1}, Duel_case{"free", 12, "free", 0, -1},
                                         Duel_case{"room", 13, "room", 0, -1},
                                         Duel_case{"delays_and_a_quiet_link_in_the_mulligan", 14, "rate", 150, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvex
