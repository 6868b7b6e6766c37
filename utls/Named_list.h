#pragma once
// Named_list: a registry of named children (shared pointers to objects with a public `name`) in
// registration order, with a lookup by name that answers exactly as walking the list and taking
// the first entry of that name would. The index is kept in step by every change the list allows
// (push_back, clear, assignment); an entry's name is read when it is pushed, so a child keeps the
// name it was registered under (a renamed child is found by its new name only after it is
// registered again). A hit whose entry has been renamed since is noticed and answered by the walk.
// Main thread only, like the display objects it holds.
#include <cassert>
#include <cstddef>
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

    void push_back(Ptr item) {
        if (item) first_.try_emplace(item->name, items_.size());
        items_.push_back(std::move(item));
    }
    void clear() {
        items_.clear();
        first_.clear();
    }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const Ptr& operator[](std::size_t i) const { return items_[i]; }
    const Ptr& front() const { return items_.front(); }
    const Ptr& back() const { return items_.back(); }

    // The first entry named `name`, or null.
    Ptr find(std::string_view name) const {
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
    Ptr walk(std::string_view name) const {
        for (const Ptr& item : items_)
            if (item && item->name == name) return item;
        return nullptr;
    }

    std::vector<Ptr> items_;
    std::unordered_map<std::string, std::size_t, Name_hash, std::equal_to<>> first_;  // name -> first index
};

}  // namespace kolvex
