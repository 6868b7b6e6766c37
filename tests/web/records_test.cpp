// battle.php and replay.php, set_ranking.php and ranking.php, purchase_card.php.
#include "web_fixture.h"

namespace kolvex::test {
namespace {

// Uploads battle records, ratings and card purchases, then reads them back where the game would:
// through replay.php, ranking.php or the presents of the next login. The fixture registers the two
// players named in the sample record; record() builds a valid form and with() changes one field of
// it. Refused_record sends the same form with one field broken or missing and expects nothing to
// be stored. The last test uses the plain web fixture to fetch pictures and browser pages.
class Records : public Web_test {
protected:
    void SetUp() override {
        Web_test::SetUp();
        register_player("QWERTY", "111");
        register_player("ASDFGH", "222");
    }
    // A complete replay record of kind type under name.
    static httplib::Params record(const std::string& type, const std::string& name) {
        // The first letter of name has to fit the type: r for rate, f for free and k for friend,
        // as in r1qVk, f1abc and k2Abc.
        return {{"type", type},         {"name", name},          {"phase", "[[3,5],[],[1,0,12,0,0],[2,0,0,0,0]]"},
                {"win", "1"},           {"seed", "1234"},        {"finish_type", "normal"},
                {"room", "none"},       {"p0_id", "QWERTY"},     {"p0_chara", "2"},
                {"p0_deck", "[0,2,1]"}, {"p0_jewel", "3"},       {"p0_name", "あいう"},
                {"p0_rate", "1512"},    {"p1_id", "ASDFGH"},     {"p1_chara", "0"},
                {"p1_deck", "[1,0,2]"}, {"p1_jewel", "0"},       {"p1_name", "B"},
                {"p1_rate", "1490"},    {"p0_time", "300"},      {"p1_time", "250"},
                {"p0_device", "desktop"}, {"p1_device", "desktop"}, {"network_catch", "[0,1]"}};
    }
    // httplib::Params is a multimap, so emplace() alone would put a second value beside the old
    // one; the field is erased first. p is taken by value, which leaves the caller's record
    // unchanged.
    static httplib::Params with(httplib::Params p, const std::string& name, const std::string& value) {
        p.erase(name);
        p.emplace(name, value);
        return p;
    }
    Value replay(const std::string& id, const std::string& type) {
        return rows(post("replay.php", {{"id", id}, {"type", type}}), "replay");
    }
};

TEST_F(Records, ReplayRecordComesBackUnderItsIdAndKind) {
    EXPECT_EQ(*post("battle.php", record("rate", "r1qVk")).get("result"), "ok");
    const Value got = replay("r1qVk", "rate_battle");
    ASSERT_EQ(got.size(), 1u);
    // Calls record() again for the expected values, so each uploaded field has to come back as the
    // same text, the numbers and the Japanese name included.
    for (const auto& [name, value] : record("rate", "r1qVk")) EXPECT_EQ(got[0][name], value) << name;
    EXPECT_TRUE(replay("r1qVk", "free_battle").empty());  // same id, other kind
    EXPECT_TRUE(replay("r1qVx", "rate_battle").empty());
    // The same battle uploaded again: the newest record is the last row, which the game plays.
    post("battle.php", with(record("rate", "r1qVk"), "seed", "77"));
    const Value both = replay("r1qVk", "rate_battle");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1]["seed"], "77");
}

TEST_F(Records, LongBattleRecordIsStored) {
    std::string phase = "[[],[]";
    // Makes a text of 6 + 1500 * 12 + 1 = 18007 characters; the deck below gets 451 entries.
    // Comparing the whole phase afterwards would show any truncation.
    for (int i = 0; i < 1500; ++i) phase += ",[4,1,2,3,0]";
    phase += "]";
    std::string deck = "[0";
    for (int i = 0; i < 450; ++i) deck += ",1";
    deck += "]";
    auto big = with(with(record("friend", "k2Abc"), "phase", phase), "p0_deck", deck);
    EXPECT_EQ(*post("battle.php", big).get("result"), "ok");
    EXPECT_EQ(replay("k2Abc", "friend_battle")[0]["phase"], phase);
}

struct Bad_record {
    const char* name;
    std::string field, value;  // value "-" removes the field
};
void PrintTo(const Bad_record& row, std::ostream* out) { *out << row.name; }


