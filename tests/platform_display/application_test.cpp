// The headless application: screenshots, scripted taps through the frame loop, the order of a
// frame, key and focus hooks, rendering restarts, and drawing that must not crash on missing
// pictures. Pixel checks read the software raster.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <thread>

#include "platform/app/Application.h"
#include "platform/display/HueFilter.h"
#include "platform/display/Image.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/Painter.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/TextField.h"
#include "platform/sdl/Sdl_backend.h"
#include "platform/sdl/Sdl_painter.h"

namespace kolvex::platform {
namespace {

// Each test that needs a device builds an Application without a window, puts display objects on
// its stage and reads the result from captured pixels or from what callbacks recorded. Scripted
// taps and drags are queued first and delivered while step() runs the frames, whereas capture()
// draws the stage as it stands, with no step needed. Tests of colour rotation, bounds or text
// layout work on the objects directly where no device is needed. The current Application belongs
// to its thread, which the last test relies on.
AppConfig headless() {
    AppConfig c;
    c.headless = true;
    return c;
}

// Pixels lie row by row, so on the 480-wide stage (60, 45) is element 45 * 480 + 60 = 21660. The
// top byte is masked off to compare colour alone. The caller must keep x and y on the stage.
std::uint32_t pixel(const std::vector<std::uint32_t>& px, int x, int y) {
    return px[static_cast<std::size_t>(y) * Stage::stage_width + static_cast<std::size_t>(x)] & 0xFFFFFF;
}

TEST(Application, ScreenshotIsA480By800PngOfTheStage) {
    Application app(headless());
    app.start([](Application&) {
        auto root = std::make_shared<Sprite>();
        auto q = std::make_shared<Quad>(100, 50, 0xFF0000);
        q->set_position(10, 20);
        root->add_child(q);
        return root;
    });
    app.step(2);
    const auto path = std::filesystem::temp_directory_path() / "kolvex_app_shot.png";
    ASSERT_TRUE(app.screenshot(path.string()));
    SDL_Surface* s = IMG_Load(path.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 480);
    EXPECT_EQ(s->h, 800);
    SDL_FreeSurface(s);
    std::filesystem::remove(path);

    const auto px = app.capture();
    // The quad spans x 10 to 110 and y 20 to 70, so (60, 45) is its middle and (160, 45) lies 50
    // to the right of its edge.
    EXPECT_EQ(pixel(px, 10 + 50, 20 + 25), 0xFF0000u);
    EXPECT_EQ(pixel(px, 10 + 150, 20 + 25), 0x000000u);  // the black stage
    EXPECT_EQ(px, app.capture());                       // the raster repeats exactly
}

// The raster keeps its uploads from shot to shot: a picture whose pixels change since the last
// shot shows its new pixels, and one taken off the stage is gone.
TEST(Application, LaterShotsShowChangedAndRemovedPictures) {
    Application app(headless());
    auto sheet = Texture::solid(40, 40, 0xFF0000);
    auto img = std::make_shared<Image>(sheet);
    app.stage().add_child(img);
    EXPECT_EQ(pixel(app.capture(), 20, 20), 0xFF0000u);
    const Surface_view s = surface_of(*sheet->source());
    // The colour is mapped through the surface's own format, so the test assumes no channel order.
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    // Writing into the surface gives the raster no sign of a change; touch() is what makes it
    // replace the upload it kept.
    sheet->source()->touch();
    EXPECT_EQ(pixel(app.capture(), 20, 20), 0x0000FFu);
    img->remove_from_parent();
    // The test's own references go too, so the last shot is taken with nothing here keeping the
    // picture or its texture alive.
    img.reset();
    sheet.reset();
    EXPECT_EQ(pixel(app.capture(), 20, 20), 0x000000u);
}

TEST(Application, ScriptedTapPressesAtItsFrameAndReleasesOneFrameLater) {
    Application app(headless());
    auto button = std::make_shared<Quad>(80, 80);
    button->set_position(200, 360);
    app.stage().add_child(button);
    std::vector<std::pair<TouchPhase, long long>> seen;
    // The frame number is stored with the phase, so the test checks when each event arrives as
    // well as that it does.
    button->add_touch_listener([&](TouchEvent& e) { seen.emplace_back(e.touches()[0].phase, app.frame_count()); });
    // The button spans x 200 to 280 and y 360 to 440, so this hits its middle. It begins on frame
    // 3 and ends on frame 4, the very frame on which the missing tap begins.
    app.tap(240, 400, 3);
    app.tap(10, 10, 4);  // misses the button
    app.step(6);
    const std::vector<std::pair<TouchPhase, long long>> expected{{TouchPhase::began, 3}, {TouchPhase::ended, 4}};
    EXPECT_EQ(seen, expected);
}

TEST(Application, DragMovesInStepsAndEndsWhereItWasAimed) {
    Application app(headless());
    // The pad covers the whole stage, so no step of the drag can fall outside the listener.
    auto pad = std::make_shared<Quad>(480, 800);
    app.stage().add_child(pad);
    std::vector<Point> moves;
    Point end{};
    pad->add_touch_listener([&](TouchEvent& e) {
        const Touch& t = e.touches()[0];
        if (t.phase == TouchPhase::moved) moves.push_back({t.global_x, t.global_y});
        if (t.phase == TouchPhase::ended) end = {t.global_x, t.global_y};
    });
    app.drag(100, 100, 200, 300, 0, 4);
    app.step(10);
    // An ASSERT, because moves[1] is read next and a shorter list would be read past its end.
    ASSERT_EQ(moves.size(), 4u);
    // The second of four steps is halfway: 100 + 100 * 2 / 4 = 150 across and 100 + 200 * 2 / 4 =
    // 200 down.
    EXPECT_DOUBLE_EQ(moves[1].x, 100 + (200 - 100) * 2 / 4.0);
    EXPECT_DOUBLE_EQ(moves[1].y, 100 + (300 - 100) * 2 / 4.0);
    EXPECT_DOUBLE_EQ(end.x, 200);
    EXPECT_DOUBLE_EQ(end.y, 300);
}

TEST(Application, FrameRunsHooksTouchesEnterFrameThenTheClock) {
    Application app(headless());
    std::vector<std::string> order;
    auto q = std::make_shared<Quad>(480, 800);
    app.stage().add_child(q);
    app.add_frame_hook([&] { order.push_back("hook"); });
    q->add_touch_listener([&](TouchEvent&) { order.push_back("touch"); });
    q->add_enter_frame([&](double) { order.push_back("enter"); });
    // Even with no delay the call waits for the clock's turn, which comes last in the frame.
    app.juggler().delayed_call(0.0, [&] { order.push_back("clock"); });
    app.tap(5, 5);
    // Exactly one step: the release of the tap comes a frame later and would add a second "touch".
    app.step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "touch", "enter", "clock"}));
    EXPECT_EQ(app.juggler().frame_count(), 1);
    EXPECT_EQ(Application::current(), &app);
}

