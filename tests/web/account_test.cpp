// upload.php and data_move.php: the server's copy of the save summary, the god restore and the
// account transfer.
#include "web_fixture.h"

namespace kolvex::test {
namespace {

// Ten fields separated by single spaces; the lists hold no spaces themselves, so the text splits
// cleanly. The restore test reads them back by name: 1620 as rate, 30 as money, 5 as apple, 107 as
// present_id.
const std::string kSummary = "1620 [0,2,2,1] 30 5 [3,1,0,0,0,0,0,0,0,0,0,0] [4,3] [1,0] [0,0] 107 [1,0,0,1]";

// Starts with one registered player whose device token is 111 and who has no uploaded summary yet,
// so a test that needs a stored copy has to call upload() first.
class Account : public Web_test {
protected:
    void SetUp() override {
        Web_test::SetUp();
        register_player("QWERTY", "111", "pass1234");
    }
    // The summary and the id travel scrambled, the player name as plain text.
    platform::UrlVariables upload(const std::string& summary, const std::string& id = "QWERTY",
                                  const std::string& name = "なまえ") {
        return post("upload.php", {{"all", scramble(summary)}, {"id", scramble(id)}, {"name", name}});
    }
    // The single id field carries everything: id, password and, optionally, the new device's
    // token, separated by spaces and scrambled as one text.
    platform::UrlVariables move(const std::string& text) { return post("data_move.php", {{"id", scramble(text)}}); }
    // Undoes the reply's encryption and drops the three characters in front of the summary. A
    // refusal without zenbu, or a text shorter than three characters, becomes an empty string;
    // without the length check substr(3) would throw on the latter.
    static std::string summary_of(const platform::UrlVariables& reply) {
        const std::string* zenbu = reply.get("zenbu");
        if (!zenbu) return {};
        const std::string inner = Base645::decrypt(*zenbu, Settings::current().crypt_key);
        return inner.size() < 3 ? std::string() : inner.substr(3);
    }
};

// The first login after the flag carries god "1" with the stored fields as text, and the next one
// is back to "0", so a device does not overwrite its progress again.
TEST_F(Account, UploadKeepsTheSummaryThatTheGodRestoreDeliversOnce) {
    const auto stored = upload(kSummary);
    ASSERT_NE(stored.get("result"), nullptr);
    EXPECT_EQ(*stored.get("result"), "ok");
    ASSERT_EQ(server.admin({"flag", "--player", "QWERTY", "--flag", "god"}), 0);
    const Value player = rows(login("QWERTY", 1, "111"), "player")[0];
    EXPECT_EQ(player["god"], "1");
    EXPECT_EQ(player["rate"], "1620");
    EXPECT_EQ(player["card"], "[0,2,2,1]");
    EXPECT_EQ(player["money"], "30");
    EXPECT_EQ(player["apple"], "5");
    EXPECT_EQ(player["win_cpu"], "[3,1,0,0,0,0,0,0,0,0,0,0]");
    EXPECT_EQ(player["battle_rate"], "[4,3]");
    EXPECT_EQ(player["present_id"], "107");
    EXPECT_EQ(player["archive"], "[1,0,0,1]");
    EXPECT_EQ(rows(login("QWERTY", 2, "111"), "player")[0]["god"], "0");
    // A restore is never sent to a device whose token does not match.
    ASSERT_EQ(server.admin({"flag", "--player", "QWERTY", "--flag", "god"}), 0);
    // The refused login must not use up the restore: the login with the right token straight after
    // it still receives god "1".
    EXPECT_FALSE(login("QWERTY", 3, "999").has("player"));
    EXPECT_EQ(rows(login("QWERTY", 3, "111"), "player")[0]["god"], "1");
}

// With nothing stored the flag stays pending instead of being spent: the first login answers "0",
// and the one after the upload answers "1".
TEST_F(Account, GodRestoreWaitsForAnUploadedCopy) {
    ASSERT_EQ(server.admin({"flag", "--player", "QWERTY", "--flag", "god"}), 0);
    EXPECT_EQ(rows(login("QWERTY", 1, "111"), "player")[0]["god"], "0");
    upload(kSummary);
    EXPECT_EQ(rows(login("QWERTY", 2, "111"), "player")[0]["god"], "1");
}

// One refused upload; name becomes the test's suffix and the rest are the arguments for upload().
struct Bad_upload {
    const char* name;
    std::string summary, id, player_name;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name on failure instead
// of the raw bytes of the struct.
void PrintTo(const Bad_upload& row, std::ostream* out) { *out << row.name; }


class Malformed_upload : public Account, public ::testing::WithParamInterface<Bad_upload> {};

// A good upload goes first, so there is a stored copy to damage. The transfer then reads that copy
// back, and sending no token keeps the check from changing the binding.
TEST_P(Malformed_upload, IsRefusedWithoutAnyWrite) {
    upload(kSummary);
    const auto& p = GetParam();
    upload(p.summary, p.id, p.player_name);
    EXPECT_EQ(last_body, "");
    EXPECT_NE(server.log_text().find("upload.php: refused"), std::string::npos);
    EXPECT_EQ(summary_of(move("QWERTY pass1234")), kSummary);
}

// Each row spoils one thing in an otherwise well-formed upload: a missing tenth field, a trailing
// comma in a list, text among numbers, a rate that is no number, an unregistered id, a line break
// in the name, or a name of 65 characters.
INSTANTIATE_TEST_SUITE_P(
    Fields, Malformed_upload,
    ::testing::Values(
        Bad_upload{"nine_fields", "1500 [0] 0 0 [0] [0,0] [0,0] [0,0] 100", "QWERTY", "n"},
        Bad_upload{"list_not_json", "1500 [0,] 0 0 [0] [0,0] [0,0] [0,0] 100 [0]", "QWERTY", "n"},
        Bad_upload{"text_in_list", "1500 [\"a\"] 0 0 [0] [0,0] [0,0] [0,0] 100 [0]", "QWERTY", "n"},
        Bad_upload{"rate_not_a_number", "x [0] 0 0 [0] [0,0] [0,0] [0,0] 100 [0]", "QWERTY", "n"},
        Bad_upload{"unknown_id", "1500 [0] 0 0 [0] [0,0] [0,0] [0,0] 100 [0]", "ZXCVBN", "n"},
        Bad_upload{"name_with_control", "1500 [0] 0 0 [0] [0,0] [0,0] [0,0] 100 [0]", "QWERTY", "a\nb"},
        Bad_upload{"name_too_long", "1500 [0] 0 0 [0] [0,0] [0,0] [0,0] 100 [0]", "QWERTY", std::string(65, 'n')}),
    [](const auto& info) { return std::string(info.param.name); });

// The first post sends the summary as plain text; the second leaves the id out altogether. Both
// get the same empty answer.
TEST_F(Account, UploadWithAFieldNotScrambledIsRefused) {
    post("upload.php", {{"all", kSummary}, {"id", scramble("QWERTY")}, {"name", "n"}});
    EXPECT_EQ(last_body, "");
    post("upload.php", {{"all", scramble(kSummary)}, {"name", "n"}});
    EXPECT_EQ(last_body, "");
}

// The third field, 777, replaces the token 111 in the same request that hands over the summary, so
// from then on one device can log in and the old one cannot.
TEST_F(Account, TransferGivesTheSummaryAndRebindsTheAccountToTheNewDevice) {
    upload(kSummary);
    const auto reply = move("QWERTY pass1234 777");
    EXPECT_FALSE(reply.has("not_match"));
    EXPECT_FALSE(reply.has("not_move"));
    EXPECT_EQ(summary_of(reply), kSummary);
    EXPECT_FALSE(login("QWERTY", 1, "111").has("player"));  // the old device's token no longer logs in
    EXPECT_EQ(rows(login("QWERTY", 1, "777"), "player").size(), 1u);
    // Without a token the binding stays.
    EXPECT_EQ(summary_of(move("QWERTY pass1234")), kSummary);
    EXPECT_EQ(rows(login("QWERTY", 2, "777"), "player").size(), 1u);
}

// One refused transfer: the text to send and the reply key that must be present.
struct Refused_move {
    const char* name;
    std::string text;
    const char* answer;
};
void PrintTo(const Refused_move& row, std::ostream* out) { *out << row.name; }


class Refused_transfer : public Account, public ::testing::WithParamInterface<Refused_move> {};

// Prepares three accounts: one ready to move, one without an upload and one flagged no_move. Most
// of the rows offer the new token 777, so the last login with 111 proves that a refusal did not
// rebind the account.
TEST_P(Refused_transfer, AnswersWithTheRefusalAndKeepsTheBinding) {
    upload(kSummary);
    register_player("ASDFGH", "222", "other123");  // registered, never uploaded
    // Flagging an id that is not registered yet returns 2, so the same command is repeated after
    // the registration and then succeeds with 0.
    ASSERT_EQ(server.admin({"flag", "--player", "ZXCVBN", "--flag", "no_move"}), 2);
    register_player("ZXCVBN", "333", "locked99");
    ASSERT_EQ(server.admin({"flag", "--player", "ZXCVBN", "--flag", "no_move"}), 0);
    // The flagged account gets a stored copy too, so its refusal can come from the flag and not
    // from a missing upload.
    post("upload.php", {{"all", scramble(kSummary)}, {"id", scramble("ZXCVBN")}, {"name", "z"}});
    const auto& p = GetParam();
    const auto reply = move(p.text);
    EXPECT_TRUE(reply.has(p.answer)) << last_body;
    EXPECT_FALSE(reply.has("zenbu"));
    EXPECT_EQ(rows(login("QWERTY", 1, "111"), "player").size(), 1u);
}

// not_match answers a wrong id, a wrong password or a wrong number of fields. not_move means the
// credentials were right but the account has no copy or is flagged.
INSTANTIATE_TEST_SUITE_P(Cases, Refused_transfer,
                         ::testing::Values(Refused_move{"wrong_password", "QWERTY pass9999 777", "not_match"},
                                           Refused_move{"unknown_id", "PASDFG pass1234 777", "not_match"},
                                           Refused_move{"no_password", "QWERTY", "not_match"},
                                           Refused_move{"four_fields", "QWERTY pass1234 777 x", "not_match"},
                                           Refused_move{"never_uploaded", "ASDFGH other123 777", "not_move"},
                                           Refused_move{"flagged_no_move", "ZXCVBN locked99 777", "not_move"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Plain text and a missing field both end in not_match, the same answer a wrong password gets.
TEST_F(Account, TransferFieldNotScrambledIsAMismatch) {
    upload(kSummary);
    EXPECT_TRUE(post("data_move.php", {{"id", "QWERTY pass1234"}}).has("not_match"));
    EXPECT_TRUE(post("data_move.php", {}).has("not_match"));
}

}  // namespace
}  // namespace kolvex::test
