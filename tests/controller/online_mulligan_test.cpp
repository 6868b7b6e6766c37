// The online mulligan exchange: the own list goes to the peer and the battle waits for the peer's;
// the peer's exchange is applied to its hand here only as far as it is allowed and names cards it
// holds.
#include "controller_fixture.h"

#include <string>
#include <vector>

#include "scenes/Battle.h"
#include "utls/Card.h"

namespace kolvex::test {
namespace {

class OnlineMulligan : public Controller_fixture {
protected:
    void SetUp() override {
        Controller_fixture::SetUp();
        twelve_card_decks();
        S_d::ai(false);
    }
    std::vector<std::string> sent;
};

TEST_F(OnlineMulligan, OwnListGoesOutAndTheBattleWaitsForThePeers) {
    Battle b(false);
    b.send_online = [&](const std::string& m) { sent.push_back(m); };
    b.local_policy = [](int kind) { return kind == 3 ? Value::array() : Value(); };
    b.load_ready_2();
    ASSERT_TRUE(run_until([&] { return !sent.empty(); }));
    EXPECT_EQ(sent[0], "marigan_*_[]");
    run_until([] { return false; }, 200);
    EXPECT_FALSE(B_d::surrender_enable());  // no turn without the peer's list
    EXPECT_EQ(B_d::now_phase(), 0);
}

TEST_F(OnlineMulligan, PeerExchangeIsBoundedAndNamesHeldCards) {
    Battle b(false);
    b.send_online = [&](const std::string& m) { sent.push_back(m); };
    b.local_policy = [](int kind) { return kind == 3 ? Value::array() : Value(); };
    b.load_ready_2();
    ASSERT_TRUE(run_until([&] { return !sent.empty(); }));
    const std::size_t peer_hand = B_d::hand_A[1].size();
    ASSERT_GT(peer_hand, 0u);
    // Card 2 is in no deck; then every held card, more than the exchanges allowed.
    Value list = Value::array({2});
    for (const auto& c : B_d::hand_A[1]) list.push_back(c->card_number);
    for (const auto& c : B_d::hand_A[1]) list.push_back(c->card_number);
    B_d::phase()[1] = list;
    b.peer_marigan();
    EXPECT_EQ(b.refused_entries, 1);
    EXPECT_EQ(B_d::hand_A[1].size(), peer_hand);
    EXPECT_EQ(B_d::now_phase(), 2);
    EXPECT_TRUE(quiet.contains("longer than the exchanges allowed"));
    EXPECT_TRUE(run_until([] { return B_d::surrender_enable(); }));
}

}  // namespace
}  // namespace kolvex::test
