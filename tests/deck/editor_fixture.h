#pragma once
// The deck editor opened from home by a tap on its tab, with touch helpers that aim at the
// editor's pieces the way a player's finger would (the centre of what is drawn).
#include <string>

#include "home/home_fixture.h"
#include "scenes/Decking.h"
#include "scenes/Decking_tile.h"
#include "utls/New_button.h"

namespace kolvex::test {

class Editor_fixture : public Home_fixture {
protected:
    void SetUp() override {
        Home_fixture::SetUp();
        // Plain stand-ins for the pictures the player touches (the Jewels and the show-all check).
        auto& store = *G_d::asset_manager_1();
        for (const char* key : {"topaz", "sapphire", "ruby", "emerald", "amethyst", "check_on", "check_off",
                                "white_rect"})
            store.add_texture(key, platform::Texture::solid(100, 100, 0x808080));
    }

    // Home, then the deck tab, settled.
    void open_editor() {
        start_home();
        tap_tab("deck");
        ASSERT_TRUE(run_until([&] { return !title->switching() && !S_d::exe(); }, 300));
        ASSERT_EQ(scene_name(), "Decking");
    }
    Decking& editor() const { return static_cast<Decking&>(*title->mode_A[0]); }

    static platform::Point centre_of(const platform::DisplayObject& o) {
        const platform::Rect r = o.local_bounds();
        return o.local_to_global({r.x + r.width / 2, r.y + r.height / 2});
    }
    void touch(int phase_frames_between, platform::Point from, platform::Point to) {
        app->inject_touch(1, platform::TouchPhase::began, from.x, from.y);
        frames(1);
        if (to.x != from.x || to.y != from.y) {
            app->inject_touch(1, platform::TouchPhase::moved, to.x, to.y);
            frames(1);
        }
        if (phase_frames_between > 0) frames(phase_frames_between);
        app->inject_touch(1, platform::TouchPhase::ended, to.x, to.y);
        frames(1);
    }
    void tap(platform::Point p) { touch(0, p, p); }
    void tap(const platform::DisplayObject& o) { tap(centre_of(o)); }
    void hold(const platform::DisplayObject& o, int held_frames) {
        const platform::Point p = centre_of(o);
        touch(held_frames, p, p);
    }
    void tap_control(const std::string& name) {
        platform::DisplayObject* o = control(name);
        ASSERT_NE(o, nullptr) << name;
        tap(*o);
    }
    platform::DisplayObject* control(const std::string& name) const {
        if (auto b = editor().s_button(name)) return b.get();
        if (auto i = editor().s_image(name)) return i.get();
        for (const auto& tile : editor().deck_button_A)
            if (tile->name == name) return tile.get();
        return nullptr;
    }
    // The first white cell on the collection's visible rows, or null.
    deck_editor::Card_each* white_cell() const {
        Decking& ed = editor();
        for (int i = 0; i < ed.down_page_size(); ++i) {
            auto& cell = ed.book_A[static_cast<std::size_t>(i)];
            if (cell->card_number != Decking_model::empty_cell && !cell->cant_add && cell->parent()) return cell.get();
        }
        return nullptr;
    }
    bool settle(int limit = 200) { return run_until([] { return !S_d::exe(); }, limit); }
    // Frames for a window movement to end.
    void let_windows_move() { frames(30); }
};

}  // namespace kolvex::test
