// Recycled display objects: a dropped object's block is taken again by the next one of its type
// on the thread, which starts as a fresh object; blocks freed on another thread, and past the
// kept count, go back safely.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Recycling_allocator.h"
#include "platform/display/Sprite.h"

namespace kolvex::platform {
namespace {

TEST(RecyclingAllocator, ADroppedObjectsBlockServesTheNextAsAFreshObject) {
    auto first = make_recycled<Image>();
    first->name = "used";
    first->alpha = 0.25;
    first->effect = true;
    [[maybe_unused]] const void* block = first.get();  // compared only where blocks are recycled
    std::weak_ptr<void> first_life = first->lifetime();
    first.reset();
    EXPECT_TRUE(first_life.expired());

    auto second = make_recycled<Image>();
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(static_cast<const void*>(second.get()), block);
#endif
    EXPECT_TRUE(second->name.empty());
    EXPECT_EQ(second->alpha, 1);
    EXPECT_FALSE(second->effect);
    EXPECT_EQ(second->texture(), nullptr);
    EXPECT_FALSE(second->lifetime().expired());
}

TEST(RecyclingAllocator, BlocksFreedElsewhereOrBeyondTheKeptCountGoBack) {
    std::vector<std::shared_ptr<Sprite>> many;
    for (std::size_t i = 0; i < Recycling_allocator<Sprite>::spares_kept + 10; ++i) many.push_back(make_recycled<Sprite>());
    many.front()->add_child(make_recycled<Image>());
    std::shared_ptr<Sprite> travelling = many.back();
    many.pop_back();
    std::thread([moved = std::move(travelling)]() mutable {
        moved.reset();  // freed on this thread: kept on its list
        auto made_here = make_recycled<Sprite>();
        EXPECT_EQ(made_here->num_children(), 0);
    }).join();
    many.clear();  // more than the kept count: the rest go back to the general allocator
    auto again = make_recycled<Sprite>();
    EXPECT_EQ(again->num_children(), 0);
    EXPECT_EQ(again->parent(), nullptr);
}

}  // namespace
}  // namespace kolvex::platform
