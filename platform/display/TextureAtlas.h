#pragma once
// An atlas: one picture and an XML description of its named regions,
//   <TextureAtlas imagePath="top.png">
//     <SubTexture name="n" x="0" y="0" width="10" height="10"
//                 [frameX="-1" frameY="-1" frameWidth="12" frameHeight="12"]/> ...
//   </TextureAtlas>
// The asset stores load atlases; scenes ask the stores, not the atlas, for textures by name.
// A malformed description is an error with a message, never a crash; a bad entry is logged and
// skipped while the rest of the atlas stays usable.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Texture.h"

namespace kolvex::platform {

class TextureAtlas {
public:
    // Parses a description over an already loaded picture (the picture may be null in tests: the
    // regions are then kept but their textures are null). Returns null and fills `error` when the
    // text is not a usable description.
    static std::shared_ptr<TextureAtlas> parse(std::string_view xml, std::shared_ptr<TextureSource> image,
                                               std::string* error);
    // Loads "<path>.xml" (or `xml_path` as given when it ends in .xml) and the picture its
    // imagePath names, relative to the description's folder; the picture is decoded when a texture
    // of it is first drawn (a picture that cannot be decoded then is logged and draws nothing).
    static std::shared_ptr<TextureAtlas> load(const std::string& xml_path, std::string* error);

    // Null when the atlas has no such name.
    TexturePtr texture(std::string_view name) const;
    // Every texture whose name starts with `prefix`, ordered by name (the frames of a clip).
    std::vector<TexturePtr> textures(std::string_view prefix) const;
    // Names starting with `prefix`, ordered.
    std::vector<std::string> names(std::string_view prefix = {}) const;
    std::size_t size() const { return entries_.size(); }
    const std::string& image_path() const { return image_path_; }

    // Adds (or replaces) a region of the atlas picture under a name.
    void add_region(const std::string& name, Rect region, std::optional<Rect> frame = {});

private:
    std::shared_ptr<TextureSource> image_;
    std::string image_path_;
    std::map<std::string, TexturePtr, std::less<>> entries_;
    std::map<std::string, Rect, std::less<>> regions_;
};

}  // namespace kolvex::platform
