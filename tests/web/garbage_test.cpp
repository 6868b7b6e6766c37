// Every page answers garbage with its refused reply and keeps serving.
#include "web_fixture.h"

namespace kolvex::test {
namespace {

// Posts seven malformed bodies in turn to one page of a running server and expects HTTP 200 with
// that page's fixed refusal text for each. Page_case pairs the page with that text, and the table
// at the end supplies the pages. A final ranking request shows that the process still answers and
// holds no ranking rows.
struct Page_case {
    const char* page;
    const char* refused_reply;  // the whole body of a refusal
};
void PrintTo(const Page_case& row, std::ostream* out) { *out << row.page; }

class Garbage : public Web_test, public ::testing::WithParamInterface<Page_case> {};

TEST_P(Garbage, GetsTheRefusedReplyAndTheServerGoesOn) {
    const std::string page = std::string("/kolvex/") + GetParam().page;
    std::string binary;
    // Runs through all 256 byte values, so the body contains NUL as well as the form separators &
    // and =.
    for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
    std::string many;
    for (int i = 0; i < 2000; ++i) many += "all=" + std::to_string(i) + "&";
    for (const std::string& body : {std::string("%%%"), std::string("all=%ZZ%4"), std::string("=&=&&"), binary, many,
                                    std::string("id=") + std::string(100 * 1024, '%'),
                                    "all=" + scramble(std::string(3, '\x7f')) + "&id=" + scramble("\x01")}) {
        auto res = client->Post(page.c_str(), body, "application/x-www-form-urlencoded");
        // Stops here on a lost connection, because the next lines dereference res.
        ASSERT_TRUE(res) << "no reply; server log:\n" << server.log_text();
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, GetParam().refused_reply) << body.substr(0, 40);
    }
    EXPECT_EQ(rows(post("ranking.php", {}), "ranking").size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pages, Garbage,
                         ::testing::Values(Page_case{"login.php", ""}, Page_case{"data_move.php", "not_match=1"},
                                           Page_case{"upload.php", ""}, Page_case{"battle.php", ""},
                                           Page_case{"set_ranking.php", ""}, Page_case{"replay.php", "replay=no_result"},
                                           Page_case{"purchase_card.php", ""}),
                         [](const auto& info) {
                             std::string name = info.param.page;
                             // gtest allows letters, digits and underscores in a test name, so
                             // login.php becomes login.
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace kolvex::test
