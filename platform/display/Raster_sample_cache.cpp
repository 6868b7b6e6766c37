/*
 * Stores the samples of a draw under the hash of its key and drops entries that a frame went by
 * without. The expected order is find, then either a replay of a ready entry or, when recording
 * allows it, add calls closed by finish. kept_ counts the samples of ready entries only, so both
 * places that discard an entry subtract them just when it was ready.
 */
#include "platform/display/Raster_sample_cache.h"

#include <algorithm>

namespace kolvex::platform {

bool Raster_sample_cache::Key::operator==(const Key& o) const {
    return size == o.size && std::equal(words.begin(), words.begin() + size, o.words.begin());
}

std::uint64_t Raster_sample_cache::Key::hash() const {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the words
    for (int i = 0; i < size; ++i) {
        h ^= words[static_cast<std::size_t>(i)];
        h *= 1099511628211ull;
    }
    return h;
}

void Raster_sample_cache::Entry::add(int y, int x, const std::uint32_t* from, int n) {
    if (n <= 0) return;
    // A span at row 5, x 10 with 4 samples grows to 7 when three more arrive for row 5, x 14.
    if (!spans.empty() && spans.back().y == y && spans.back().x + spans.back().n == x) {
        spans.back().n += n;
    } else {
        spans.push_back({y, x, n, samples.size()});
    }
    samples.insert(samples.end(), from, from + n);
}

Raster_sample_cache::Entry& Raster_sample_cache::find(const Key& key) {
    auto [it, made] = map_.try_emplace(key.hash());
    Entry& e = it->second;
    if (!made && !(e.key == key)) {
        // Another draw with the same hash: it takes the place over.
        if (e.ready) kept_ -= e.samples.size();
        e = Entry{};
        made = true;
    }
    if (made) {
        e.key = key;
        e.first_seen = frame_;
    }
    e.last_used = frame_;
    return e;
}

void Raster_sample_cache::finish(Entry& e) {
    if (e.ready) return;
    e.ready = true;
    e.samples.shrink_to_fit();
    e.spans.shrink_to_fit();
    kept_ += e.samples.size();
}

void Raster_sample_cache::next_frame() {
    for (auto it = map_.begin(); it != map_.end();) {
        // An entry used in the frame now ending has last_used equal to frame_ and stays, so frame_
        // may advance only after this sweep.
        if (it->second.last_used < frame_) {
            if (it->second.ready) kept_ -= it->second.samples.size();
            it = map_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

}  // namespace kolvex::platform
