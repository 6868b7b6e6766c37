#pragma once
// The device's shared state: platform facts and switches, the parsed tables, the services every
// scene uses (sound, notifications, the backend client, the worker channels, the shared battle
// generator), the input locks, the kind of battle and the online state, and the save-record access.
// Every scene, view and rule reads and writes it through these static accessors; it has no
// instances. Storage is thread-local: one thread is one device, so two devices can play each other
// in one process. Defaults hold from the thread's first access until something writes them.
//
// Operations are grouped by file: S_d_tables.cpp (the start-up parse), S_d_save.cpp (the save
// record), S_d_services.cpp (row-set replies, rating, dates, list texts, the trace, prepare),
// S_d_backend.cpp (the four backend events), S_d_display.cpp (prepare, image_change).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/value.h"

namespace kolvex {

class SoundManagerS;
class Sfmt;

namespace platform {
class BackendClient;
class BackendRequestBuilder;
class Image;
class KeyValueStore;
class MessageChannel;
class Notifications;
class UrlVariables;
}  // namespace platform

namespace s_d_detail {
// The number S_d::tables_version reads; moved only by S_d's table set-ups.
extern constinit thread_local std::uint64_t card_skill_version;
}  // namespace s_d_detail

class S_d {
public:
    using Point = platform::Point;
    using SavePairs = std::vector<std::pair<std::string, Value>>;
    // Looks up an embedded table's text by name ("C_card_data"); empty when there is none.
    using TableSource = std::function<std::string_view(std::string_view)>;

    S_d() = delete;

    // Platform facts and settings
    static const std::string& plathome();
    static void plathome(std::string value);
    static const std::string& device();
    static void device(std::string value);
    static const std::string& android_os();
    static void android_os(std::string value);
    static double version();
    static void version(double value);
    static bool english();
    static void english(bool value);
    static bool skip_frame();
    static void skip_frame(bool value);
    static const std::string& save_place();
    static void save_place(std::string value);
    static const std::string& domain();
    static void domain(std::string value);
    static double match_ver();
    static void match_ver(double value);
    static const std::string& random_str();
    static void random_str(std::string value);
    static const std::array<int, 4>& card_price();
    static const std::array<int, 4>& card_apple();
    static void card_apple(std::array<int, 4> value);
    static bool touroku();
    static void touroku(bool value);
    static bool start_top();
    static void start_top(bool value);

    // Developer switches (all off in the shipped program)
    static bool debug();
    static void debug(bool value);
    static bool ai_debug();
    static void ai_debug(bool value);
    static bool debug_online();
    static void debug_online(bool value);
    static bool make_atlas();
    static void make_atlas(bool value);
    static int debug_type();
    static void debug_type(int value);
    static int enemy_num();
    static void enemy_num(int value);
    static int enemy_level();
    static void enemy_level(int value);
    static bool loading_short_cut();
    static void loading_short_cut(bool value);

    // Parsed tables (lists of rows; empty until parse_tables, after which each is parsed when it is
    // first read; see parse_tables)
    static const Value& card_data();
    static void card_data(Value value);
    static const Value& skill_data();
    static void skill_data(Value value);
    // This thread's count of card and skill table replacements (1 before the first; every
    // parse_tables or defer_tables counts as one): typed facts read off those two tables are read
    // again when it moves.
    static std::uint64_t tables_version() { return s_d_detail::card_skill_version; }
    static const Value& tutorial_data();
    static void tutorial_data(Value value);
    static const Value& gem_data();
    static void gem_data(Value value);
    static const Value& face_data();
    static void face_data(Value value);
    static const Value& crypt_data();
    static void crypt_data(Value value);
    static const Value& battle_data();
    static void battle_data(Value value);
    static const Value& cpu_data();
    static void cpu_data(Value value);
    static const Value& yougosyu_data();
    static void yougosyu_data(Value value);
    static const Value& card_data_sort();
    static void card_data_sort(Value value);
    static const Value& card_data_number();
    static void card_data_number(Value value);

    // Services (unset until their owner creates them)
    static const std::shared_ptr<SoundManagerS>& sound_managers();
    static void sound_managers(std::shared_ptr<SoundManagerS> value);
    static const std::shared_ptr<platform::Notifications>& notice();
    static void notice(std::shared_ptr<platform::Notifications> value);
    static const std::shared_ptr<platform::BackendClient>& gs();
    static void gs(std::shared_ptr<platform::BackendClient> value);
    static const std::shared_ptr<platform::BackendRequestBuilder>& gs_request();
    static void gs_request(std::shared_ptr<platform::BackendRequestBuilder> value);
    static bool gs_connecting();
    static void gs_connecting(bool value);
    static const std::shared_ptr<platform::MessageChannel>& toChild();
    static void toChild(std::shared_ptr<platform::MessageChannel> value);
    static const std::shared_ptr<platform::MessageChannel>& toMain();
    static void toMain(std::shared_ptr<platform::MessageChannel> value);
    static const std::shared_ptr<Sfmt>& random();
    static void random(std::shared_ptr<Sfmt> value);

    // Input and screen state
    static bool exe();
    static void exe(bool value);
    static bool option_exe();
    static void option_exe(bool value);
    static Point touch_point();
    static void touch_point(Point value);
    static const std::string& sound_stock();
    static void sound_stock(std::string value);
    static const std::string& battling_battle_mode();
    static void battling_battle_mode(std::string value);
    static const std::string& cpu_string();
    static void cpu_string(std::string value);
    static bool erace_trelvik();
    static void erace_trelvik(bool value);
    static bool none_save();
    static void none_save(bool value);
    static bool resemara();
    static void resemara(bool value);