TEST(Application, BackKeyAndFocusChangesReachTheirHandlersOncePerChange) {
    Application app(headless());
    std::vector<std::string> events;
    // Escape arrives with the back flag set, while an ordinary key has only its name, which SDL
    // gives in upper case for a letter.
    app.on_key([&](KeyEvent& k) { events.push_back(k.back ? "back:" + k.name : "key:" + k.name); });
    app.on_deactivate([&] { events.push_back("deactivate"); });
    app.on_activate([&] { events.push_back("activate"); });
    app.send_key(SDLK_ESCAPE);
    app.send_key(SDLK_a);
    app.send_focus(false);
    app.send_focus(false);  // minimised after losing focus: still one deactivation
    app.send_focus(true);
    EXPECT_EQ(events, (std::vector<std::string>{"back:Escape", "key:A", "deactivate", "activate"}));
    EXPECT_TRUE(app.active());
}

TEST(Application, RestartRenderingDrawsOnceAtOnce) {
    Application app(headless());
    app.stop_rendering();
    EXPECT_FALSE(app.rendering());
    // Rendering is counted from here, and no step follows, so the one extra drawing can only come
    // from the restart call itself.
    const int before = app.renders();
    app.restart_rendering();
    EXPECT_TRUE(app.rendering());
    EXPECT_EQ(app.renders(), before + 1);
}

TEST(Application, MissingPicturesDrawNothingAndDoNotCrash) {
    Application app(headless());
    // Three kinds of nothing are staged: an image without a texture, a batch given a null texture
    // and a text field with no text. The image is also centred and set up, which must work without
    // a size to start from.
    auto img = std::make_shared<Image>(nullptr);
    img->set_center();
    img->setting(100, 100, 2);
    app.stage().add_child(img);
    auto batch = std::make_shared<MeshBatch>();
    batch->add_texture(nullptr, 0, 0);
    app.stage().add_child(batch);
    auto empty_text = std::make_shared<TextField>(100, 20, "");
    app.stage().add_child(empty_text);
    app.step(1);
    const auto px = app.capture();
    EXPECT_EQ(pixel(px, 100, 100), 0u);
    EXPECT_EQ(img->width(), 0);
}

