/*
 * Reads an XML atlas description and turns each valid SubTexture entry into a named texture over
 * one shared picture. load() parses the text twice: once without a picture to learn its path, then
 * against the opened picture so that regions can be checked. A broken document or picture fails
 * the whole atlas with an error text, while a bad entry is only logged and skipped. Lookups read
 * the sorted name map that add_region() fills.
 */
#include "platform/display/TextureAtlas.h"

#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/display/AssetStore.h"
#include "platform/log/Log.h"

namespace kolvex::platform {

namespace {
// A numeric attribute; false when present but not a finite number.
bool read_number(const pugi::xml_node& n, const char* attr, double& out, bool& present) {
    // A missing attribute is no error: it returns true with present false and leaves out as it
    // was, so the caller decides whether it was required.
    const pugi::xml_attribute a = n.attribute(attr);
    present = !a.empty();
    if (!present) return true;
    const std::string text = a.value();
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole value must be a number: "12px" stops before the end and fails, and so do an empty
    // value and "inf".
    if (text.empty() || end == text.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}
}  // namespace

std::shared_ptr<TextureAtlas> TextureAtlas::parse(std::string_view xml, std::shared_ptr<TextureSource> image,
                                                  std::string* error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size());
    if (!res) {
        if (error) *error = std::string("malformed atlas description: ") + res.description() + " at offset " +
                            std::to_string(res.offset);
        return nullptr;
    }
    const pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) {
        if (error) *error = "not an atlas description: no <TextureAtlas> element";
        return nullptr;
    }
    auto atlas = std::shared_ptr<TextureAtlas>(new TextureAtlas());
    atlas->image_ = std::move(image);
    atlas->image_path_ = root.attribute("imagePath").value();
    // Without a picture both sizes stay 0, and the bounds check below is skipped.
    const double iw = atlas->image_ ? atlas->image_->width() : 0;
    const double ih = atlas->image_ ? atlas->image_->height() : 0;
    int index = 0;
    for (const pugi::xml_node sub : root.children("SubTexture")) {
        // Counts skipped entries too, so the number in a warning is the entry's position in the
        // file, starting at 1.
        ++index;
        const std::string name = sub.attribute("name").value();
        const std::string where = "atlas " + atlas->image_path_ + " entry " + std::to_string(index);
        if (name.empty()) {
            Log::warning("atlas", where + ": no name, skipped");
            continue;
        }
        double v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        bool present[8] = {};
        static const char* const attrs[8] = {"x", "y", "width", "height", "frameX", "frameY", "frameWidth", "frameHeight"};
        bool ok = true;
        // Reading stops at the first bad number, leaving later present flags false; that does not
        // matter, as the entry is then skipped.
        for (int i = 0; i < 8; ++i) ok = ok && read_number(sub, attrs[i], v[i], present[i]);
        // Only the region must be present and not negative. Frame offsets are left out of the test
        // because they are normally zero or below.
        if (!ok || !present[0] || !present[1] || !present[2] || !present[3] || v[2] < 0 || v[3] < 0 || v[0] < 0 ||
            v[1] < 0) {
            Log::warning("atlas", where + " (" + name + "): bad or missing x, y, width or height, skipped");
            continue;
        }
        // A region may touch the edge: x 100 with width 28 fits a picture 128 wide, width 29 does
        // not.
        if (atlas->image_ && (v[0] + v[2] > iw || v[1] + v[3] > ih)) {
            Log::warning("atlas", where + " (" + name + "): region outside the picture, skipped");
            continue;
        }
        std::optional<Rect> frame;
        // A frame needs both its width and height; a missing frameX or frameY counts as 0.
        if (present[6] && present[7]) frame = Rect{v[4], v[5], v[6], v[7]};
        // Checked here because add_region() overwrites an existing name, which would keep the last
        // entry instead of the first.
        if (atlas->regions_.count(name)) {
            Log::warning("atlas", where + ": duplicate name " + name + ", the first one is kept");
            continue;
        }
        atlas->add_region(name, {v[0], v[1], v[2], v[3]}, frame);
    }
    return atlas;
}

std::shared_ptr<TextureAtlas> TextureAtlas::load(const std::string& xml_path, std::string* error) {
    namespace fs = std::filesystem;
    fs::path path(xml_path);
    // Appends instead of replacing the extension, so "hero.v2" becomes "hero.v2.xml" and not
    // "hero.xml".
    if (path.extension() != ".xml") path += ".xml";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path.string();
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // First pass for the picture's name, then parse against the loaded picture.
    std::string err;
    auto probe = parse(text, nullptr, &err);
    if (!probe) {
        if (error) *error = path.string() + ": " + err;
        return nullptr;
    }
    // imagePath is taken relative to the description's own folder, not to the working directory.
    const fs::path picture = path.parent_path() / probe->image_path_;
    if (probe->image_path_.empty()) {
        if (error) *error = path.string() + ": no imagePath";
        return nullptr;
    }
    // The page's pixels are decoded when a texture of it is first drawn.
    auto image = TextureSource::open(picture.string());
    if (!image) {
        if (error) *error = path.string() + ": cannot load its picture " + picture.string();
        return nullptr;
    }
    // The probe's textures are null because it had no picture, so the atlas handed out comes from
    // this second parse.
    return parse(text, std::move(image), error);
}

// Adding a name again replaces its region and texture for later lookups. Without a picture the
// region is still recorded, but the texture is null.
void TextureAtlas::add_region(const std::string& name, Rect region, std::optional<Rect> frame) {
    regions_[name] = region;
    entries_[name] = image_ ? std::make_shared<Texture>(image_, region, frame) : nullptr;
    AssetStore::note_change();  // a store holding this atlas now answers `name` differently
}

TexturePtr TextureAtlas::texture(std::string_view name) const {
    auto it = entries_.find(name);
    // Null means either an unknown name or an atlas without a picture.
    return it == entries_.end() ? nullptr : it->second;
}

std::vector<TexturePtr> TextureAtlas::textures(std::string_view prefix) const {
    std::vector<TexturePtr> out;
    // Names sharing a prefix are neighbours in the sorted map, so the loop starts at the first
    // candidate and stops at the first mismatch. The order is that of text: "walk_10" comes before
    // "walk_2", so numbered frames need leading zeros to play in sequence.
    for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.starts_with(prefix); ++it)
        out.push_back(it->second);
    return out;
}

std::vector<std::string> TextureAtlas::names(std::string_view prefix) const {
    std::vector<std::string> out;
    // Walks the map just as textures() does, so for the same prefix both lists match index by
    // index; an empty prefix gives every name.
    for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.starts_with(prefix); ++it)
        out.push_back(it->first);
    return out;
}

}  // namespace kolvex::platform
