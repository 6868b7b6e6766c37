// The indexed picture registry answers every lookup as walking the list for the first entry of
// that name does, through each change the list allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "utls/Named_list.h"
#include "utls/New_Sprite.h"

using kolvex::Named_list;
using kolvex::platform::Image;

namespace {

std::shared_ptr<Image> image(const std::string& name) {
    auto i = std::make_shared<Image>();
    i->name = name;
    return i;
}

std::shared_ptr<Image> walk(const std::vector<std::shared_ptr<Image>>& list, const std::string& name) {
    for (const auto& item : list)
        if (item && item->name == name) return item;
    return nullptr;
}

const std::vector<std::string> names{"crown_1", "crown_2", "crown_3", "", "voice_0", "voice_1", "arrow"};

void expect_as_walk(const Named_list<Image>& list, const std::vector<std::shared_ptr<Image>>& mirror) {
    for (const std::string& n : names) EXPECT_EQ(list.find(n), walk(mirror, n)) << "name \"" << n << "\"";
    EXPECT_EQ(list.size(), mirror.size());
}

TEST(NamedList, ClearedAndRefilledWithTheSameCountAnswersForTheNewEntries) {
    // A ranking page: as many crowns and words as before (more than a walk is kept for), other
    // names, after a clear.
    Named_list<Image> list;
    std::vector<std::shared_ptr<Image>> mirror;
    for (int i = 0; i < 12; ++i) {
        mirror.push_back(image(names[static_cast<std::size_t>(i) % 3]));
        list.push_back(mirror.back());
    }
    expect_as_walk(list, mirror);
    list.clear();
    mirror.clear();
    for (int i = 0; i < 12; ++i) {
        mirror.push_back(image(i < 2 ? "crown_3" : "arrow"));
        list.push_back(mirror.back());
    }
    expect_as_walk(list, mirror);
    EXPECT_EQ(list.find("crown_3"), mirror[0]);  // the first of two
    EXPECT_EQ(list.find("crown_1"), nullptr);
}

TEST(NamedList, NullEntriesAndEmptyNamesAndAssignment) {
    Named_list<Image> list;
    list.push_back(nullptr);
    auto blank = image("");
    list.push_back(blank);
    EXPECT_EQ(list.find(""), blank);
    EXPECT_EQ(list.size(), 2u);
    auto a = image("arrow"), b = image("arrow");
    list = {b, a};
    EXPECT_EQ(list.find("arrow"), b);
    EXPECT_EQ(list.find(""), nullptr);
}

TEST(NamedList, AHitRenamedAfterRegistrationIsAnsweredByTheWalk) {
    Named_list<Image> list;
    for (int i = 0; i < 10; ++i) list.push_back(image("arrow"));
    auto first = image("voice_0"), second = image("voice_0");
    list.push_back(first);
    list.push_back(second);
    EXPECT_EQ(list.find("voice_0"), first);  // indexed now
    first->name = "voice_9";
    EXPECT_EQ(list.find("voice_0"), second);
}

TEST(NamedList, RandomPushesAndClearsAgreeWithTheWalk) {
    std::mt19937 random(7);
    Named_list<Image> list;
    std::vector<std::shared_ptr<Image>> mirror;
    for (int step = 0; step < 2000; ++step) {
        const unsigned r = random() % 100;
        if (r < 3) {
            list.clear();
            mirror.clear();
        } else if (r < 6) {
            list.push_back(nullptr);
            mirror.push_back(nullptr);
        } else {
            mirror.push_back(image(names[random() % names.size()]));
            list.push_back(mirror.back());
        }
        expect_as_walk(list, mirror);
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(NamedList, TheSpritesPictureLookupUsesIt) {
    kolvex::New_Sprite s;
    auto a = image("arrow");
    s.image_A.push_back(a);
    s.image_A.push_back(image("arrow"));
    EXPECT_EQ(s.s_image("arrow"), a);
    s.image_A.clear();
    EXPECT_EQ(s.s_image("arrow"), nullptr);
}

// A kept answer is trusted while the stamp stays: every change, copy and move must give a stamp no
// other contents ever had.
TEST(NamedList, EveryContentsHasAStampOfItsOwn) {
    Named_list<Image> list;
    Named_list<Image> other;
    EXPECT_EQ(list.stamp(), 0u);  // never filled: nothing to find
    std::vector<std::uint64_t> seen{list.stamp()};
    const auto fresh = [&seen](std::uint64_t stamp) {
        const bool unseen = std::find(seen.begin(), seen.end(), stamp) == seen.end();
        seen.push_back(stamp);
        return unseen;
    };
    list.push_back(image("arrow"));
    EXPECT_TRUE(fresh(list.stamp()));
    other.push_back(image("arrow"));
    EXPECT_TRUE(fresh(other.stamp()));
    list.push_back(nullptr);
    EXPECT_TRUE(fresh(list.stamp()));
    Named_list<Image> copy(list);
    EXPECT_TRUE(fresh(copy.stamp()));
    EXPECT_EQ(copy.size(), 2u);
    Named_list<Image> moved(std::move(copy));
    EXPECT_TRUE(fresh(moved.stamp()));
    EXPECT_TRUE(fresh(copy.stamp()));  // the moved-from list is empty under a new stamp
    EXPECT_TRUE(copy.empty());
    other = list;
    EXPECT_TRUE(fresh(other.stamp()));
    other = std::move(moved);
    EXPECT_TRUE(fresh(other.stamp()));
    EXPECT_TRUE(fresh(moved.stamp()));
    list.clear();
    EXPECT_TRUE(fresh(list.stamp()));
    list = {image("voice_0")};
    EXPECT_TRUE(fresh(list.stamp()));
    EXPECT_EQ(list.find("voice_0")->name, "voice_0");
}

}  // namespace
