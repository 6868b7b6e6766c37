#pragma once
// Kept_texture: one picture name with a store's answer for it, kept by a caller that asks the same
// name again and again (every card or unit it builds). The answer is the store's own, asked again
// only when the store is another object (AssetStore::serial) or a picture of any store has changed
// since (AssetStore::changes); a miss is logged by the store once per store and name, as
// AssetStore::texture does. The texture is held weakly: a kept answer never outlives its store.
// One thread only: keep one per thread (thread_local) or per object.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/AssetStore.h"

namespace kolvex::platform {

class Kept_texture {
public:
    explicit Kept_texture(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // store->texture(name()); null store: null, nothing logged.
    TexturePtr texture(const AssetStore* store);
    // store->find_texture(name()): the same without logging a miss.
    TexturePtr find_texture(const AssetStore* store);

private:
    // Asks `store` again unless the kept answer is its current one.
    void refresh(const AssetStore& store);

    std::string name_;
    std::uint64_t serial_ = 0;   // the store asked; 0: never asked
    std::uint64_t changes_ = 0;  // AssetStore::changes() then
    std::weak_ptr<const Texture> texture_;
    bool found_ = false;
    bool reported_ = false;  // the store has been asked through texture() since the refresh
};

}  // namespace kolvex::platform
