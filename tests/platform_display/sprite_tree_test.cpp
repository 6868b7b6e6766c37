// The container's child list: the order adds, inserts and moves give, and emptying a container on
// and off the stage (parents released, children disposed when asked, stage listeners told);
// an object's liveness token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace kolvex::platform {
namespace {

std::shared_ptr<Sprite> named(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}

std::string order(const Sprite& parent) {
    std::string out;
    for (const auto& c : parent.children()) out += c->name;
    return out;
}

TEST(SpriteTree, AddsInsertsAndMovesKeepTheOrder) {
    Sprite parent;
    auto a = named("a"), b = named("b"), c = named("c"), d = named("d"), e = named("e"), f = named("f");
    EXPECT_EQ(parent.add_child(a), a);
    parent.add_child(b);
    EXPECT_EQ(parent.add_child_at(c, 0), c);  // in front
    parent.add_child_at(d, 1);                // between
    parent.add_child_at(e, 99);               // past the end: on top
    parent.add_child_at(f, -3);               // before the start: at the back
    EXPECT_EQ(order(parent), "fcdabe");
    parent.add_child(c);  // already a child: moves on top
    EXPECT_EQ(order(parent), "fdabec");
    parent.add_child_at(a, 0);
    EXPECT_EQ(order(parent), "afdbec");
    EXPECT_EQ(parent.add_child(nullptr), nullptr);

    Sprite other;
    other.add_child(d);  // taken from its parent
    EXPECT_EQ(order(parent), "afbec");
    EXPECT_EQ(d->parent(), &other);
    auto inner = named("inner");
    a->add_child(inner);
    inner->add_child(a);  // a container never goes inside its own subtree
    EXPECT_EQ(a->parent(), &parent);
}

TEST(SpriteTree, EmptyingOffTheStageReleasesAndDisposesEveryChild) {
    auto parent = named("p");
    std::vector<std::shared_ptr<Sprite>> kids;
    for (int i = 0; i < 40; ++i) kids.push_back(std::static_pointer_cast<Sprite>(parent->add_child(named(std::to_string(i)))));
    kids[3]->add_child(named("grandchild"));
    parent->remove_children(true);
    EXPECT_EQ(parent->num_children(), 0);
    for (const auto& k : kids) {
        EXPECT_EQ(k->parent(), nullptr);
        EXPECT_TRUE(k->disposed());
    }
    EXPECT_EQ(kids[3]->num_children(), 0);  // disposed with its own children

    auto kept = named("k");
    parent->add_child(kept);
    parent->remove_children();
    EXPECT_FALSE(kept->disposed());
    EXPECT_EQ(kept->parent(), nullptr);
}

TEST(SpriteTree, EmptyingOnTheStageTellsEveryChildEvenWhenAListenerMovesOne) {
    auto stage = std::make_shared<Stage>();
    auto parent = named("p");
    stage->add_child(parent);
    auto a = named("a"), b = named("b"), c = named("c");
    for (const auto& k : {a, b, c}) parent->add_child(k);
    std::string removed;
    auto shelter = named("shelter");
    for (const auto& k : {a, b, c}) k->add_removed_from_stage([&removed, k] { removed += k->name; });
    // c's listener takes a out of the list itself while the parent empties.
    c->add_removed_from_stage([&] { shelter->add_child(a); });
    parent->remove_children();
    EXPECT_EQ(parent->num_children(), 0);
    EXPECT_EQ(removed, "cab");  // from the top; a was told once, when it left
    EXPECT_EQ(a->parent(), shelter.get());
    EXPECT_EQ(b->parent(), nullptr);
}

TEST(SpriteTree, LivenessTokenIsOnePerObjectAndExpiresWithIt) {
    std::weak_ptr<void> first, second;
    {
        auto s = named("s");
        first = s->lifetime();
        second = s->lifetime();
        EXPECT_FALSE(first.expired());
        EXPECT_EQ(first.lock(), second.lock());
    }
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
}

}  // namespace
}  // namespace kolvex::platform
