// The title screen driven by touch with the web server faked: registration rules and its error
// paths, the returning player's login outcomes, and the account transfer's windows.
#include "start_fixture.h"

#include "core/Save_record.h"
#include "core/Settings.h"
#include "platform/services/FakeServices.h"
#include "scenes/Data_move.h"
#include "scenes/Login_merge.h"
#include "utls/Base645.h"

namespace kolvex::test {
namespace {

// The login text a request carried (the scrambled field `all` unscrambled).
std::string login_text(const Start_fixture::Request& r) {
    // Five characters are cut from the field before decryption and five more from the decrypted
    // text. A value or text shorter than that makes substr throw std::out_of_range, which fails
    // the test. A request without the field gives an empty string.
    for (const auto& [k, v] : r.fields)
        if (k == "all") return Base645::decrypt(v.substr(5), Settings::current().crypt_key).substr(5);
    return {};
}

// An empty alias of the fixture, so that the tests of a device without a save record are grouped
// under their own suite name.
class FirstRun : public Start_fixture {};

// The faked server would accept a login, so the empty request list at the end shows that opening
// the window sends nothing, not that a request failed. A button without a parent is off the
// screen.
TEST_F(FirstRun, ShowsNoTransferOrMailAndNoIdAndTheTapOpensRegistration) {
    fake_server([](const Request&) { return login_reply(); });
    start();
    open_registration();
    EXPECT_TRUE(S_d::none_save());
    EXPECT_TRUE(S_d::resemara());
    EXPECT_EQ(button("data_move").parent(), nullptr);
    EXPECT_EQ(button("mail").parent(), nullptr);
    EXPECT_EQ(top->text_id, nullptr);
    EXPECT_TRUE(button("1st_kettei").dark());
    EXPECT_TRUE(requests.empty()) << "nothing is sent before the registration";
}

// One row of the registration table: what is typed into the two fields and whether the confirm
// button should then be usable.
struct EnableCase {
    const char* name;
    std::string player_name, password;
    bool enabled;
};
// GoogleTest finds this overload by argument type and prints the row's name when a test fails, in
// place of the struct's raw contents.
void PrintTo(const EnableCase& c, std::ostream* os) { *os << c.name; }

class RegisterButton : public Start_fixture, public ::testing::WithParamInterface<EnableCase> {};

// Nothing is tapped after the typing, so the button's state has to follow the text fields by
// themselves.
TEST_P(RegisterButton, NeedsANameOfOneToSevenAndAPasswordOfFourToTwelve) {
    fake_server([](const Request&) { return login_reply(); });
    start();
    open_registration();
    fill_registration(GetParam().player_name, GetParam().password);
    EXPECT_EQ(!button("1st_kettei").dark(), GetParam().enabled);
}

// The limits count characters, not bytes: seven kana take 21 bytes in UTF-8 and still pass. In the
// capitals row seven characters are typed, but dropping ABCD leaves abc, one short of the minimum
// of four. The name field holds one character more than is allowed, so a name that is too long
// disables the button where a cut to seven would hide the mistake. The lambda's result becomes
// part of the test name, so row names must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RegisterButton,
    ::testing::Values(EnableCase{"seven_and_four", "abcdefg", "abcd", true},
                      EnableCase{"eight_characters", "abcdefgh", "abcd", false},
                      EnableCase{"nine_typed_cut_to_eight", "abcdefghi", "abcd", false},
                      EnableCase{"seven_kana", "あいうえおかき", "pass12", true},
                      EnableCase{"one_character", "a", "123456789012", true},
                      EnableCase{"empty_name", "", "abcd", false},
                      EnableCase{"three_password", "abc", "abc", false},
                      EnableCase{"capitals_dropped", "abc", "ABCDabc", false},
                      EnableCase{"thirteen_cut_to_twelve", "abc", "1234567890123", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The word is placed between x and y, so a check that compared whole names or just their beginning
// would miss it. With those two letters added, the word may have at most five characters before
// the name passes the limit of seven.
TEST_F(FirstRun, AForbiddenWordAnywhereInTheNameRefusesItAndSendsNothing) {
    fake_server([](const Request&) { return login_reply(); });
    start();
    open_registration();
    std::string word = S_d::face_data()[0][2].get<std::string>();
    // A table entry may end in a carriage return, which must not end up in the middle of the typed
    // name.
    if (!word.empty() && word.back() == '\r') word.pop_back();
    fill_registration("x" + word + "y", "pass1234");
    tap(button("1st_kettei"));
    // Ten frames land inside the blink. The hundred further down let it run out, so the same image
    // is checked both visible and hidden.
    frames(10);
    EXPECT_GT(top->s_image("asset_manager_2")->alpha, 0) << "the refusal blinks";
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(window_open("1st"));
    frames(100);
    EXPECT_EQ(top->s_image("asset_manager_2")->alpha, 0) << "and ends hidden";
}

// Follows a new player from the form to the home screen. The login goes out first, the record is
// checked once the phase is registered, and the second window's button then leads straight into
// loading.
TEST_F(FirstRun, RegistrationWritesTheFirstRecordAndTheDoneWindowStartsWithoutATap) {
    fake_server([](const Request&) { return login_reply(); });
    start();
    open_registration();
    fill_registration("なまえ", "pass1234");
    tap(button("1st_kettei"));
    ASSERT_TRUE(until_phase(Top::Phase::registered));
    ASSERT_EQ(requests.size(), 1u);
    // The text starts with a six-character id drawn on the device, so the test cannot know it
    // beforehand. It compares the rest from position 6 on, then uses the first six characters to
    // check the saved id.
    const std::string text = login_text(requests[0]);
    // The number after the id is the login count, 0 here because the player has not logged in
    // before. The password is the typed one, and the token must be the one that was saved in the
    // record.
    ASSERT_EQ(text.substr(6), " 0 100 100 pass1234 " + S_d::load_data(Login_merge::kLoginToken).get<std::string>());
    EXPECT_EQ(S_d::load_data("id"), text.substr(0, 6));
    EXPECT_EQ(S_d::load_data("player_name"), "なまえ");
    EXPECT_FALSE(S_d::none_save());
    ASSERT_TRUE(until([&] { return window_open("2nd"); }));
    tap(button("2nd_kettei"));
    // A returning player has to tap the touch image to get this far; after a registration the
    // window's own button is enough.
    EXPECT_EQ(top->phase(), Top::Phase::loading) << "loading starts at once";
    ASSERT_TRUE(until([&] { return home_shown(); }));
}

// The first reply is empty, which the fixture treats as a failed request, and the second is
// accepted. The failure must leave no record behind, or the next start would take the device for a
// registered one.
TEST_F(FirstRun, AFailedLoginReopensTheWindowWithItsErrorAndANewTryDrawsANewId) {
    int calls = 0;
    fake_server([&](const Request&) { return ++calls == 1 ? std::string() : login_reply(); });
    start();
    open_registration();
    fill_registration("name", "pass1234");
    tap(button("1st_kettei"));
    ASSERT_TRUE(until([&] { return window_open("1st") && top->s_image("a2")->alpha > 0; }));
    EXPECT_FALSE(S_d::has_save_record());
    // Nothing is typed again, so this tap also depends on the name and password still being in the
    // reopened window.
    tap(button("1st_kettei"));
    ASSERT_TRUE(until_phase(Top::Phase::registered));
    ASSERT_EQ(requests.size(), 2u);
    // Each try draws its own id, so the first six characters of the two login texts must differ.
    EXPECT_NE(login_text(requests[0]).substr(0, 6), login_text(requests[1]).substr(0, 6));
}

// This reply arrives but does not accept the id. Unlike a failed request, which reopens the window
// after one try, it makes the screen send again until kFirstRunAttempts requests are used up.
// Without that limit the loop would not end against such a server.
TEST_F(FirstRun, AServerThatTakesNoIdIsTriedABoundedNumberOfTimes) {
    fake_server([](const Request&) { return std::string("x=1"); });
    start();
    open_registration();
    fill_registration("name", "pass1234");
    tap(button("1st_kettei"));
    ASSERT_TRUE(until([&] { return top->phase() == Top::Phase::title && window_open("1st"); }));
    EXPECT_EQ(requests.size(), static_cast<std::size_t>(Top::kFirstRunAttempts));
    EXPECT_FALSE(S_d::has_save_record());
}

// Tests for a device that already has a record. Each calls register_device before start, because
// the title screen picks its path from the record it finds.
class Returning : public Start_fixture {
protected:
    // Builds a record with fixed values so that the tests can compare whole request texts. It is
    // deliberately out of date, with eight decks, to give the start something to repair.
    void register_device() {
        if (S_d::card_data().empty()) S_d::parse_tables();  // the record's count lists follow the card table
        Value r = Save_record::first_record("Q7bK2d", "Kolvex", 1, static_cast<int>(S_d::card_data().size()));
        r[Login_merge::kLoginToken] = "555666777888999000111222";
        // The start raises this by one before logging in, which is why the tests expect 5 both in
        // the request and in the record.
        r["login"] = 4;
        while (r["deck"].size() > 8) r["deck"].erase(r["deck"].size() - 1);  // an older record of eight decks
        S_d::write_record(r);
    }
};

// Here the login carries the password from the settings, not one typed by the player, along with
// the token stored in the record. The deck list grows from eight to sixteen before the screen is
// ready.
TEST_F(Returning, LogsInWithItsSecretRepairsTheDecksAndWaitsForTheTap) {
    register_device();
    fake_server([](const Request&) { return login_reply(); });
    start();
    ASSERT_TRUE(until_phase(Top::Phase::ready));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(login_text(requests[0]), "Q7bK2d 5 100 100 " + Settings::current().login_password + " 555666777888999000111222");
    EXPECT_EQ(S_d::load_data("login"), 5);
    EXPECT_EQ(S_d::load_data("deck").size(), 16u);
    EXPECT_NE(top->text_id, nullptr);
    EXPECT_NE(button("data_move").parent(), nullptr);
    frames(60);
    EXPECT_GT(top->top_start->alpha, 0) << "the start prompt blinks";
    tap(*top->touch_image);
    ASSERT_TRUE(until([&] { return home_shown(); }));
}

// Covers the other side of the repair: lists that are already long enough must not be cut back.
TEST_F(Returning, ADeckListOfSixteenOrMoreIsLeftAloneAndLongerCountsStay) {
    register_device();
    Value decks = S_d::load_data("deck");
    while (decks.size() < 20) decks.push_back(Value::array({-1, Value::array(), ""}));
    Value cards = S_d::load_data("card");
    // The value 7 marks the extra entry. Finding it last after the start shows that the list was
    // neither shortened nor overwritten at its end.
    cards.push_back(7);  // longer than the card table
    S_d::save_data({{"deck", decks}, {"card", cards}});
    fake_server([](const Request&) { return login_reply(); });
    start();
    ASSERT_TRUE(until_phase(Top::Phase::ready));
    EXPECT_EQ(S_d::load_data("deck").size(), 20u);
    EXPECT_EQ(S_d::load_data("card").size(), cards.size());
    EXPECT_EQ(S_d::load_data("card").back(), 7);
    // The decks added above start with an empty count list, so this shows that the lists inside
    // each deck are filled up even when the number of decks is left alone.
    for (const auto& d : S_d::load_data("deck")) EXPECT_EQ(d[1].size(), S_d::card_data().size());
}

// The empty reply makes the login fail, yet the player can still go on to the home screen. The
// count stays at 5, while the time stays 0 because no server time came in.
TEST_F(Returning, OfflineStartsWithoutTheMergeButKeepsTheRaisedCount) {
    register_device();
    fake_server([](const Request&) { return std::string(); });
    start();
    ASSERT_TRUE(until_phase(Top::Phase::ready));
    EXPECT_EQ(S_d::load_data("login"), 5);
    EXPECT_EQ(S_d::load_data("time"), 0) << "no daily reset without the server";
    tap(*top->touch_image);
    ASSERT_TRUE(until([&] { return home_shown(); }));
}

// The transport keeps the completion callback and does not answer, which leaves the login hanging
// while the screen is stopped. Calling it afterwards plays the part of a slow server.
TEST_F(Returning, AReplyThatArrivesAfterTheRunEndedIsDropped) {
    register_device();
    WebServer::Done late;
    WebServer::set_transport([&](const std::string&, const platform::HttpClient::Fields&, WebServer::Done done,
                                 WebServer::Failed) { late = std::move(done); });
    start();
    ASSERT_TRUE(until([&] { return static_cast<bool>(late); }));
    // Taken once the request is out, so whatever the start itself wrote is already included and a
    // later difference can come only from the late reply.
    const Value before = S_d::load_record();
    stop();
    // The reply carries season 9, a value that a handled login would save, so the comparison below
    // would notice it.
    late(platform::UrlVariables::decode(login_reply(R"([{"android":"1","season":"9"}])")));
    EXPECT_EQ(S_d::load_record(), before);
}

// Both platforms get version 99, so the result does not depend on which one the test runs as. The
// season from the same reply must still be saved, which shows that the reply is merged before the
// screen stops.
TEST_F(Returning, ANewerMinimumVersionStopsAtTheUpdateWindowAfterSaving) {
    register_device();
    fake_server([](const Request&) { return login_reply(R"([{"android":"99","ios":"99","season":"4"}])"); });
    start();
    ASSERT_TRUE(until_phase(Top::Phase::stopped));
    EXPECT_EQ(S_d::load_data("season"), 4);
    ASSERT_NE(top->update_window, nullptr);
    // The phase must hold over time, not just at the moment it is reached, since a later step
    // could still move the screen on.
    frames(100);
    EXPECT_EQ(top->phase(), Top::Phase::stopped);
    EXPECT_EQ(top->top_start, nullptr) << "no start prompt";
}

// A refusal is a reply of its own kind, not a failed request: the screen stops with its window and
// creates no start prompt, where an offline start would become ready.
TEST_F(Returning, ARefusedAccountShowsOnlyTheMailButton) {
    register_device();
    fake_server([](const Request&) { return std::string("can_not=yes"); });
    start();
    ASSERT_TRUE(until_phase(Top::Phase::stopped));
    ASSERT_NE(top->s_window_top("cant_use"), nullptr);
    EXPECT_EQ(top->top_start, nullptr);
}

// The present adds one to the owned count, so card 59 ends at 3 while the first deck's list stays
// at 2. The present names the registered id as its player.
TEST_F(Returning, ThePresentCardIsAddedOnceAfterTheCountsAreExtended) {
    register_device();
    fake_server([](const Request&) {
        return platform::UrlVariables::encode({{"player", R"([{"ban":"0"}])"},
                                               {"times", "2026-12-27T10:00:00"},
                                               {"present", R"([{"id":"101","card":"59","player":"Q7bK2d","english":"0"}])"},
                                               {"version", R"([{"android":"1"}])"}});
    });
    start();
    ASSERT_TRUE(until_phase(Top::Phase::ready));
    EXPECT_EQ(S_d::load_data("card")[59], 3);
    EXPECT_EQ(S_d::load_data("deck")[0][1][59], 2) << "decks are not given the card";
}

// The same tap is made twice, first with no composer available and then with one, so the single
// recorded call must come from the second.
TEST_F(Returning, TheMailButtonComposesOnlyWhereAComposerExists) {
    register_device();
    fake_server([](const Request&) { return login_reply(); });
    start();
    ASSERT_TRUE(until_phase(Top::Phase::ready));
    platform::FakeServices services;
    platform::Services* desktop = platform::Services::current();
    platform::Services::install(&services);
    services.fake_mail().available_ = false;
    tap(button("mail"));
    EXPECT_TRUE(services.calls_to("mail").empty());
    services.fake_mail().available_ = true;
    tap(button("mail"));
    const auto calls = services.calls_to("mail");
    ASSERT_EQ(calls.size(), 1u);
    // The call is searched in its dumped form, where a line break is written as a backslash and an
    // n, hence the doubled backslash.
    EXPECT_NE(calls[0].dump().find("ID:Q7bK2d,desktop,ver.1\\n"), std::string::npos) << calls[0].dump();
    platform::Services::install(desktop);
}

// The account transfer from a returning player's title screen.
class Transfer : public Returning {
protected:
    // Brings the screen to the open transfer window. Logins get the normal reply and other pages
    // get the given answer, which is captured by copy because the server is still asked after this
    // method has returned.
    void open(const std::function<std::string(const Request&)>& transfer_answer) {
        register_device();
        fake_server([transfer_answer](const Request& r) {
            return r.page == "login.php" ? login_reply() : transfer_answer(r);
        });
        start();
        ASSERT_TRUE(until_phase(Top::Phase::ready));
        tap(button("data_move"));
        ASSERT_TRUE(until([&] { return window_open("3rd"); }));
    }
    void send(const std::string& id, const std::string& password) {
        type(*top->text_input3, id);
        type(*top->text_input4, password);
        tap(button("3rd_kettei"));
    }
    // The login made while opening is in the same request list, so transfers are counted by page.
    // Adding the comparison adds 1 for a match and 0 otherwise.
    std::size_t transfers() const {
        std::size_t n = 0;
        for (const auto& r : requests) n += r.page == "data_move.php";
        return n;
    }
};

struct TransferEnable {
    const char* name;
    std::string id, password;
    bool enabled;
};
void PrintTo(const TransferEnable& c, std::ostream* os) { *os << c.name; }

class TransferButton : public Transfer, public ::testing::WithParamInterface<TransferEnable> {};

// The button is only looked at and not tapped, so the empty answer given to open is not used.
TEST_P(TransferButton, NeedsASixCharacterIdAndAPasswordOfFour) {
    open([](const Request&) { return std::string(); });
    type(*top->text_input3, GetParam().id);
    type(*top->text_input4, GetParam().password);
    EXPECT_EQ(!button("3rd_kettei").dark(), GetParam().enabled);
}

// The id field cuts at its exact length, so a seventh character is lost and the button stays
// usable. A typed 0 is dropped, which leaves five characters and keeps it dark.
INSTANTIATE_TEST_SUITE_P(Table, TransferButton,
                         ::testing::Values(TransferEnable{"six_and_four", "ZX7KP2", "abcd", true},
                                           TransferEnable{"five", "ZX7KP", "abcd", false},
                                           TransferEnable{"seven_cut_to_six", "ZX7KP2Q", "abcd", true},
                                           TransferEnable{"zero_not_in_the_alphabet", "ZX7KP0", "abcd", false},
                                           TransferEnable{"three_password", "ZX7KP2", "abc", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transfer, CancelAndReopenKeepsWhatWasTyped) {
    open([](const Request&) { return std::string(); });
    type(*top->text_input3, "ZX7KP2");
    type(*top->text_input4, "secret");
    tap(button("cancel"));
    // The window has to be off the screen before it is opened again; otherwise the next wait could
    // be met by the window that is still closing.
    ASSERT_TRUE(until([&] { return !top->s_window_top("3rd")->parent(); }));
    tap(button("data_move"));
    ASSERT_TRUE(until([&] { return window_open("3rd"); }));
    EXPECT_EQ(top->text_input3->text(), "ZX7KP2");
    EXPECT_EQ(top->text_input4->text(), "secret");
}

// Typing the device's own id is a complete entry, so the refusal happens at the tap. No request
// goes out, and the input lock must not stay set.
TEST_F(Transfer, TheDevicesOwnIdIsIgnored) {
    open([](const Request&) { return std::string(); });
    send("Q7bK2d", "secret");
    frames(5);
    EXPECT_EQ(transfers(), 0u);
    EXPECT_FALSE(S_d::exe());
}

// One way a transfer can fail, with the message images that must blink for it.
struct RefusalCase {
    const char* name;
    std::string reply;  // empty: the request fails
    std::vector<std::string> blinking;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class TransferRefused : public Transfer, public ::testing::WithParamInterface<RefusalCase> {};

// The record is captured after the login has finished, so any change found later would come from
// the failed transfer. The lock must be released and the window stay open, so that the player can
// try again.
TEST_P(TransferRefused, BlinksItsMessageUnlocksAndKeepsTheRecord) {
    const std::string reply = GetParam().reply;
    open([reply](const Request&) { return reply; });
    const Value before = S_d::load_record();
    send("ZX7KP2", "secret");
    EXPECT_EQ(transfers(), 1u);
    frames(10);
    for (const auto& m : GetParam().blinking) EXPECT_GT(top->s_image(m)->alpha, 0) << m;
    ASSERT_TRUE(until([] { return !S_d::exe(); }, 200));
    EXPECT_EQ(S_d::load_record(), before);
    EXPECT_TRUE(window_open("3rd"));
}

// The last two rows share their messages: a summary that cannot be read counts the same as no
// answer at all.
INSTANTIATE_TEST_SUITE_P(
    Table, TransferRefused,
    ::testing::Values(RefusalCase{"not_match", "not_match=1", {"a4"}}, RefusalCase{"not_move", "not_move=1", {"a5"}},
                      RefusalCase{"request_failed", "", {"a6", "a7"}},
                      RefusalCase{"summary_unreadable", "zenbu=garbage", {"a6", "a7"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The summary is scrambled with the current key and then escaped, because the reply is read as URL
// variables. Its first value becomes the rate, 1620, and its fourth the apples, 45.
TEST_F(Transfer, ASuccessStoresTheSummaryAndLocksTheScreen) {
    open([](const Request&) {
        return "zenbu=" + platform::UrlVariables::escape(Data_move::zenbu_of(
                              "1620 [2,2,0,1] 300 45 [5,3] [4,2] [1,1] [0,3] 130 [1,1,1,1]", Settings::current().crypt_key));
    });
    send("ZX7KP2", "secret");
    ASSERT_TRUE(until([&] { return window_open("4th"); }));
    const std::string sent = Base645::decrypt(requests.back().fields[0].second.substr(5), Settings::current().crypt_key).substr(5);
    // The request names the other account's id and password and adds this device's own token.
    EXPECT_EQ(sent, "ZX7KP2 secret 555666777888999000111222");
    EXPECT_EQ(S_d::load_data("rate"), 1620);
    EXPECT_EQ(S_d::load_data("apple"), 45);
    // The device keeps its own id; the transfer brings over the values, not the identity.
    EXPECT_EQ(S_d::load_data("id"), "Q7bK2d");
    EXPECT_TRUE(S_d::exe()) << "no further input in this run";
    // With the lock still set, a tap that would normally start the game must have no effect.
    tap(*top->touch_image);
    frames(10);
    EXPECT_EQ(top->title, nullptr);
}

}  // namespace
}  // namespace kolvex::test
