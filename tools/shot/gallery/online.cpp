// Gallery scenes of online play in the home hub, without servers (the site probe is the hub's
// own, replaced here): "online_waiting" (a ranked search under way), "online_room" (the room
// window with a typed password), "online_found" (the opponent found), "online_error" (the failure
// window) and "online_battle" (the online battle screen after the swap, dealing the mulligan, with
// a peer built from the same save record). The tab's button is tapped at frame 50; give 120
// frames or more (300 for the battle).
#include <filesystem>
#include <memory>
#include <string>

#include "core/S_d.h"
#include "core/Save_record.h"
#include "platform/display/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Battling.h"
#include "scenes/Title.h"
#include "scenes/Title_match.h"
#include "tools/shot/Gallery.h"
#include "tools/shot/gallery/gallery_record.h"
#include "tools/shot/gallery/toolkit_world.h"
#include "utls/Text_input.h"

namespace {
using namespace kolvex;

constexpr int tap_frame = 50;
constexpr int step_frame = 110;

void prepare_record() {
    Value record = shot::gallery_record("kolvex-shot-online");
    record["archive"] = shot::beaten_archive();
    record["rate"] = 1530;
    record["ban"] = false;
    S_d::write_record(record);
    S_d::battling_battle_mode("online");
}

Battling* tab_of(Title& title) { return title.mode_A.empty() ? nullptr : dynamic_cast<Battling*>(title.mode_A[0].get()); }

void tap_piece(platform::Application& app, const std::shared_ptr<platform::DisplayObject>& piece) {
    if (!piece) return;
    const platform::Rect r = piece->bounds_in(nullptr);
    app.tap(r.x + r.width / 2, r.y + r.height / 2);
}

// The step a scene takes at step_frame, once the window is open.
using Step = void (*)(platform::Application&, Title&);

shot::GalleryScene online_scene(const char* button, bool reachable, Step step = nullptr) {
    return [button, reachable, step](platform::Application& app) {
        shot::setup_toolkit_world(app);
        prepare_record();
        // The hub is made when the stage starts (its clock is the stage's).
        auto holder = std::make_shared<std::weak_ptr<Title>>();
        auto frame = std::make_shared<int>(0);
        app.add_frame_hook([&app, holder, frame, button, step] {
            const std::shared_ptr<Title> title = holder->lock();
            if (!title) return;
            ++*frame;
            if (*frame == tap_frame)
                if (Battling* tab = tab_of(*title)) tap_piece(app, tab->s_sprite(button));
            if (*frame == step_frame && step) step(app, *title);
        });
        app.start([holder, reachable](platform::Application&) {
            auto root = std::make_shared<platform::Sprite>();
            auto title = std::make_shared<Title>();
            *holder = title;
            // A site that is down answers at once; one that is up never answers here, so the
            // search stays under way.
            title->probe = [reachable](std::function<void(bool)> report) {
                if (!reachable) report(false);
            };
            root->add_child(title);
            title->start();
            return root;
        });
    };
}

void type_password(platform::Application&, Title& title) {
    if (Battling* tab = tab_of(title)) tab->text_input->type("km7q2x");
}

void found(platform::Application&, Title& title) { title.waiting_opponent(); }

// The handshake as both devices end it: the peer is this record under another name, and the
// battle screen is built, announced ready and swapped in as when the peer's "ready" came first.
void battle(platform::Application&, Title& title) {
    S_d::battle_mode(12);
    network::Handshake own = Title_match_host::saved_record(S_d::card_data().size());
    own.side = 0;
    own.seed = 1234;
    network::Handshake peer = own;
    peer.side = 1;
    peer.name = "ライバル";
    peer.player_id = "R1VA1S";
    peer.chara = 3;
    peer.rate = 1480;
    Online_battle_host::fill_battle_state(own, peer);
    title.waiting_opponent();
    title.build_online_battle();
    title.start_net_battle();
}

const shot::GalleryEntry waiting_entry("online_waiting", online_scene("battle_rate", true));
const shot::GalleryEntry room_entry("online_room", online_scene("battle_friend", true, type_password));
const shot::GalleryEntry found_entry("online_found", online_scene("battle_free", true, found));
const shot::GalleryEntry error_entry("online_error", online_scene("battle_rate", false));
const shot::GalleryEntry battle_entry("online_battle", online_scene("battle_rate", true, battle));

}  // namespace
