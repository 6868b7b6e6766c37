/*
 * Turns queued file paths into named pictures, atlases and sounds. Paths wait in queue_ until
 * load_queue() hands them to a Loader that the clock steps, or load_now() reads them at once; both
 * ways end in load_item(), which stores its result through the add_ methods. Lookups then read the
 * three tables, and a miss is logged through first_report() so it appears once per store. Changes
 * to pictures also raise a counter shared by all stores.
 */
#include "platform/display/AssetStore.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "platform/log/Log.h"
#include "platform/clock/Juggler.h"

namespace kolvex::platform {

namespace fs = std::filesystem;

namespace {
// Shared by all stores in the process; the mutex guards both other fields.
struct Globals {
    std::mutex mutex;
    AssetStore::SoundLoader sound_loader;
    std::string default_root;
};
// Built at the first call, so a store constructed during static initialisation already finds it
// ready.
Globals& globals() {
    static Globals g;
    return g;
}
// Only the last extension is dropped: "a.b.png" gives "a.b".
std::string stem_of(const std::string& path) { return fs::path(path).stem().string(); }
// An atlas is named by its file name less a ".xml": the further pages of a big atlas
// ("tex_2.page1") keep their own names instead of replacing the first page ("tex_2").
std::string atlas_name_of(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    // Above 4, so a file called just ".xml" does not end up with an empty name.
    if (name.size() > 4 && name.ends_with(".xml")) name.resize(name.size() - 4);
    return name;
}
}  // namespace

// Loads one queued file per frame, then reports completion; lives on the clock while it works.
class AssetStore::Loader : public Animatable {
public:
    explicit Loader(AssetStore* store) : store_(store) {}
    void advance_time(double) override {
        if (done_ || !store_) return;
        if (next_ < items_.size()) {
            store_->load_item(items_[next_]);
            ++next_;
            if (on_progress) on_progress(static_cast<double>(next_) / static_cast<double>(items_.size()));
            // The progress callback may destroy the store, whose destructor then clears store_
            // through detach(); hence store_ is tested again after each callback before it is
            // used.
            if (next_ < items_.size() || !store_) return;
        } else if (on_progress) {
            on_progress(1.0);  // an empty queue
        }
        if (!store_) return;
        // The run is closed before the completion callback is called, so that callback can start a
        // new load_queue() with a fresh loader, or destroy the store. It is moved to a local
        // first, and no member is touched after it.
        done_ = true;
        store_->loading_ = false;
        store_->loader_.reset();  // `this` stays alive: the clock holds it until the sweep
        auto complete = std::move(on_complete);
        if (complete) complete();
    }
    bool finished() const override { return done_; }
    // Called by the store's destructor. The clock may hold the loader longer than the store lives,
    // so the pointer must go and finished() must turn true.
    void detach() {
        store_ = nullptr;
        done_ = true;
    }
    // next_ stays where it is, so files already read are not read again. The progress ratio can
    // drop: after 2 of 3 files (0.67), three more make the next report 3/6 = 0.5.
    void add(std::vector<Item> more) {
        for (auto& i : more) items_.push_back(std::move(i));
    }
    std::function<void(double)> on_progress;
    std::function<void()> on_complete;

private:
    AssetStore* store_;
    std::vector<Item> items_;
    // Index of the next file to load; entries before it have been tried, whether or not they
    // loaded.
    std::size_t next_ = 0;
    bool done_ = false;
};

void AssetStore::set_sound_loader(SoundLoader loader) {
    std::lock_guard lock(globals().mutex);
    globals().sound_loader = std::move(loader);
}

void AssetStore::set_default_root(std::string root) {
    std::lock_guard lock(globals().mutex);
    globals().default_root = std::move(root);
}

// Returns a copy made under the lock, so a later set_default_root() cannot change it in the
// caller's hands.
std::string AssetStore::default_root() {
    std::lock_guard lock(globals().mutex);
    return globals().default_root;
}

// fetch_add returns the old count, so the first store gets serial 1. The default root is read here
// once; setting another later does not move existing stores.
AssetStore::AssetStore(std::string name, std::string root)
    : name_(std::move(name)), root_(std::move(root)), serial_(serials_.fetch_add(1, std::memory_order_relaxed) + 1) {
    if (root_.empty()) root_ = default_root();
}

AssetStore::~AssetStore() {
    if (loader_) loader_->detach();
}

std::string AssetStore::resolve(const std::string& path) const {
    fs::path p(path);
    if (p.is_absolute()) return p.string();
    std::string rel = path;
    // Drops one leading "asset/" (6 characters): with root "data", both "asset/top" and "top" give
    // "data/top". No extension is added here.
    if (rel.rfind("asset/", 0) == 0) rel = rel.substr(6);
    return (fs::path(root_) / rel).string();
}

void AssetStore::enqueue_atlas(const std::string& path) { queue_.push_back({Kind::atlas, path}); }
void AssetStore::enqueue_sound(const std::string& path) { queue_.push_back({Kind::sound, path}); }
void AssetStore::enqueue_texture(const std::string& path) { queue_.push_back({Kind::texture, path}); }

// An empty queue still gets a loader, which reports 1.0 and completes at its first clock step.
// While a run is on, `clock` is ignored, since the loader stays on the clock it was first added
// to. The earlier callbacks are dropped even when the new ones are empty, so a completion passed
// before will not run.
void AssetStore::load_queue(Juggler& clock, std::function<void(double)> on_progress, std::function<void()> on_complete) {
    if (!loader_) {
        loader_ = std::make_shared<Loader>(this);
        clock.add(loader_);
    }
    loading_ = true;
    loader_->add(std::move(queue_));
    queue_.clear();
    loader_->on_progress = std::move(on_progress);
    loader_->on_complete = std::move(on_complete);
}

// Takes only what is still queued: files already handed to a running loader stay with it.
void AssetStore::load_now() {
    std::vector<Item> items;
    items.swap(queue_);
    for (const Item& i : items) load_item(i);
}

void AssetStore::load_item(const Item& item) {
    const std::string file = resolve(item.path);
    switch (item.kind) {
        case Kind::atlas: {
            std::string error;
            auto atlas = TextureAtlas::load(file, &error);
            if (!atlas) {
                Log::error("assets", name_ + ": " + error);
                return;
            }
            add_atlas(atlas_name_of(file), std::move(atlas));
            return;
        }
        case Kind::texture: {
            auto t = Texture::from_file(file);
            if (t) add_texture(stem_of(file), std::move(t));
            return;
        }
        case Kind::sound: {
            SoundLoader loader;
            {
                // The loader is copied so the lock is released before the file is read. The mutex
                // is not recursive, so a loader that called default_root() under it would
                // deadlock.
                std::lock_guard lock(globals().mutex);
                loader = globals().sound_loader;
            }
            if (!loader) {
                report_missing("sound loader", "(none installed; sounds are skipped)");
                return;
            }
            SoundHandle h = loader(file);
            if (!h) {
                Log::error("assets", name_ + ": cannot load sound " + file);
                return;
            }
            add_sound(stem_of(file), std::move(h));
            return;
        }
    }
}

bool AssetStore::first_report(std::string_view what, std::string_view name) const {
    Name_set* names = nullptr;
    for (auto& [kind, set] : reported_)
        if (kind == what) names = &set;
    // The pointer is taken after emplace_back, which may move the existing sets to new memory.
    if (!names) names = &reported_.emplace_back(std::string(what), Name_set{}).second;
    if (names->find(name) != names->end()) return false;
    names->emplace(name);
    return true;
}

void AssetStore::report_missing(std::string_view what, std::string_view name) const {
    if (!first_report(what, name)) return;
    // "assets: <store>: no <what> <name>", built once: a store made per battle reports its
    // misses afresh every battle.
    const std::string_view store = name_.empty() ? std::string_view("store") : std::string_view(name_);
    std::string line;
    // 8 is the length of "assets: ", 5 of ": no " and 1 of the space: store "battle" missing
    // texture "pi" needs 8 + 6 + 5 + 7 + 1 + 2 = 29.
    line.reserve(8 + store.size() + 5 + what.size() + 1 + name.size());
    line.append("assets: ").append(store).append(": no ").append(what).append(" ").append(name);
    Log::write(LogLevel::warning, line);
}

bool AssetStore::has_texture(std::string_view name) const { return find_texture(name) != nullptr; }

TexturePtr AssetStore::find_texture(std::string_view name) const {
    // Single textures win over atlas pictures of the same name; among atlases, the one added first
    // wins.
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    for (const auto& [n, a] : atlases_)
        if (auto t = a->texture(name)) return t;
    return nullptr;
}

TexturePtr AssetStore::texture(std::string_view name) const {
    if (TexturePtr t = find_texture(name)) return t;
    report_missing("texture", name);
    return nullptr;
}

std::vector<std::string> AssetStore::texture_names(std::string_view prefix) const {
    std::vector<std::string> out;
    // The map is ordered, so names sharing the prefix stand together from lower_bound on, and the
    // first one that differs ends the loop. An empty prefix matches all names.
    for (auto it = textures_.lower_bound(prefix); it != textures_.end() && it->first.starts_with(prefix); ++it)
        out.push_back(it->first);
    for (const auto& [n, a] : atlases_)
        for (auto& name : a->names(prefix)) out.push_back(std::move(name));
    // The same name can come from several atlases. unique() drops only neighbouring duplicates, so
    // the sort must come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<TexturePtr> AssetStore::textures(std::string_view prefix) const {
    std::vector<TexturePtr> out;
    // Each name appears once and is resolved by the usual lookup order, so a picture hidden by
    // another of the same name is not returned.
    for (const std::string& n : texture_names(prefix))
        if (auto t = texture(n)) out.push_back(std::move(t));
    return out;
}

std::shared_ptr<TextureAtlas> AssetStore::atlas(std::string_view name) const {
    for (const auto& [n, a] : atlases_)
        if (n == name) return a;
    report_missing("atlas", name);
    return nullptr;
}

SoundHandle AssetStore::sound(std::string_view name) const {
    if (auto it = sounds_.find(name); it != sounds_.end()) return it->second;
    report_missing("sound", name);
    return nullptr;
}

bool AssetStore::has_sound(std::string_view name) const { return sounds_.find(name) != sounds_.end(); }

std::vector<std::string> AssetStore::sound_names() const {
    std::vector<std::string> out;
    for (const auto& [n, s] : sounds_) out.push_back(n);
    return out;
}

void AssetStore::add_texture(const std::string& name, TexturePtr texture) {
    // A null picture is ignored and leaves any existing one under that name in place.
    if (!texture) return;
    textures_[name] = std::move(texture);
    note_change();
}

void AssetStore::add_atlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas) {
    if (!atlas) return;
    // Past the null check, both ways out change what a name can answer, so the change is counted
    // once here.
    note_change();
    for (auto& [n, a] : atlases_) {
        if (n == name) {
            // Replacing in place keeps the atlas's position, and with it its rank in
            // find_texture().
            a = std::move(atlas);
            return;
        }
    }
    atlases_.emplace_back(name, std::move(atlas));
}

// Does not call note_change(): that counter covers picture names only.
void AssetStore::add_sound(const std::string& name, SoundHandle sound) {
    if (sound) sounds_[name] = std::move(sound);
}

// Drops only the store's own references; pictures and sounds held elsewhere live on. reported_ is
// kept, so a name already logged as missing stays silent after a purge.
void AssetStore::purge() {
    note_change();
    textures_.clear();
    atlases_.clear();
    sounds_.clear();
}

}  // namespace kolvex::platform