class Refused_record : public Records, public ::testing::WithParamInterface<Bad_record> {};

TEST_P(Refused_record, StoresNothing) {
    auto p = record("free", "f1abc");
    // Erased in both cases: a replacement must not stand beside the good value, and for - the
    // field stays missing.
    p.erase(GetParam().field);
    if (GetParam().value != "-") p.emplace(GetParam().field, GetParam().value);
    post("battle.php", p);
    EXPECT_EQ(last_body, "");
    EXPECT_NE(server.log_text().find("battle.php: refused"), std::string::npos);
    EXPECT_TRUE(replay("f1abc", "free_battle").empty());
}

// phase_not_a_list is valid JSON of the wrong kind, while phase_cut does not parse. A seed of
// 10000 and a jewel of 5 are refused where record() passes with 1234 and 3.
INSTANTIATE_TEST_SUITE_P(
    Fields, Refused_record,
    ::testing::Values(Bad_record{"unknown_type", "type", "league"}, Bad_record{"kind_letter_differs", "name", "r1abc"},
                      Bad_record{"name_too_short", "name", "f1ab"}, Bad_record{"name_with_quote", "name", "f1a'c"},
                      Bad_record{"no_phase", "phase", "-"}, Bad_record{"phase_not_a_list", "phase", "{\"a\":1}"},
                      Bad_record{"phase_cut", "phase", "[[3,5],[1"}, Bad_record{"seed_too_big", "seed", "10000"},
                      Bad_record{"win_three", "win", "3"}, Bad_record{"deck_not_numbers", "p1_deck", "[\"x\"]"},
                      Bad_record{"jewel_five", "p0_jewel", "5"}, Bad_record{"bad_player_id", "p1_id", "ASDFG"},
                      Bad_record{"no_p0_name", "p0_name", "-"}, Bad_record{"catch_not_json", "network_catch", "[1,"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Records, MalformedReplayFetchGetsNoRows) {
    // Stores a good record first, so that no_result cannot come from an empty store. The third id
    // would match any row if it were pasted into an SQL text.
    post("battle.php", record("free", "f1abc"));
    for (const auto& [id, type] : std::vector<std::pair<std::string, std::string>>{
             {"f1abc", "free"}, {"f1ab", "free_battle"}, {"f1abc' OR '1'='1", "free_battle"}, {"", "free_battle"}}) {
        const auto reply = post("replay.php", {{"id", id}, {"type", type}});
        ASSERT_NE(reply.get("replay"), nullptr) << id;
        EXPECT_EQ(*reply.get("replay"), "no_result") << id << " " << type;
    }
}

TEST_F(Records, RankingListsTheCurrentSeasonBestFirst) {
    EXPECT_EQ(*post("ranking.php", {}).get("ranking"), "no_result");
    register_player("ZXCVBN", "333");
    // text holds id, rating, id, rating and season; the names travel in fields of their own,
    // unscrambled.
    auto rank = [&](const std::string& text, const std::string& n1, const std::string& n2) {
        return post("set_ranking.php", {{"all", scramble(text)}, {"name_1", n1}, {"name_2", n2}});
    };
    EXPECT_EQ(*rank("QWERTY 1510 ASDFGH 1490 1", "Q", "A").get("result"), "ok");
    rank("ZXCVBN 1700 QWERTY 1500 1", "Z", "Q2");  // QWERTY's newer rating and name replace the old
    rank("ASDFGH 1800 ZXCVBN 1400 2", "A", "Z");    // another season
    const Value list = rows(post("ranking.php", {}), "ranking");
    // Season 1 now holds ZXCVBN 1700, QWERTY 1500 (no longer 1510) and ASDFGH 1490. The 1800
    // belongs to season 2 and must not lead this list.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["rate"], "1700");
    EXPECT_EQ(list[0]["name"], "Z");
    EXPECT_EQ(list[1]["rate"], "1500");
    EXPECT_EQ(list[1]["name"], "Q2");
    EXPECT_EQ(list[2]["rate"], "1490");
    ASSERT_EQ(server.admin({"season", "2"}), 0);
    const Value season2 = rows(post("ranking.php", {}), "ranking");
    ASSERT_EQ(season2.size(), 2u);
    EXPECT_EQ(season2[0]["rate"], "1800");

    for (const std::string bad : {"QWERTY 1510 ASDFGH 1490", "QWERTY x ASDFGH 1490 1", "QWERTY 1510 PPPPPP 1490 1",
                                  "QWERTY 1510 ASDFGH 1490 0"}) {
        rank(bad, "a", "b");
        EXPECT_EQ(last_body, "") << bad;
    }
    post("set_ranking.php", {{"all", "QWERTY 1510 ASDFGH 1490 2"}, {"name_1", "a"}, {"name_2", "b"}});
    EXPECT_EQ(last_body, "");
    rank("QWERTY 1510 ASDFGH 1490 2", "a\tb", "b");
    EXPECT_EQ(last_body, "");
}

TEST_F(Records, CardPurchaseBecomesAPresentForTheBuyerInBothEditions) {
    EXPECT_EQ(*post("purchase_card.php", {{"all", scramble("QWERTY 297 confirm_crystal")}}).get("result"), "ok");
    const Value p = rows(login("QWERTY", 1, "111"), "present");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0]["card"], "297");
    EXPECT_EQ(p[0]["player"], "QWERTY");
    EXPECT_EQ(p[0]["english"], "0");
    EXPECT_EQ(p[1]["english"], "1");
    EXPECT_EQ(rows(login("ASDFGH", 1, "222"), "present").size(), 0u);

    // Two purchases before the next login arrive at two logins, one card each.
    post("purchase_card.php", {{"all", scramble("ASDFGH 297 confirm_gold")}});
    post("purchase_card.php", {{"all", scramble("ASDFGH 297 confirm_crystal")}});
    // Four rows wait, two per purchase. A reply carries one card for each edition, so this login
    // stops after the first purchase, and the next one, sending the id of the second row, gets the
    // other purchase.
    const Value first = rows(login("ASDFGH", 2, "222"), "present");
    ASSERT_EQ(first.size(), 2u);
    const int seen = std::stoi(first[1]["id"].get<std::string>());
    EXPECT_EQ(rows(login("ASDFGH", 3, "222", "abc", 100, seen), "present").size(), 2u);

    for (const std::string bad : {"QWERTY 296 confirm_gold", "QWERTY 297 free", "ZXCVBN 297 confirm_gold", "QWERTY 297"}) {
        post("purchase_card.php", {{"all", scramble(bad)}});
        EXPECT_EQ(last_body, "") << bad;
    }
    post("purchase_card.php", {{"all", "QWERTY 297 confirm_gold"}});
    EXPECT_EQ(last_body, "");
}

