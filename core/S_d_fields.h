/*
 * Keeps the values behind S_d's accessors in one struct whose member initialisers are the state a
 * device starts from. The struct is private to S_d, so other code reaches it only through S_d's
 * own methods, which get it from fields(). Some members work in pairs: save_place and local_store
 * together select the save record, and for_trace and trace_text together hold the debug trace. The
 * service pointers start null and need a test or a creation step before use, as in local_store().
 */
#pragma once
// The storage behind S_d's accessors, shared by the S_d*.cpp files only.
#include "core/S_d.h"
#include "core/Settings.h"
#include "platform/backend/BackendClient.h"
#include "platform/store/KeyValueStore.h"
#include "utls/Sfmt.h"

namespace kolvex {

struct S_d::Fields {
    std::string plathome = "";
    std::string device = "iphone";
    std::string android_os = "";
    double version = 1;
    bool english = false;
    bool skip_frame = true;
    std::string save_place = "0";
    // Copied from the settings when the struct is built, so a later change of the settings does
    // not reach it.
    std::string domain = Settings::current().web_base;
    double match_ver = 3.2;
    std::string random_str = "123456789QWERTYUPASDFGHJKLZXCVBNMqertuipadfghjkbnm";
    std::array<int, 4> card_price{30, 100, 200, 6000};
    std::array<int, 4> card_apple{2, 5, 10, 500};
    bool touroku = true;
    bool start_top = false;
    bool debug = false;
    bool ai_debug = false;
    bool debug_online = false;
    bool make_atlas = false;
    int debug_type = 1;
    int enemy_num = 1;
    int enemy_level = 2;
    bool loading_short_cut = true;
    Value card_data_sort = Value::array();
    Value card_data_number = Value::array();
    std::shared_ptr<SoundManagerS> sound_managers{};
    std::shared_ptr<platform::Notifications> notice{};
    std::shared_ptr<platform::BackendClient> gs{};
    std::shared_ptr<platform::BackendRequestBuilder> gs_request{};
    bool gs_connecting = false;
    std::shared_ptr<platform::MessageChannel> toChild{};
    std::shared_ptr<platform::MessageChannel> toMain{};
    std::shared_ptr<Sfmt> random{};
    bool exe = false;
    bool option_exe = false;
    Point touch_point{};
    std::string sound_stock = "";
    std::string battling_battle_mode = "online";
    std::string cpu_string = "";
    bool erace_trelvik = false;
    bool none_save = false;
    bool resemara = false;
    bool ai = true;
    bool marigan = true;
    bool tutorial = false;
    bool tumemasu = false;
    bool replay = false;
    Value replay_A = Value::array();
    std::string connect_type = "rate";
    int battle_mode = -2;
    std::string connect_type_default = "rate";
    // Null until a room is set; send_message then puts the word "null" in the room's place.
    Value room_id = nullptr;
    std::string battle_password = "";
    std::string friend_room = "";
    bool both_battle = false;
    std::string before_opponent = "";
    std::vector<std::string> for_trace{};
    std::int64_t time = 0;
    // The lines of for_trace joined into one text; add_trace rebuilds it after each new line.
    std::string trace_text;
    std::shared_ptr<platform::KeyValueStore> local_store;
};

}  // namespace kolvex
