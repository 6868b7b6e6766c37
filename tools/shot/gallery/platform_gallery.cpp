// Gallery scene "platform": one of each display object of the platform layer, on generated
// pictures (no asset files needed): atlas images, a hue-filtered copy, a gradient quad, Japanese
// text fields, a rotated and scaled container, a looping frame clip, a mesh batch strip and
// particles.
#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/display/FrameClip.h"
#include "platform/display/HueFilter.h"
#include "platform/display/Image.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/ParticleSystem.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/sdl/Sdl_backend.h"
#include "tools/shot/Gallery.h"

namespace {
using namespace kolvex::platform;

// Paints a soft disc of colour `c` and radius r (in pixels) centred at (cx, cy).
void disc(SDL_Surface* s, double cx, double cy, double r, Color c, double ring = 0) {
    // Pixels are written directly, so the surface stays locked until the loops end.
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // The pitch counts bytes, not pixels, so the row offset is added before the cast to 32-bit
        // pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Coverage falls from 1 to 0 over one pixel at the rim, measured from the pixel's
            // centre: with r = 28, a distance of 27.5 gives 1, 28 gives 0.5 and 28.5 gives 0.
            double cover = std::clamp(r - d + 0.5, 0.0, 1.0);
            // A positive `ring` cuts out the middle with the same soft edge, leaving a band that
            // many pixels wide: r = 28 and ring = 5 keep distances from about 23 to 28.
            if (ring > 0) cover *= std::clamp(d - (r - ring) + 0.5, 0.0, 1.0);
            // Besides saving work, this skip keeps `oa` above zero, which the division in `mix`
            // relies on.
            if (cover <= 0) continue;
            // "Over" compositing, so later strokes show on earlier ones.
            const double da = (row[x] >> 24) / 255.0;
            const double oa = cover + da * (1 - cover);
            // Mixes one 8-bit channel, weighting each colour by its alpha and dividing by the
            // resulting alpha, so the stored colour is not premultiplied. On an empty pixel the
            // result is `c` itself, even at the soft rim. Inside, `s` and `d` are channel values
            // that hide the surface and the distance.
            auto mix = [&](int shift) {
                const double s = (c >> shift) & 0xFF, d = (row[x] >> shift) & 0xFF;
                return static_cast<Uint32>(std::lround((s * cover + d * da * (1 - cover)) / oa)) << shift;
            };
            // All three channels are computed from the old pixel before it is overwritten; alpha
            // sits in the top byte.
            row[x] = (static_cast<Uint32>(std::lround(oa * 255)) << 24) | mix(16) | mix(8) | mix(0);
        }
    }
    SDL_UnlockSurface(s);
}

// A 128 x 64 picture with two 64 x 64 regions, described the way atlas files are.
std::shared_ptr<TextureAtlas> make_atlas() {
    auto picture = TextureSource::blank(128, 64);
    // Each disc is centred in its 64-pixel region with radius 28, which leaves a 4-pixel margin,
    // so no soft edge spills into the neighbouring region.
    disc(surface_of(*picture).get(), 32, 32, 28, 0xE04040);
    disc(surface_of(*picture).get(), 32, 26, 12, 0xFFB0B0);
    disc(surface_of(*picture).get(), 96, 32, 28, 0x4060E0);
    disc(surface_of(*picture).get(), 96, 32, 28, 0xC0D0FF, 5);
    // The region names are the keys that the scene passes to texture(), so both must change
    // together.
    const char* xml =
        "<TextureAtlas imagePath=\"gallery.png\">"
        "<SubTexture name=\"gem_ruby\" x=\"0\" y=\"0\" width=\"64\" height=\"64\"/>"
        "<SubTexture name=\"gem_sapphire\" x=\"64\" y=\"0\" width=\"64\" height=\"64\"/>"
        "</TextureAtlas>";
    std::string error;
    return TextureAtlas::parse(xml, picture, &error);
}

// Gives frames of a ring growing evenly from radius 10 to 38, which still fits the 80-pixel
// picture. `count` must be at least 2, because the step divides by count - 1; with 12 frames the
// radius grows by about 2.5 each time.
std::vector<TexturePtr> ring_frames(int count) {
    std::vector<TexturePtr> frames;
    for (int i = 0; i < count; ++i) {
        auto f = TextureSource::blank(80, 80);
        disc(surface_of(*f).get(), 40, 40, 10 + 28.0 * i / (count - 1), 0xFFE070, 4);
        frames.push_back(Texture::from_source(f));
    }
    return frames;
}