    // Kind of battle
    static bool ai();
    static void ai(bool value);
    static bool marigan();
    static void marigan(bool value);
    static bool tutorial();
    static void tutorial(bool value);
    static bool tumemasu();
    static void tumemasu(bool value);
    static bool replay();
    static void replay(bool value);
    static const Value& replay_A();
    static void replay_A(Value value);
    static const std::string& connect_type();
    static void connect_type(std::string value);

    // Online play
    static int battle_mode();
    static void battle_mode(int value);
    static const std::string& connect_type_default();
    static void connect_type_default(std::string value);
    static const Value& room_id();
    static void room_id(Value value);
    static const std::string& battle_password();
    static void battle_password(std::string value);
    static const std::string& friend_room();
    static void friend_room(std::string value);
    static bool both_battle();
    static void both_battle(bool value);
    static const std::string& before_opponent();
    static void before_opponent(std::string value);

    // Debug trace and stopwatch
    static const std::vector<std::string>& for_trace();
    static void for_trace(std::vector<std::string> value);
    static std::int64_t time();
    static void time(std::int64_t value);


    // Column 1 of a row of the configuration table crypt_data (row 7 the scrambling key, 13 its
    // marker, 15 the notification id, 16 and 22 the store pages); "" when the row has none.
    static std::string config(int row);

    // --- Tables (S_d_tables.cpp) ---
    // Sets up the nine tables (cards, skills, tutorial, Jewels, name filter, configuration, battle,
    // CPU, glossary) from the embedded texts: each is parsed when it is first read on this thread,
    // and its problems are logged then; the configuration rows 7, 13, 15, 16 and 22 hold the
    // settings as they were at this call, and the glossary is sorted. Called once by the program
    // entry before the first scene; calling it again brings every table back to its embedded text.
    // A missing table is logged and parses as no rows. A table set by its setter stays as set.
    static void parse_tables();
    // The same from another source, which need not outlive the call: every table is parsed now, in
    // the order above.
    static void parse_tables(const TableSource& source);
    // parse_tables() from another source, which must answer as long as this thread may read a
    // table it has not read yet (until the next parse_tables or defer_tables).
    static void defer_tables(TableSource source);

    // --- Save record (S_d_save.cpp) ---
    // The local store of this device; opened in the user's data folder on first use unless a test
    // or tool installed another. Two devices in one process need one store each, or they share one
    // save record.
    // The device's store; the player's own store in the user's data folder unless a store was
    // set first (the tools and tests set a store of their own).
    static platform::KeyValueStore& local_store();
    static bool has_local_store();
    static void local_store(std::shared_ptr<platform::KeyValueStore> store);
    // The property that holds the record.
    static constexpr const char* kRecordProperty = "all_data_none";
    // True when the store named by save_place holds a non-empty record.
    static bool has_save_record();
    // Writes a whole record (the first record of a registration, an account transfer).
    static void write_record(const Value& record);
    // Sets each key in list order (a later pair wins) and writes the whole record at once. Without a
    // record nothing is written (the record is only ever created whole) and the refusal is logged.
    static void save_data(const SavePairs& pairs);
    // The stored value of a key, a copy; null when the key (or the record) is absent.
    static Value load_data(const std::string& key);
    // The whole stored record, a copy; null when there is none.
    static Value load_record();
    static void change_money(int change);
    static void change_apple(int change);
    static void set_rate(int value);
    // Stopwatch for the debug trace.
    static void set_time();
    static void get_time();

    // --- Small services (S_d_services.cpp) ---
    // The rows of a row-set reply variable, with the values converted to numbers, lists and
    // Booleans; an absent or malformed variable gives an empty list and a log line.
    static Value network_data(const platform::UrlVariables& reply, const std::string& name);
    // [change on a win, change on a loss] of a ranked battle.
    static std::array<int, 2> rate_calc(int own, int opponent);
    static Value clone(const Value& value);
    // Local-time day numbers and seconds of the server's date texts; a text that is no date gives 0
    // and a log line.
    static double time_make(const std::string& text);
    static double time_make_t(const std::string& text);
    static double time_make_for_reward(const std::string& text);
    // The compact list texts the online messages carry (one level of inner lists).
    static Value string_to_array(const std::string& text);
    // Keeps the last 15 lines; trace_text() is them, each followed by a line feed.
    static void add_trace(const std::string& text);
    static const std::string& trace_text();

    // --- Display helpers (S_d_display.cpp) ---
    // Once, after the interface and card atlases have loaded: a fresh shared generator from the
    // platform's random numbers, the three text fields of G_d, and the card-art regions
    // "monster_card_N" (80 x 74 layout units at the picture's corner moved by the card's crop
    // offsets) plus "deck_background_2" and "card_background_2" in the atlas "tex_2" of
    // asset_manager_2. A creature picture tex_2 lacks comes from its own file,
    // card_art/monster_N.png, painted at a higher density: "monster_N" and its cut then go into
    // the store itself.
    static void prepare();
    // Gives the image the named texture of the G_d store with that field name, at scale 1 with a
    // centred pivot kept centred, then scale sx, sy, or the previous scale when sx is -1. A missing
    // store or texture leaves the image as it was (logged).
    static void image_change(platform::Image& image, const std::string& store, const std::string& texture,
                             double sx = -1, double sy = -1);

    // --- Backend events (S_d_backend.cpp); each sends exactly one event through gs_request ---
    static void send_message(const std::string& payload);
    static void challenge_set();
    static void challenge_win();
    static void challenge_delete();

private:
    struct Fields;
    static Fields& fields();
};

}  // namespace kolvex
