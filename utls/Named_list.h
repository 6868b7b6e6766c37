#pragma once
// Named_list: a registry of named children (shared pointers to objects with a public `name`) in
// registration order, with a lookup by name that answers exactly as walking the list and taking
// the first entry of that name would. A short list is walked; a long one (the board's pictures)
// is indexed at its first lookup and the index follows every change the list allows (push_back,
// clear, assignment). An entry's name is read when it enters the index, so a child keeps the name
// it was registered under (a renamed child is found by its new name only after it is registered
// again); a hit whose entry has been renamed since is noticed and answered by the walk.
// stamp() names the list's contents: it changes at every change the list allows, and no two lists
// (nor one list at two different contents) share one, except that every never-filled list has 0.
// A caller that keeps answers may keep them while the stamp it found them under stays.
// Main thread only, like the display objects it holds.
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kolvex {

template <class T>
class Named_list {
public:
    using Ptr = std::shared_ptr<T>;
    using const_iterator = typename std::vector<Ptr>::const_iterator;

    Named_list() = default;
    Named_list(std::initializer_list<Ptr> items) { assign(items); }
    Named_list& operator=(std::initializer_list<Ptr> items) {
        assign(items);
        return *this;
    }
    // A copy holds the same entries under a stamp of its own; a moved-from list is empty.
    Named_list(const Named_list& other) : items_(other.items_), stamp_(next_stamp()) {}
    Named_list(Named_list&& other) noexcept : items_(std::move(other.items_)), stamp_(next_stamp()) { other.clear(); }
    Named_list& operator=(const Named_list& other) {
        if (this != &other) {
            clear();
            items_ = other.items_;
        }
        return *this;
    }
    Named_list& operator=(Named_list&& other) noexcept {
        if (this != &other) {
            clear();
            items_ = std::move(other.items_);
            other.clear();
        }
        return *this;
    }

    void push_back(Ptr item) {
        items_.push_back(std::move(item));
        stamp_ = next_stamp();
    }
    void clear() {
        items_.clear();
        first_.clear();
        indexed_ = 0;
        stamp_ = next_stamp();
    }
    std::uint64_t stamp() const { return stamp_; }
    // Room for `n` entries (no change of contents: the stamp stays).
    void reserve(std::size_t n) { items_.reserve(n); }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const Ptr& operator[](std::size_t i) const { return items_[i]; }
    const Ptr& front() const { return items_.front(); }
    const Ptr& back() const { return items_.back(); }

    // The first entry named `name`, or null.
    Ptr find(std::string_view name) const {
        if (items_.size() <= walk_limit) return walk(name);
        for (; indexed_ < items_.size(); ++indexed_)
            if (const Ptr& item = items_[indexed_]) first_.try_emplace(item->name, indexed_);
        const auto it = first_.find(name);
        if (it == first_.end()) {
            assert(walk(name) == nullptr);
            return nullptr;
        }
        const Ptr& hit = items_[it->second];
        if (hit->name != name) return walk(name);  // renamed after registration
        assert(walk(name) == hit);
        return hit;
    }

private:
    struct Name_hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void assign(std::initializer_list<Ptr> items) {
        clear();
        for (const Ptr& item : items) push_back(item);
    }
    // Counted per thread (a simulator runs one battle per core: no shared counter to contend
    // for), with the thread's serial in the high bits so two threads never give the same stamp.
    static std::uint64_t next_stamp() {
        thread_local std::uint64_t last = (threads_.fetch_add(1, std::memory_order_relaxed) + 1) << 40;
        return ++last;
    }
    Ptr walk(std::string_view name) const {
        for (const Ptr& item : items_)
            if (item && item->name == name) return item;
        return nullptr;
    }

    // Up to this many entries a walk is cheaper than keeping an index (a card's few pictures).
    static constexpr std::size_t walk_limit = 8;

    std::vector<Ptr> items_;
    // Name -> first index, over the entries [0, indexed_).
    mutable std::unordered_map<std::string, std::size_t, Name_hash, std::equal_to<>> first_;
    mutable std::size_t indexed_ = 0;
    std::uint64_t stamp_ = 0;
    // Threads that have stamped a list of this kind.
    inline static std::atomic<std::uint64_t> threads_{0};
};

}  // namespace kolvex
