// The shop's writes to the save record: packs and single cards refused when the balance is short,
// payment and cards in one save (a purchase killed at any moment leaves the record of a whole
// number of purchases), and card 297 against a running local web server: confirmed, refused and
// timed out, with pending purchases never overdrawing the balance.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "battle/B_d.h"
#include "core/S_d.h"
#include "core/Save_record.h"
#include "core/WebServer.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Battle_sim.h"
#include "scenes/Shop_purchase.h"
#include "scenes/Shop_rules.h"
#include "support/Local_web_server.h"
#include "utls/Base645.h"

namespace kolvex::test {
namespace {

using shop_purchase::Server_outcome;

class Purchase : public ::testing::Test {
protected:
    void SetUp() override {
        Battle_sim::ensure_tables();
        // Process id and test name keep tests that run at the same time in separate folders. The
        // folder is also deleted before use, since a killed earlier run may have left one under
        // the same process id.
        folder = std::filesystem::temp_directory_path() /
                 ("kolvex-purchase-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        use_store(folder / "device");
        // The starting record for each test. Tests that need other balances change this member and
        // write it again before they buy.
        record = Save_record::first_record("QWERTY", "Mika", 1, static_cast<int>(S_d::card_data().size()));
        record["money"] = 1000;
        record["apple"] = 50;
        S_d::write_record(record);
    }
    void TearDown() override {
        // Detaches the store before its folder is deleted, so nothing keeps using files that are
        // going away.
        S_d::local_store(nullptr);
        std::filesystem::remove_all(folder);
    }
    static void use_store(const std::filesystem::path& where) {
        // Opens a new store object on the given folder and makes it the current one. The kill test
        // relies on this to move between its replay folder and one folder per run.
        S_d::local_store(std::make_shared<platform::KeyValueStore>(where));
    }
    static int saved(const char* key) { return S_d::load_data(key).get<int>(); }
    static std::vector<int> counts() { return shop_rules::counts_from(S_d::load_data("card"), S_d::card_data().size()); }
    // Callers use the result as an index without checking for -1, so the card table must hold at
    // least one pool card.
    static int first_pool_card() {
        const Value& t = S_d::card_data();
        for (std::size_t i = 0; i < t.size(); ++i)
            if (shop_rules::in_pack_pool(t[i])) return static_cast<int>(i);
        return -1;
    }

    platform::LogCapture quiet;
    std::filesystem::path folder;
    Value record;
};

TEST_F(Purchase, APackIsRefusedBelowItsPriceAndTakesTheLastHundredGold) {
    record["money"] = 99;
    record["apple"] = 9;
    S_d::write_record(record);
    const std::vector<int> box(9, first_pool_card());
    // The flag picks the currency: false pays gold, true pays crystals. For buy_single it is the
    // other way round, with true for gold.
    EXPECT_FALSE(shop_purchase::buy_pack(false, box).paid);
    EXPECT_FALSE(shop_purchase::buy_pack(true, box).paid);
    EXPECT_EQ(saved("money"), 99);
    EXPECT_EQ(saved("apple"), 9);
    EXPECT_EQ(counts()[static_cast<std::size_t>(first_pool_card())], 0);

    record["money"] = 100;
    S_d::write_record(record);
    std::vector<int> with_gold(8, first_pool_card());
    with_gold.push_back(shop_rules::kGoldSmall);
    const auto r = shop_purchase::buy_pack(false, with_gold);
    ASSERT_TRUE(r.paid);
    // Despite its name, money_paid is the balance left once the price is taken, here 100 - 100 =
    // 0. The gold card's 300 is added afterwards, which is why the saved balance is 300.
    EXPECT_EQ(r.money_paid, 0);
    EXPECT_EQ(saved("money"), 300);
    // Eight copies of one card: five of them become one crystal, three stay.
    EXPECT_EQ(counts()[static_cast<std::size_t>(first_pool_card())], 3);
    // The 9 crystals from before plus the one for the five converted copies.
    EXPECT_EQ(saved("apple"), 10);
    EXPECT_EQ(counts()[shop_rules::kGoldSmall], 0);
}

TEST_F(Purchase, ASingleCardNeedsItsPriceAndStopsAtTwoCopies) {
    const int id = first_pool_card();
    record["money"] = 59;
    record["apple"] = 1;
    S_d::write_record(record);
    // Takes 30 of the 59 gold. The 29 left and the single crystal are then both short, so the next
    // two calls must change nothing.
    EXPECT_TRUE(shop_purchase::buy_single(id, true));
    EXPECT_EQ(saved("money"), 29);
    EXPECT_FALSE(shop_purchase::buy_single(id, true)) << "29 gold do not pay 30";
    EXPECT_FALSE(shop_purchase::buy_single(id, false)) << "1 crystal does not pay 2";
    EXPECT_EQ(counts()[static_cast<std::size_t>(id)], 1);
    S_d::save_data({{"apple", 10}});
    EXPECT_TRUE(shop_purchase::buy_single(id, false));
    // Eight crystals would cover the price of 2, so this refusal can only come from the two copies
    // already owned.
    EXPECT_FALSE(shop_purchase::buy_single(id, false)) << "a third copy is not sold";
    EXPECT_EQ(counts()[static_cast<std::size_t>(id)], 2);
    EXPECT_EQ(saved("apple"), 8);
    EXPECT_FALSE(shop_purchase::buy_single(shop_rules::kServerCard, false)) << "card 297 is sold by the server";
    EXPECT_FALSE(shop_purchase::buy_single(-1, false));
    EXPECT_FALSE(shop_purchase::buy_single(100000, false));
}

// ---- a purchase killed at any moment ------------------------------------------------------------

struct Saved_state {
    // Balances and cards are compared together. A record with the payment but without its cards,
    // or the reverse, then equals no state of the replay.
    int money, apple;
    std::vector<int> cards;
    bool operator==(const Saved_state&) const = default;
};

Saved_state read_state() {
    return {S_d::load_data("money").get<int>(), S_d::load_data("apple").get<int>(),
            shop_rules::counts_from(S_d::load_data("card"), S_d::card_data().size())};
}

// Step i of a fixed run of purchases: packs for gold and crystals, single cards between them.
void purchase_step(int i, const shop_rules::Random& random) {
    // Steps repeat in threes: a gold pack, a crystal pack, a single card. Singles alternate their
    // currency, gold at i = 2 and crystals at i = 5, and take the lowest pool card owned fewer
    // than twice. Choices depend only on the saved record and the random source, so the same start
    // and seed repeat the same run.
    if (i % 3 == 2) {
        const std::vector<int> owned = shop_rules::counts_from(S_d::load_data("card"), S_d::card_data().size());
        const Value& t = S_d::card_data();
        for (std::size_t id = 0; id < t.size(); ++id)
            if (shop_rules::in_pack_pool(t[id]) && owned[id] < 2) {
                shop_purchase::buy_single(static_cast<int>(id), i % 2 == 0);
                return;
            }
        return;
    }
    const auto pack = shop_rules::draw_pack(S_d::card_data(), read_state().cards, false, random);
    shop_purchase::buy_pack(i % 3 == 1, pack.box);
}

shop_rules::Random seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
}

TEST_F(Purchase, AKilledRunOfPurchasesLeavesTheRecordOfAWholeNumberOfThem) {
    constexpr int steps = 240;
    // Large enough that gold does not run out: 80 packs at 100 and 40 single cards at 30 cost
    // 9200.
    record["money"] = 100000;
    record["apple"] = 10000;
    // Every state a whole number of purchases gives, from a replay of the same run.
    use_store(folder / "replay");
    S_d::write_record(record);
    // Holds the state before the first purchase too, so 240 steps give 241 entries and a child
    // killed before buying anything still matches one.
    std::vector<Saved_state> states{read_state()};
    const auto replay_random = seeded(77);
    for (int i = 0; i < steps; ++i) {
        purchase_step(i, replay_random);
        states.push_back(read_state());
    }
    ASSERT_NE(states.front(), states.back());

    std::mt19937 when(5);
    int cut_short = 0;
    for (int run = 0; run < 6; ++run) {
        const auto device = folder / ("killed-" + std::to_string(run));
        use_store(device);
        S_d::write_record(record);
        // The parent lets go of its store before forking, and parent and child each open their own
        // afterwards. Otherwise the child would inherit a copy of an open store.
        S_d::local_store(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            use_store(device);
            // Must be the seed of the replay, or the child's states would not be found in the
            // list. The child then leaves through _exit, which skips destructors and exit
            // handlers, so it neither reports test results nor deletes the folder.
            const auto random = seeded(77);
            for (int i = 0; i < steps; ++i) purchase_step(i, random);
            ::_exit(0);
        }
        // Waits 5 to 124 milliseconds, so the kills land at different points of the run.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + static_cast<int>(when() % 120)));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it has ended before the parent opens the same folder. A
        // child that finished early is still there to be waited for, so the kill cannot hit
        // another process.
        int status = 0;
        ::waitpid(child, &status, 0);
        use_store(device);
        const Saved_state left = read_state();
        const auto at = std::find(states.begin(), states.end(), left);
        EXPECT_NE(at, states.end()) << "run " << run << ": money " << left.money << ", crystals " << left.apple
                                    << " match no whole number of purchases";
        // Counts runs whose state is known but is not the final one. If every child finished its
        // 240 steps first, the matches would prove nothing about interruption, hence the check
        // after the loop.
        cut_short += at != states.end() && at + 1 != states.end();
    }
    EXPECT_GT(cut_short, 0) << "no run was killed in the middle";
}

// ---- card 297 through the web server --------------------------------------------------------------

class Server_card : public Purchase {
protected:
    // The base set-up runs first because it creates the store and the record. The login uses that
    // record's id, QWERTY, which the server must know before it can confirm a purchase.
    void SetUp() override {
        Purchase::SetUp();
        ASSERT_TRUE(server.running()) << server.log_text();
        S_d::domain(server.base_url());
        shop_purchase::server_timeout = std::chrono::milliseconds(15000);
        // The account exists on the server once it has logged in.
        const std::string key = S_d::crypt_data()[7][1].get<std::string>();
        const std::string marker = S_d::crypt_data()[13][1].get<std::string>();
        bool done = false;
        // Both callbacks set the flag, so it shows only that the request ended, not that the login
        // was accepted.
        WebServer::post("login.php", {{"all", Base645::encrypts("QWERTY 0 100 100 pass1234 7654321", key, marker)}},
                        [&](const platform::UrlVariables&) { done = true; }, [&](const std::string&) { done = true; });
        pump();
        ASSERT_TRUE(done);
        const Value& row = S_d::card_data()[shop_rules::kServerCard];
        gold = shop_rules::gold_price(row);
        crystals = shop_rules::crystal_price(row);
    }
    void TearDown() override {
        // The timeout is shared by all tests and one of them shortens it, so it is put back here
        // even when a test fails early.
        shop_purchase::server_timeout = std::chrono::milliseconds(15000);
        Purchase::TearDown();
    }
    static void pump() {
        // Ten seconds bound the wait, so a request that hangs ends in a failed expectation instead
        // of blocking the whole run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (WebServer::http().pending() > 0 && std::chrono::steady_clock::now() < end) {
            WebServer::poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Starts a purchase and waits for its end; the outcome, or nullopt when it never started.
    std::optional<Server_outcome> buy(const std::string& button) {
        std::optional<Server_outcome> outcome;
        // The callback writes to a local variable by reference, so the request has to finish
        // inside pump() before this function returns.
        if (!shop_purchase::request_server_card(button, [&](Server_outcome o) { outcome = o; })) return std::nullopt;
        pump();
        EXPECT_TRUE(outcome.has_value());
        return outcome;
    }

    Local_web_server server;
    int gold = 0, crystals = 0;
};

TEST_F(Server_card, AConfirmedPurchaseTakesThePriceInItsCurrencyAndAddsNoCopy) {
    // Covers the gold price even if the table sets it above 1000, and leaves the crystal purchase
    // a known remainder of 3.
    record["money"] = std::max(gold, 1000);
    record["apple"] = crystals + 3;
    S_d::write_record(record);
    EXPECT_EQ(buy("confirm_crystal"), Server_outcome::bought);
    EXPECT_EQ(saved("apple"), 3);
    EXPECT_EQ(saved("money"), std::max(gold, 1000));
    EXPECT_EQ(counts()[shop_rules::kServerCard], 0) << "the card comes with the next login's presents";
    EXPECT_EQ(buy("confirm_gold"), Server_outcome::bought);
    EXPECT_EQ(saved("money"), std::max(gold, 1000) - gold);
    EXPECT_EQ(shop_purchase::held_money() + shop_purchase::held_apple(), 0);
}

TEST_F(Server_card, ARefusedPurchaseTakesNothing) {
    record["id"] = "ZZZZZZ";  // no such account on the server
    // Exactly the price, so the request does start and the refusal comes from the server rather
    // than from the balance check.
    record["apple"] = crystals;
    S_d::write_record(record);
    EXPECT_EQ(buy("confirm_crystal"), Server_outcome::refused);
    EXPECT_EQ(saved("apple"), crystals);
    EXPECT_EQ(shop_purchase::held_apple(), 0);
}

TEST_F(Server_card, ATimedOutPurchaseTakesNothing) {
    // A listener that accepts connections into its backlog and never answers.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    // The port stays zero, so the system picks a free one and getsockname reads it back for the
    // address below. Connections complete in the backlog without accept, so the request gets
    // through and only the answer is missing.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    socklen_t len = sizeof a;
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&a), &len);
    S_d::domain("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/kolvex/");
    // Has to be shortened before the purchase starts, and stays far below the ten seconds pump()
    // waits.
    shop_purchase::server_timeout = std::chrono::milliseconds(300);
    record["apple"] = crystals;
    S_d::write_record(record);
    EXPECT_EQ(buy("confirm_crystal"), Server_outcome::failed);
    EXPECT_EQ(saved("apple"), crystals);
    EXPECT_EQ(shop_purchase::held_apple(), 0);
    ::close(silent);
}

TEST_F(Server_card, PendingPurchasesHoldTheirPriceSoTheBalanceIsNeverOverdrawn) {
    // One crystal short of two purchases. With a price of 5 the balance is 9: the first request
    // holds 5 and leaves 4 to spend, so the second may not start although the saved balance has
    // not been charged yet.
    record["apple"] = crystals * 2 - 1;
    S_d::write_record(record);
    int bought = 0;
    auto count = [&](Server_outcome o) { bought += o == Server_outcome::bought; };
    EXPECT_TRUE(shop_purchase::request_server_card("confirm_crystal", count));
    EXPECT_EQ(shop_purchase::spendable_apple(), crystals - 1);
    EXPECT_FALSE(shop_purchase::request_server_card("confirm_crystal", count)) << "the first still holds its price";
    pump();
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(saved("apple"), crystals - 1);
    // A button name that is neither of the two confirm buttons starts no request and returns
    // false.
    EXPECT_FALSE(shop_purchase::request_server_card("confirm_wood", count));
}

}  // namespace
}  // namespace kolvex::test
