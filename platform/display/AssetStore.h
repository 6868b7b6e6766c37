#pragma once
// An asset store: atlases and sounds loaded by path and handed out by name. Paths are relative to
// the asset root ("asset/top" and "top" both mean <root>/top.xml with the picture it names);
// sounds ("asset/sound/se/pi.mp3") are named by their file name without extension ("pi"), atlas
// pictures by their SubTexture names, atlases by their file name less ".xml" ("top"; the further
// pages of a big atlas are "tex_2.page1", ...). Texture lookups search every loaded atlas.
// Loading runs one file per frame on the animation clock with a progress callback (0..1, reaching
// 1 when the last file is in) and then a completion callback; both run from the clock, never
// inside load_queue(). A missing name is logged once per store and gives null; a file that cannot
// be read is logged and skipped, the rest still loads.
// Sounds are opaque handles made by the loader the sound layer installs (set_sound_loader);
// without one, sound files are skipped with one log line.
// changes() counts, process-wide, every change to what a picture name can answer (a store added to
// or purged, an atlas region added) and serial() names a store object (never reused, also where a
// destroyed store stood): a caller may keep a store's answer for a name while both stay the same
// (Kept_texture does).
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"

namespace kolvex::platform {

class Juggler;

using SoundHandle = std::shared_ptr<void>;

class AssetStore {
public:
    using SoundLoader = std::function<SoundHandle(const std::string& full_path)>;

    // The sound layer installs its loader once (process-wide).
    static void set_sound_loader(SoundLoader loader);
    // The root used by stores made without one; the application sets it from its settings.
    static void set_default_root(std::string root);
    static std::string default_root();
    // The process-wide count of picture changes (see above); never 0.
    static std::uint64_t changes() { return changes_.load(std::memory_order_relaxed); }
    // Counts a change made outside a store (an atlas region added to a loaded atlas).
    static void note_change() { changes_.fetch_add(1, std::memory_order_relaxed); }
    // This store object's number, unique in the process and never 0.
    std::uint64_t serial() const { return serial_; }

    explicit AssetStore(std::string name = {}, std::string root = {});
    ~AssetStore();

    const std::string& name() const { return name_; }
    const std::string& root() const { return root_; }
    // The file a relative path names (absolute paths stay as they are).
    std::string resolve(const std::string& path) const;

    void enqueue_atlas(const std::string& path);
    void enqueue_sound(const std::string& path);
    void enqueue_texture(const std::string& path);  // a single picture, named by its file name
    std::size_t num_queued() const { return queue_.size(); }
    bool is_loading() const { return loading_; }

    // Loads the queue over frames of `clock`. A call while loading adds to that run's queue and
    // replaces its callbacks.
    void load_queue(Juggler& clock, std::function<void(double ratio)> on_progress,
                    std::function<void()> on_complete = {});
    // Loads the whole queue now (tools and tests).
    void load_now();

    // By name; a missing name is logged once and gives null.
    TexturePtr texture(std::string_view name) const;
    // Every texture whose name starts with `prefix`, over all atlases, ordered by name.
    std::vector<TexturePtr> textures(std::string_view prefix) const;
    std::vector<std::string> texture_names(std::string_view prefix = {}) const;
    // Whether a texture exists, without logging (for fallbacks).
    bool has_texture(std::string_view name) const;
    // The texture by name, or null without logging (a fallback chain asks each store once).
    TexturePtr find_texture(std::string_view name) const;
    std::shared_ptr<TextureAtlas> atlas(std::string_view name) const;
    SoundHandle sound(std::string_view name) const;
    bool has_sound(std::string_view name) const;
    std::vector<std::string> sound_names() const;

    // Whether `name` is reported missing for the first time under `what` in this store (it is
    // then noted): callers that log their own misses log each once per store, as the store does.
    bool first_report(std::string_view what, std::string_view name) const;

    // Things made at run time (card-art regions, generated pictures).
    void add_texture(const std::string& name, TexturePtr texture);
    void add_atlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas);
    void add_sound(const std::string& name, SoundHandle sound);
    // Forgets everything loaded (not the queue).
    void purge();

private:
    enum class Kind { atlas, sound, texture };
    struct Item {
        Kind kind;
        std::string path;
    };
    class Loader;
    void load_item(const Item& item);
    void report_missing(std::string_view what, std::string_view name) const;

    std::string name_, root_;
    std::vector<Item> queue_;
    bool loading_ = false;
    std::shared_ptr<Loader> loader_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::vector<std::pair<std::string, std::shared_ptr<TextureAtlas>>> atlases_;
    std::map<std::string, SoundHandle, std::less<>> sounds_;
    // Names already reported missing, per kind of thing asked for. A miss is asked again and
    // again (every unit and card made without pictures), so its check allocates nothing.
    struct Name_hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Name_set = std::unordered_set<std::string, Name_hash, std::equal_to<>>;
    mutable std::vector<std::pair<std::string, Name_set>> reported_;
    std::uint64_t serial_;
    inline static std::atomic<std::uint64_t> changes_{1};
    inline static std::atomic<std::uint64_t> serials_{0};
};

}  // namespace kolvex::platform