TEST(Display, HueFilterTurnsColoursAndLeavesThemAtZeroAndFullTurns) {
    EXPECT_EQ(HueFilter::rotate(0xC03020, 0), 0xC03020u);
    // A full turn may lose a little to rounding, so each channel may be off by one, while a turn
    // of zero must return the very same colour.
    const Color full = HueFilter::rotate(0xC03020, 360);
    EXPECT_NEAR(red_of(full), 0xC0, 1);
    EXPECT_NEAR(green_of(full), 0x30, 1);
    // Grey has no hue.
    EXPECT_EQ(HueFilter::rotate(0x808080, 123), 0x808080u);

    Application app(headless());
    auto q = std::make_shared<Quad>(40, 40, 0xFF0000);
    // The filter counts 1.0 as half a turn, whereas HueFilter::rotate and hue_rotated take
    // degrees.
    q->filter = std::make_shared<HueFilter>(1.0);  // half a turn
    app.stage().add_child(q);
    const Color turned = pixel(app.capture(), 20, 20);
    // The bounds are loose on purpose: pure red must lose at least half its red and gain in the
    // other two channels.
    EXPECT_LT(red_of(turned), 0x80);
    EXPECT_GT(blue_of(turned) + green_of(turned), 0x80);
}

TEST(Display, HueCopiesAreMadeOfTheRegionOnlyAndKept) {
    auto sheet = Texture::solid(256, 128, 0xFF0000);
    // The region is 20 by 10 inside the sheet, and its frame of 24 by 14 adds an empty margin
    // around it. The copy must hold the region's pixels but report the frame's size.
    const Texture region(sheet->source(), {64, 32, 20, 10}, Rect{-1, -2, 24, 14});
    // Zero and 360 degrees change nothing, so no copy is made and the result is null.
    EXPECT_EQ(region.hue_rotated(0), nullptr);
    EXPECT_EQ(region.hue_rotated(360), nullptr);
    const TexturePtr turned = region.hue_rotated(216);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->source()->width(), 20);  // not the whole sheet
    EXPECT_EQ(turned->source()->height(), 10);
    EXPECT_DOUBLE_EQ(turned->width(), 24);  // the frame is kept
    // The same angle gives the same object again, so repeated drawing does not make a copy each
    // time.
    EXPECT_EQ(region.hue_rotated(216), turned);
    sheet->source()->touch();  // the sheet's pixels changed: a fresh copy
    // The old copy is still held by turned, so a new one cannot happen to get its address and the
    // comparison is sound.
    EXPECT_NE(region.hue_rotated(216), turned);
}

TEST(Display, FilteredBatchAndImageDrawTurnedColours) {
    Application app(headless());
    auto red = Texture::solid(20, 20, 0xFF0000);
    auto img = std::make_shared<Image>(red);
    img->filter = std::make_shared<HueFilter>(1.0);
    auto batch = std::make_shared<MeshBatch>();
    batch->add_texture(red, 0, 0);
    batch->add_texture(red, 30, 0);
    batch->set_position(100, 0);
    batch->filter = std::make_shared<HueFilter>(1.0);
    app.stage().add_child(img);
    app.stage().add_child(batch);
    const auto px = app.capture();
    // 180 degrees is the same turn as the filters' 1.0.
    const Color expected = HueFilter::rotate(0xFF0000, 180);
    // One point falls in the image and one in each batch piece: the batch starts at x 100, so its
    // pieces span 100 to 120 and 130 to 150.
    for (auto [x, y] : {std::pair{10, 10}, std::pair{110, 10}, std::pair{140, 10}}) {
        const Color c = pixel(px, x, y);
        EXPECT_NEAR(red_of(c), red_of(expected), 2) << x;
        EXPECT_NEAR(green_of(c), green_of(expected), 2) << x;
        EXPECT_NEAR(blue_of(c), blue_of(expected), 2) << x;
    }
}

TEST(Display, RenderTextureKeepsWhatWasDrawnIntoIt) {
    Application app(headless());
    RenderTexture rt(64, 64);
    Quad green(32, 32, 0x00FF00);
    // The square covers 16 to 48 of the 64 by 64 target. With the image at (100, 100), stage point
    // (132, 132) is inside it and (104, 104) is still empty.
    green.set_position(16, 16);
    rt.draw(green);
    auto img = std::make_shared<Image>(rt.texture());
    img->set_position(100, 100);
    app.stage().add_child(img);
    const auto px = app.capture();
    EXPECT_EQ(pixel(px, 100 + 32, 100 + 32), 0x00FF00u);
    EXPECT_EQ(pixel(px, 100 + 4, 100 + 4), 0x000000u);
    // The image is left alone: it shows the target's own texture, so clearing the target must be
    // visible in the next shot.
    rt.clear();
    EXPECT_EQ(pixel(app.capture(), 100 + 32, 100 + 32), 0x000000u);
}

