/*
 * Answers repeated lookups of one name from a weak reference, going back to the store only when
 * refresh() finds the kept answer out of date.
 */
#include "platform/display/Kept_texture.h"

namespace kolvex::platform {

void Kept_texture::refresh(const AssetStore& store) {
    // Read before the lookup, so a change made during it shows up as a newer count next time.
    const std::uint64_t now = AssetStore::changes();
    // A kept miss stays valid, but a found texture that has expired is looked up again.
    if (serial_ == store.serial() && changes_ == now && (!found_ || !texture_.expired())) return;
    const TexturePtr t = store.find_texture(name_);
    serial_ = store.serial();
    changes_ = now;
    texture_ = t;
    found_ = t != nullptr;
    reported_ = false;
}

TexturePtr Kept_texture::find_texture(const AssetStore* store) {
    if (!store) return nullptr;
    refresh(*store);
    return found_ ? texture_.lock() : nullptr;
}

TexturePtr Kept_texture::texture(const AssetStore* store) {
    if (!store) return nullptr;
    refresh(*store);
    if (found_) return texture_.lock();
    if (!reported_) {
        reported_ = true;
        store->texture(name_);  // the store logs the miss, once per store and name
    }
    return nullptr;
}

}  // namespace kolvex::platform
