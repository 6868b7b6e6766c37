#pragma once
// The touches a player makes to follow the tutorial: for the row on show, the next button, the
// decide button, or the drag of the named card or monster the row's masks allow. Shared by the
// tests that walk the tutorial on a battle board and from the home screen.
#include <memory>
#include <utility>
#include <vector>

#include "battle/B_d.h"
#include "battle/Emotion_button.h"
#include "core/S_d.h"
#include "platform/app/Application.h"
#include "platform/display/Sprite.h"
#include "scenes/Battle.h"
#include "scenes/Battle_tutorial.h"
#include "utls/Card.h"

namespace kolvex::test {

class Tutorial_touches {
public:
    Tutorial_touches(platform::Application& app, Battle& battle) : app_(app), battle_(battle) {}

    // A stage point where a touch lands on `o` (or inside it): overlapping cards hide parts of
    // each other, so the middle is not always one.
    static platform::Point touch_point_of(platform::Application& app, const platform::DisplayObject& o) {
        const platform::Rect r = o.local_bounds();
        for (double fy : {0.5, 0.3, 0.7})
            for (double fx : {0.5, 0.7, 0.85, 0.3, 0.15}) {
                const platform::Point at = o.local_to_global({r.x + r.width * fx, r.y + r.height * fy});
                for (platform::DisplayObject* hit = app.stage().hit_test_stage(at.x, at.y); hit; hit = hit->parent())
                    if (hit == &o) return at;
            }
        return o.local_to_global({r.x + r.width / 2, r.y + r.height / 2});
    }
    // The middle of a place's touch rectangle.
    static platform::Point place_centre(int side, int place) {
        const auto& r = B_d::area_place_A[static_cast<std::size_t>(side)][static_cast<std::size_t>(place)];
        return {r[0] + r[2] / 2.0, r[1] + r[3] / 2.0};
    }

    Battle_tutorial& guide() { return *battle_.tutorial; }
    const Value& row() { return S_d::tutorial_data()[static_cast<std::size_t>(guide().shown_row())]; }
    static const std::vector<std::shared_ptr<Card>>& hand() { return B_d::hand_A[static_cast<std::size_t>(B_d::player())]; }
    std::shared_ptr<Card> card_with_id(int id) {
        for (const auto& c : hand())
            if (c->total_card_number == id) return c;
        return nullptr;
    }
    static bool input_open() { return !S_d::exe() && B_d::mover() == 0 && B_d::now_phase() > 0 && !B_d::end(); }

    // A tap and a drag on the stage, with the frames they take.
    void tap(double x, double y) {
        app_.tap(x, y);
        app_.step(3);
    }
    void drag(double x1, double y1, double x2, double y2) {
        app_.drag(x1, y1, x2, y2, -1, 10);
        app_.step(13);
    }

    // The touch the shown row asks for; false when the row asks for none yet.
    bool do_row() {
        if (guide().next_ready()) {
            const platform::Point at = touch_point_of(app_, *B_d::emotion_button_A.front());
            tap(at.x, at.y);
            return true;
        }
        if (B_d::now_phase() == 0) {
            if (!guide().confirm_armed() || S_d::exe()) return false;
            tap(435, 360);
            return true;
        }
        if (!input_open()) return false;
        const Value& r = row();
        const int only = r[9].is_number_integer() ? r[9].get<int>() : 0;
        const auto drops = flagged(r[10]);
        const auto actors = flagged(r[11]);
        const auto targets = flagged(r[6]);
        if (std::shared_ptr<Card> card = card_with_id(only); card && !drops.empty()) {
            const platform::Point from = touch_point_of(app_, *card), to = place_centre(drops[0].first, drops[0].second);
            drag(from.x, from.y, to.x, to.y + 60);
            return true;
        }
        if (!actors.empty() && !targets.empty()) {
            const int a = actors[0].second;
            const platform::Point from = a == 4 ? place_centre(0, 4) : place_centre(0, a);
            const platform::Point to = place_centre(targets[0].first, targets[0].second);
            drag(from.x, from.y, to.x, to.y);
            return true;
        }
        if (r[5] == 1) {
            tap(435, 360);
            return true;
        }
        return false;
    }

private:
    // The (side, place) pairs a row's mask flags.
    static std::vector<std::pair<int, int>> flagged(const Value& mask) {
        std::vector<std::pair<int, int>> out;
        for (int s = 0; s < 2 && mask.is_array() && s < static_cast<int>(mask.size()); ++s)
            for (int p = 0; p < 6 && mask[static_cast<std::size_t>(s)].is_array() &&
                            p < static_cast<int>(mask[static_cast<std::size_t>(s)].size());
                 ++p)
                if (mask[static_cast<std::size_t>(s)][static_cast<std::size_t>(p)] == true) out.emplace_back(s, p);
        return out;
    }

    platform::Application& app_;
    Battle& battle_;
};

}  // namespace kolvex::test
