// The executors: what a summon, a Jewel power and an awakening pay and what reaches the board.
#include <gtest/gtest.h>

#include <ostream>

#include "battle/Monster_sprite.h"
#include "battle/Player_sprite.h"
#include "battle/Ability.h"
#include "controller_fixture.h"
#include "scenes/Battle.h"
#include "utls/Card.h"

namespace kolvex {
namespace {

// Places a battle directly into a mid-turn state instead of playing up to it. Each test sets the
// mana, soul and skills it needs, logs an entry through run(), which lets the clock carry it out,
// and then compares the battle's values.
class Executors : public test::Controller_fixture {
protected:
    void SetUp() override {
        Controller_fixture::SetUp();
        B_d::moto_deck(B_d::Lists{std::vector<int>{4}, std::vector<int>{4}});
        battle = std::make_unique<Battle>(false);
        B_d::now_turn(0);
        B_d::surrender_enable(true);
        B_d::mana_now({2, 0});
        B_d::mana_max({2, 0});
        B_d::static_mana({2, 0});
        B_d::soul_now({3, 0});
        B_d::gem_cost({2, 2});
        // The two empty lists fill the slots of both sides' mulligans. With now_phase at 2 no
        // entry is waiting, and the next one written lands at index 2.
        B_d::phase(Value::parse("[[], []]"));
        B_d::now_phase(2);
        opened = 0;
        // Counts each request for local input and answers with an empty Value, so the next entry
        // comes from the test and not from the policy.
        battle->local_policy = [this](int) -> Value {
            ++opened;
            return Value();
        };
    }
    void TearDown() override {
        battle.reset();
        Controller_fixture::TearDown();
    }
    void run(const Value& entry) {
        // Read before write(), so that an opening is noticed however soon it comes. The ASSERT
        // below leaves only this helper; after a failure the calling test still goes on.
        const int before = opened;
        battle->write(entry);
        ASSERT_TRUE(run_until([&] { return opened > before; })) << "input opens again after " << entry.dump();
    }
    // A slime (cost 1) in side P's hand; its card id.
    int put_in_hand(int P) {
        auto card = std::make_shared<Card>(0, 1, false, P);
        // The id comes from the hand's size before the push: 40 for the first card, 41 for the
        // second. Add cards before any leaves the hand, or an id can repeat; both sides count from
        // 40.
        card->total_card_number = 40 + static_cast<int>(B_d::hand_A[static_cast<std::size_t>(P)].size());
        B_d::hand_A[static_cast<std::size_t>(P)].push_back(card);
        return card->total_card_number;
    }
    std::unique_ptr<Battle> battle;
    int opened = 0;
};

TEST_F(Executors, SummonPaysRefillingFirstAndKeepsTheHandBuff) {
    auto card = std::make_shared<Card>(1, 1, false, 0);  // knight, cost 3, 3/4
    card->total_card_number = 11;
    card->buff_A = Value::parse("[[false, 1, 1]]");  // +1/+1 from a hand effect
    card->change_status();
    B_d::hand_A[0].push_back(card);
    run(Value::array({1, 0, 11, 0, 2}));
    EXPECT_EQ(B_d::mana_now()[0], 0);
    // Mana 2 is one short of the cost 3. Static mana covers the missing one, so mana ends at 0 and
    // static mana keeps 1.
    EXPECT_EQ(B_d::static_mana()[0], 2 + 2 - 3);
    EXPECT_EQ(B_d::now_card_cost(), 3);
    EXPECT_TRUE(B_d::hand_A[0].empty());
    const Monster_sprite* m = B_d::monster(0, 2);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->card_number, 1);
    EXPECT_EQ(m->attack, 3 + 1);
    EXPECT_EQ(m->health, 4 + 1);
}

TEST_F(Executors, JewelUseSpendsTheJewelAndOneDiscountSkill) {
    // Two equal numbers count as two discounts, so a use must take one element out of the list and
    // not every 53 in it.
    B_d::avatar(0)->default_skill = {53, 53};
    B_d::mana_now({4, 0});
    run(Value::array({5, 0, 0, -1, -1}));
    EXPECT_EQ(B_d::gem_used_time()[0], 1);
    EXPECT_FALSE(B_d::gem_available()[0]) << "one use a turn without units that add more";
    EXPECT_EQ(B_d::avatar(0)->default_skill, (std::vector<int>{53})) << "a second 53 stays until the next use";
}

TEST_F(Executors, AwakeningPaysTheOldCostAndTwoSoulWithoutAJewelUse) {
    B_d::mana_now({4, 0});
    B_d::static_mana({0, 0});
    // Read before the entry runs, because awakening raises the Jewel's level and the payment is
    // due at the cost from before. With static mana at 0 the whole payment shows in mana_now: 4 -
    // 2 = 2.
    const int cost = B_d::gem_cost()[0];
    run(Value::array({10, 0, 3, 0, 4}));
    EXPECT_EQ(B_d::gem_level()[0], 1);
    EXPECT_EQ(B_d::soul_now()[0], 3 - 2);
    EXPECT_EQ(B_d::mana_now()[0], 4 - cost);
    EXPECT_EQ(B_d::gem_used_time()[0], 0);
}

// Jewel powers a turn: one, two while an own unit or the avatar has 253, three with 451. Each
// use spends one; the last allowed use darkens the Jewel and a further entry is refused.
struct Jewel_uses {
    // Also becomes the suffix of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<int> avatar_skills;
    std::vector<int> unit_skills;
    int allowed;
};
void PrintTo(const Jewel_uses& c, std::ostream* os) { *os << c.name; }

class Jewel_uses_a_turn : public Executors, public ::testing::WithParamInterface<Jewel_uses> {};

TEST_P(Jewel_uses_a_turn, EveryAllowedUseRunsAndTheNextIsRefused) {
    const Jewel_uses& c = GetParam();
    B_d::avatar(0)->default_skill = c.avatar_skills;
    B_d::avatar(0)->skill = c.avatar_skills;
    if (!c.unit_skills.empty()) {
        run(Value::array({1, 0, put_in_hand(0), 0, 1}));
        ASSERT_NE(B_d::monster(0, 1), nullptr);
        // The unit gets its skills after the summon has run, so the limit can count them no
        // earlier than the first Jewel use. That is why gem_use_max is compared after run().
        B_d::monster(0, 1)->default_skill = c.unit_skills;
    }
    // Set after the summon, which spends mana too. With mana at 0 each use is paid out of static
    // mana, and 6 covers the largest case of three uses at a cost of 2.
    B_d::mana_now({0, 0});
    B_d::static_mana({2 * 3, 0});
    for (int use = 1; use <= c.allowed; ++use) {
        const Value entry = Value::array({5, 0, 0, -1, -1});
        ASSERT_TRUE(Battle::check_entry(entry)) << "use " << use;
        run(entry);
        EXPECT_EQ(B_d::gem_used_time()[0], use);
        EXPECT_EQ(B_d::gem_use_max()[0], c.allowed);
        EXPECT_EQ(B_d::gem_available()[0], use < c.allowed) << "use " << use;
    }
    std::string why;
    // After three uses the mana is gone as well, yet the reason given must be the spent Jewel and
    // not a lack of mana.
    EXPECT_FALSE(Battle::check_entry(Value::array({5, 0, 0, -1, -1}), &why));
    EXPECT_EQ(why, "the Jewel is spent");
}

// The last row shows that the limits do not add up: 253 allows two uses, 451 allows three, and
// both together still allow three.
INSTANTIATE_TEST_SUITE_P(Skills, Jewel_uses_a_turn,
                         ::testing::Values(Jewel_uses{"plain", {}, {}, 1}, Jewel_uses{"avatar_253", {253}, {}, 2},
                                           Jewel_uses{"unit_253", {}, {253}, 2},
                                           Jewel_uses{"unit_451_and_avatar_253", {253}, {451}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Executors, LosingTheSecondUseDarkensAJewelAlreadyUsedTwice) {
    B_d::avatar(0)->default_skill = {253, 451};
    B_d::avatar(0)->skill = {253, 451};
    B_d::mana_now({0, 0});
    B_d::static_mana({6, 0});
    run(Value::array({5, 0, 0, -1, -1}));
    run(Value::array({5, 0, 0, -1, -1}));
    EXPECT_TRUE(B_d::gem_available()[0]);
    // 451 leaves; the next settle allows two uses, both spent.
    B_d::avatar(0)->default_skill = {253};
    // The limit has to drop from three to two without a further use. The Jewel was still lit after
    // two uses, so it can go dark only through this settle comparing two spent uses with the new
    // limit.
    battle->ability->status_check();
    ASSERT_TRUE(run_until([] { return B_d::gem_use_max()[0] == 2; }));
    EXPECT_FALSE(B_d::gem_available()[0]);
}

}  // namespace
}  // namespace kolvex