TEST_F(Web_test, PicturesAndBrowserPages) {
    const auto file = server.db_file().parent_path() / "n1.jpg";
    // The length of 14 is 4 bytes plus the 10 of the text. The space after \xE0 is needed, since a
    // hex escape would otherwise run on into the letters f and a. The temporary stream closes at
    // the end of the statement, so the file is complete when the command reads it.
    std::ofstream(file, std::ios::binary) << std::string("\xFF\xD8\xFF\xE0 fake jpeg", 14);
    ASSERT_EQ(server.admin({"news", "--month", "1", "--day", "2", "--title", "t", "--picture", "news/n1", "--file",
                            file.string()}),
              0);
    auto res = client->Get("/kolvex/news/n1.jpg");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/jpeg");
    EXPECT_EQ(res->body.size(), 14u);
    // The path with .. would lead to the existing picture once normalised, yet gets 404.
    for (const char* missing : {"/kolvex/news/n2.jpg", "/kolvex/../kolvex/news/n1.jpg", "/kolvex/nothing.php"})
        EXPECT_EQ(client->Get(missing)->status, 404) << missing;
    EXPECT_EQ(client->Post("/kolvex/nothing.php", "", "application/x-www-form-urlencoded")->status, 404);
    // The usual names, and the paths this installation's settings name (the server reads the same).
    const Settings s = server.settings();
    const Settings& here = Settings::current();
    for (const std::string& url : {s.terms_page, s.rules_page, s.league_page, s.seller_page, s.store_page_other,
                                   here.terms_page, here.seller_page, here.store_page_android}) {
        if (!Settings::is_loopback_url(url)) continue;
        const std::string path = url.substr(url.find('/', 8));
        auto page = client->Get(path.c_str());
        ASSERT_TRUE(page) << path;
        EXPECT_EQ(page->status, 200) << path;
        EXPECT_FALSE(page->body.empty()) << path;
    }
}

}  // namespace
}  // namespace kolvex::test