TEST(Display, ContainerBoundsFollowTransformsAndSetWidthScales) {
    Sprite box;
    auto q = std::make_shared<Quad>(100, 50);
    q->set_position(10, 20);
    box.add_child(q);
    box.set_scale(2);
    EXPECT_DOUBLE_EQ(box.width(), 100 * 2);
    EXPECT_DOUBLE_EQ(box.bounds().x, 10 * 2);
    // The width is divided by the unscaled 100, not by the current 200, so the new scale is 0.5
    // and replaces the 2.
    box.set_width(50);
    EXPECT_DOUBLE_EQ(box.scale_x, 50.0 / 100);
    // Moving a child to another parent takes it out of the first.
    Sprite other;
    other.add_child(q);
    EXPECT_EQ(box.num_children(), 0);
    EXPECT_EQ(q->parent(), &other);
}

TEST(Display, TextFieldRebuildsOnlyWhenTextOrFormatChange) {
    Application app(headless());
    auto field = std::make_shared<TextField>(300, 80, "ジュエル", "yasashisa", 24, colors::white);
    app.stage().add_child(field);
    app.capture();
    EXPECT_EQ(field->render_count(), 1);
    field->set_text("ジュエル");
    // Setting a value the field already has must not count as a change.
    field->set_color(colors::white);
    app.capture();
    EXPECT_EQ(field->render_count(), 1);
    field->set_text("カード");
    app.capture();
    // The capture just before gives the new text its own rendering, so the size change adds
    // another: 1 + 1 + 1 = 3.
    field->set_font_size(30);
    app.capture();
    EXPECT_EQ(field->render_count(), 3);
}

TEST(Display, TextFieldRendersAgainOnlyWhenTheWindowScaleChanges) {
    TextField field(200, 40, "ジュエル", "yasashisa", 24, colors::white);
    // A renderer over a plain surface lets the test choose the content scale itself, without an
    // Application.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 480, 160, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    ASSERT_NE(r, nullptr);
    {
        // The painter lives in an inner block so that it is gone before its renderer and surface
        // are destroyed.
        Sdl_painter painter(r);
        painter.set_content_scale(2.0);
        painter.render_tree(field, Matrix::scaling(2, 2));
        painter.render_tree(field, Matrix::scaling(2, 2));
        EXPECT_EQ(field.render_count(), 1);
        painter.set_content_scale(2.05);  // within a quarter step: no new rendering
        painter.render_tree(field, Matrix::scaling(2.05, 2.05));
        EXPECT_EQ(field.render_count(), 1);
        painter.set_content_scale(1.0);
        painter.render_tree(field, Matrix{});
        EXPECT_EQ(field.render_count(), 2);
        EXPECT_EQ(field.lines().size(), 1u);  // the layout is the stage's, whatever the scale
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}

}  // namespace
}  // namespace kolvex::platform

namespace kolvex::platform {
namespace {

// One thread is one device: two headless applications side by side, each with its own clock,
// stage and current application, draw the same picture.
TEST(Application, TwoDevicesOnTwoThreadsRunIndependently) {
    // Everything the device uses is created and destroyed inside its own thread; only the results
    // leave, through references.
    auto device = [](std::vector<std::uint32_t>& out, long long& frames, bool& own_current) {
        Application app(headless());
        auto text = std::make_shared<TextField>(300, 80, "ジュエルを選ぼう。", "yasashisa", 24, colors::white);
        auto q = std::make_shared<Quad>(50, 50, 0x00FF00);
        app.stage().add_child(text);
        app.stage().add_child(q);
        // A moving quad ties the picture to the clock: the two shots can match only if both clocks
        // advanced alike.
        app.juggler().tween(q.get(), 0.2).animate(q->x, 200);
        app.step(10);
        own_current = Application::current() == &app;
        frames = app.juggler().frame_count();
        out = app.capture();
    };
    std::vector<std::uint32_t> a, b;
    long long fa = 0, fb = 0;
    bool ca = false, cb = false;
    // std::thread copies its arguments, so std::ref is needed for the results to reach these
    // variables. They are read only after join().
    std::thread t1(device, std::ref(a), std::ref(fa), std::ref(ca));
    std::thread t2(device, std::ref(b), std::ref(fb), std::ref(cb));
    t1.join();
    t2.join();
    EXPECT_EQ(fa, 10);
    EXPECT_EQ(fb, 10);
    EXPECT_TRUE(ca && cb);
    // Two empty pictures would also be equal, so the comparison needs this check first.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_EQ(Application::current(), nullptr);  // this thread has none
}

}  // namespace
}  // namespace kolvex::platform