class PlatformGallery : public Sprite {
public:
    explicit PlatformGallery(Application& app) {
        // The band covers the whole 480 x 800 area and is added first, so that everything after it
        // is drawn on top. Corners 0 and 1 share one colour and 2 and 3 another, so the blend runs
        // between the two pairs.
        auto band = std::make_shared<Quad>(480, 800);
        band->set_corner_color(0, 0x203060);
        band->set_corner_color(1, 0x203060);
        band->set_corner_color(2, 0x601830);
        band->set_corner_color(3, 0x601830);
        add_child(band);

        auto title = std::make_shared<TextField>(440, 60, "KOLVEX 表示テスト", "logo", 34, colors::white);
        title->set_h_align(TextField::HAlign::center);
        title->set_v_align(TextField::VAlign::center);
        title->set_position(20, 20);
        add_child(title);

        auto welcome = std::make_shared<TextField>(300, 140, "カードバトルへようこそ、ジュエルを選ぼう。", "yasashisa", 26,
                                                   0xFFF4D0);
        welcome->set_position(90, 90);
        add_child(welcome);

        auto atlas = make_atlas();
        auto ruby = std::make_shared<Image>(atlas->texture("gem_ruby"));
        ruby->set_center();
        ruby->setting(100, 300, 1.5);
        add_child(ruby);
        auto sapphire = std::make_shared<Image>(atlas->texture("gem_sapphire"));
        sapphire->set_center();
        sapphire->setting(240, 300, 1.5);
        add_child(sapphire);
        // The same ruby with its hue turned 216 degrees.
        auto turned = std::make_shared<Image>(atlas->texture("gem_ruby"));
        turned->set_center();
        turned->setting(380, 300, 1.5);
        // The filter is set on this image alone, so the first ruby keeps its colour although both
        // use the same atlas region. The amount counts half turns: 1.2 x 180 = 216 degrees.
        turned->filter = std::make_shared<HueFilter>(1.2);
        add_child(turned);

        // A container rotated and scaled as a whole.
        auto box = std::make_shared<Sprite>();
        auto card = std::make_shared<Quad>(120, 160, 0xF0F0F0);
        card->set_corner_color(3, 0x90A0C0);
        box->add_child(card);
        auto inner = std::make_shared<Image>(atlas->texture("gem_sapphire"));
        // Centres the 64-pixel gem across the 120-pixel card: (120 - 64) / 2 = 28.
        inner->set_position(28, 20);
        box->add_child(inner);
        auto label = std::make_shared<TextField>(120, 40, "回転", "yasashisa", 24, colors::black, true);
        label->set_h_align(TextField::HAlign::center);
        label->set_position(0, 100);
        box->add_child(label);
        // The pivot is the middle of the 120 x 160 card, so the box turns and grows about its
        // centre, and the position below places that centre.
        box->pivot_x = 60;
        box->pivot_y = 80;
        box->set_position(130, 520);
        box->rotation = 0.35;
        box->set_scale(1.2);
        add_child(box);

        auto clip = std::make_shared<FrameClip>(ring_frames(12));
        clip->set_center();
        clip->setting(350, 500, 1.5);
        clip->loop = true;
        add_child(clip);
        // Adding the clip as a child only shows it; the juggler is what advances its frames, so it
        // needs both.
        app.juggler().add(clip);
        clip->play();

        // A strip of five pictures in one batch.
        auto strip = std::make_shared<MeshBatch>();
        // Even places take the ruby and odd ones the sapphire. At scale 0.6 a picture is 38.4
        // wide, so steps of 40 leave a narrow gap.
        for (int i = 0; i < 5; ++i)
            strip->add_texture(atlas->texture(i % 2 ? "gem_sapphire" : "gem_ruby"), i * 40.0, 0, 0.6);
        strip->set_position(250, 640);
        add_child(strip);

        ParticleConfig sparks;
        sparks.max_particles = 40;
        sparks.emission_rate = 30;
        sparks.speed = 60;
        sparks.angle_variance = 180;
        sparks.start_size = 16;
        sparks.end_size = 2;
        // Colour parts here run from 0 to 1 with alpha last, unlike the hex colours above; the end
        // alpha of 0 fades each particle out as it shrinks.
        sparks.start_color = {1, 0.9, 0.5, 1};
        sparks.end_color = {1, 0.5, 0.2, 0};
        sparks.additive = true;
        // Two is the smallest count ring_frames accepts; its last frame is the full ring of radius
        // 38.
        auto particles = std::make_shared<ParticleSystem>(sparks, ring_frames(2).back());
        particles->set_position(120, 720);
        add_child(particles);
        app.juggler().add(particles);
        particles->start();
    }
};

// The scene is built inside the start callback, not before it, and gets the application there
// because its constructor adds the clip and the particles to the juggler.
const kolvex::shot::GalleryEntry entry("platform", [](Application& app) {
    app.start([](Application& a) { return std::make_shared<PlatformGallery>(a); });
});
}  // namespace
