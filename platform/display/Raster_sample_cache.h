#pragma once
// The raster's memory of filtered draws from one frame to the next: a scaled or turned quad of a
// picture that comes again with the same corners, texture coordinates, filtering and picture
// version gets its premultiplied samples back instead of sampling the picture again (the
// picture's texels, often a large atlas page, are not read at all). Tint and blending are applied
// to the kept samples at every draw, so an entry serves any colour or alpha of the same geometry.
//
// A draw is kept from its second frame on (one-off draws, such as a render texture's, keep
// nothing), and dropped when a frame passes without it; the kept samples stay within a budget of
// a few target areas. A frame is what lies between two clears of the target. Owned by one raster.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kolvex::platform {

class Raster_sample_cache {
public:
    // What identifies a draw: the picture's id and version, the filtering, every corner's bits.
    struct Key {
        std::array<std::uint32_t, 24> words{};
        int size = 0;
        void add(std::uint32_t w) { words[static_cast<std::size_t>(size++)] = w; }
        bool operator==(const Key& o) const;
        std::uint64_t hash() const;
    };
    // A run of samples for target row y from pixel x on.
    struct Span {
        int y, x, n;
        std::size_t at;  // index of its first sample
    };
    struct Entry {
        Key key;
        std::vector<Span> spans;
        std::vector<std::uint32_t> samples;
        std::uint64_t first_seen = 0, last_used = 0;
        bool ready = false;  // spans and samples hold the whole draw

        // Adds samples after the last span (joined to it when they continue its row).
        void add(int y, int x, const std::uint32_t* from, int n);
    };

    // `budget`: how many samples all entries may keep together.
    explicit Raster_sample_cache(std::size_t budget) : budget_(budget) {}

    // The entry of `key`, made when new. Its `ready` says whether it can be replayed; otherwise
    // `recording()` says whether this draw should fill it.
    Entry& find(const Key& key);
    bool recording(const Entry& e) const { return !e.ready && e.first_seen < frame_ && kept_ < budget_; }
    // Marks a recorded entry complete (counting its samples against the budget).
    void finish(Entry& e);
    // A new frame: entries that the last frame did not use are dropped.
    void next_frame();

    std::size_t kept_samples() const { return kept_; }
    std::size_t entries() const { return map_.size(); }

private:
    std::unordered_map<std::uint64_t, Entry> map_;
    std::uint64_t frame_ = 1;
    std::size_t kept_ = 0, budget_;
};

}  // namespace kolvex::platform
