#pragma once
// A texture: a region of a TextureSource, optionally with a frame (the untrimmed size of an atlas
// picture whose transparent border was cut away). Images, clips, batches and particles draw
// textures; they are shared, immutable and cheap to hold. A null TexturePtr is valid everywhere
// and draws nothing.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/display/Color.h"
#include "platform/display/Geometry.h"
#include "platform/display/TextureSource.h"

namespace kolvex::platform {

class Texture;
using TexturePtr = std::shared_ptr<const Texture>;

class Texture {
public:
    // `region` in source pixels; `frame` as atlases write it: x and y are minus the offset of the
    // region inside the untrimmed picture, width and height its untrimmed size. `density` is source
    // pixels per layout unit: a picture painted at 1.5 times its laid-out size has 1.5, and lays out
    // (width(), height(), draw_rect()) at the size of its density-1 counterpart.
    Texture(std::shared_ptr<TextureSource> source, Rect region, std::optional<Rect> frame = {}, double density = 1);

    // The whole source as one texture; null source gives null.
    static TexturePtr from_source(std::shared_ptr<TextureSource> source);
    // Loads a picture file; logs and gives null when it cannot.
    static TexturePtr from_file(const std::string& path);
    // A generated picture of one colour (gallery scenes, tests, placeholders).
    static TexturePtr solid(int width, int height, Color color, double alpha = 1.0);

    // Size as laid out: the frame's when there is one, else the region's, over the density.
    double width() const;
    double height() const;

    const std::shared_ptr<TextureSource>& source() const { return source_; }
    const Rect& region() const { return region_; }
    const std::optional<Rect>& frame() const { return frame_; }
    double density() const { return density_; }
    // Where the region is drawn inside the texture's own box (0, 0, width(), height()).
    Rect draw_rect() const;

    // A copy of just this region with the hue turned by `degrees` (the usual hue-rotation colour
    // matrix, alpha kept), same size, frame and density; made once per angle (0.1 degree steps) and kept
    // while this texture lives. Null for no turn (0 or a full turn) or no pixels: use this one.
    TexturePtr hue_rotated(double degrees) const;

private:
    std::shared_ptr<TextureSource> source_;
    Rect region_;
    std::optional<Rect> frame_;
    double density_ = 1;
    mutable std::mutex hue_mutex_;
    mutable std::map<int, std::pair<std::uint32_t, TexturePtr>> hue_cache_;  // angle -> source version, copy
};

}  // namespace kolvex::platform
