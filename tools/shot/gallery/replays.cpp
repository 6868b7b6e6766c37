// Gallery scenes of stored battles and the ranking, over the home hub of a returning player:
// "replays" (the replay window with a full saved list, two entries locked), "ranking" (the ranking
// window with ties at the top and more rows than the frame holds, from a scripted web server), and
// "replay_battle" (a recorded online battle played back; automatic playback is switched on at
// frame 300: shoot about 1000 frames for the middle, 20000 for the end).
#include <filesystem>
#include <memory>
#include <string>

#include "core/S_d.h"
#include "core/Save_record.h"
#include "core/WebServer.h"
#include "platform/display/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Ranking.h"
#include "scenes/Recorded_battle.h"
#include "scenes/Replay_button.h"
#include "scenes/Replaying.h"
#include "scenes/Title.h"
#include "tools/shot/Gallery.h"
#include "tools/shot/gallery/gallery_record.h"
#include "utls/Text_input.h"
#include "tools/shot/gallery/toolkit_world.h"

namespace {
using namespace kolvex;

void prepare_record(const char* folder_name) {
    Value record = shot::gallery_record(folder_name);
    record["archive"] = shot::beaten_archive();
    const char* types[] = {"rate", "free", "friend"};
    const char* results[] = {"勝利", "敗北", "引分", "勝利"};
    const char* names[] = {"ルーク", "ハナ", "Sora", "タケシ", "Mika"};
    Value list = Value::array();
    for (int i = 0; i < 10; ++i) {
        const std::string type = types[i % 3];
        const std::string id = std::string(1, type == "rate" ? 'r' : type == "free" ? 'f' : 'k') + "Q" + std::to_string(7300 + i * 37).substr(0, 3);
        list.push_back(Value::array({type, id, results[i % 4], names[i % 5], "3/" + std::to_string(14 - i) + " 2" + std::to_string(i % 4) + ":0" + std::to_string(i)}));
    }
    record["replay"] = list;
    record["replay_save"] = Value::array({list[1][1], list[4][1]});
    S_d::write_record(record);
}

shot::GalleryScene hub_scene(const char* folder, std::function<void(Title&)> then) {
    return [folder, then](platform::Application& app) {
        shot::setup_toolkit_world(app);
        prepare_record(folder);
        app.start([then](platform::Application&) {
            auto root = std::make_shared<platform::Sprite>();
            auto title = std::make_shared<Title>();
            root->add_child(title);
            title->start();
            then(*title);
            return root;
        });
    };
}

std::string ranking_reply() {
    const int rates[] = {1812, 1812, 1745, 1690, 1690, 1690, 1633, 1601, 1588, 1560, 1542, 1530, 1511, 1500, 1500, 1497, 1480};
    const char* names[] = {"ルーク", "ハナ", "Sora", "タケシ", "Mika", "ユウキ", "Ren", "アオイ", "Kenta",
                           "サクラ", "Daichi", "ミナミ", "Haru", "リョウ", "Yui", "カイ", "Nao"};
    Value rows = Value::array();
    for (std::size_t i = 0; i < std::size(rates); ++i) rows.push_back({{"rate", rates[i]}, {"name", names[i]}});
    return "ranking=" + platform::UrlVariables::escape(rows.dump());
}

const shot::GalleryEntry replays_entry("replays", hub_scene("kolvex-shot-replays", [](Title& title) {
    auto window = open_replays(title, title, [] { S_d::exe(false); });
    window->text_input_id->set_text(window->replay_button_A[2]->id);
}));

const shot::GalleryEntry ranking_entry("ranking", hub_scene("kolvex-shot-ranking", [](Title& title) {
    WebServer::set_transport([](const std::string&, const platform::HttpClient::Fields&, WebServer::Done done,
                                WebServer::Failed) {
        if (done) done(platform::UrlVariables::decode(ranking_reply()));
    });
    open_ranking(title, title, [] { S_d::exe(false); });
}));

const shot::GalleryEntry replay_battle_entry("replay_battle", [](platform::Application& app) {
    // Played before the world is set up: the headless battle uses a clock and stores of its own.
    const Value record = record_of(play_online(3), "rQ731");
    hub_scene("kolvex-shot-replay-battle", [record](Title& title) {
        S_d::replay_A(Value::array({record}));
        S_d::replay(true);
        S_d::exe(true);
        title.battle_start();
    })(app);
    app.tap(430, 760, 300);
});

}  // namespace
