/*
 * Keeps the device's shared settings, services and session state in one set of fields per thread
 * and exposes them through static accessors of the same name, one to read and usually one to
 * write. Every accessor goes through fields() and so reaches only the calling thread's set,
 * without a lock. Setters store what they are given: they check no range, notify nobody and change
 * no other field. Code that needs several fields to agree must set each of them itself.
 */
#include "core/S_d.h"

#include "core/S_d_fields.h"

namespace kolvex {

S_d::Fields& S_d::fields() {
    // Built when a thread first calls any accessor and destroyed when that thread ends, so a
    // reference from a getter must not outlive the thread. A new thread starts from the initial
    // values and not from a copy of its creator's.
    thread_local Fields f;
    return f;
}

// Texts are returned by reference to the live field: after the setter runs, a reference taken
// earlier reads the new text. Copy the text when the old one is still needed, for instance to
// restore it.
const std::string& S_d::plathome() { return fields().plathome; }
// The text is taken by value and moved in, so a caller passing a temporary pays for no extra copy.
void S_d::plathome(std::string value) { fields().plathome = std::move(value); }
const std::string& S_d::device() { return fields().device; }
void S_d::device(std::string value) { fields().device = std::move(value); }
const std::string& S_d::android_os() { return fields().android_os; }
void S_d::android_os(std::string value) { fields().android_os = std::move(value); }
// Numbers and flags are returned by value, so unlike the texts they are snapshots that later
// setter calls do not change.
double S_d::version() { return fields().version; }
void S_d::version(double value) { fields().version = value; }
bool S_d::english() { return fields().english; }
void S_d::english(bool value) { fields().english = value; }
bool S_d::skip_frame() { return fields().skip_frame; }
void S_d::skip_frame(bool value) { fields().skip_frame = value; }
const std::string& S_d::save_place() { return fields().save_place; }
void S_d::save_place(std::string value) { fields().save_place = std::move(value); }
const std::string& S_d::domain() { return fields().domain; }
void S_d::domain(std::string value) { fields().domain = std::move(value); }
double S_d::match_ver() { return fields().match_ver; }
void S_d::match_ver(double value) { fields().match_ver = value; }
const std::string& S_d::random_str() { return fields().random_str; }
void S_d::random_str(std::string value) { fields().random_str = std::move(value); }
// Has no setter beside it, unlike card_apple below.
const std::array<int, 4>& S_d::card_price() { return fields().card_price; }
const std::array<int, 4>& S_d::card_apple() { return fields().card_apple; }
// The four numbers are replaced together; to change one, copy the array from the getter, edit the
// copy and set it back.
void S_d::card_apple(std::array<int, 4> value) { fields().card_apple = std::move(value); }
bool S_d::touroku() { return fields().touroku; }
void S_d::touroku(bool value) { fields().touroku = value; }
bool S_d::start_top() { return fields().start_top; }
void S_d::start_top(bool value) { fields().start_top = value; }
// The debug switches are independent fields: turning this one off leaves ai_debug, debug_online
// and debug_type as they were.
bool S_d::debug() { return fields().debug; }
void S_d::debug(bool value) { fields().debug = value; }
bool S_d::ai_debug() { return fields().ai_debug; }
void S_d::ai_debug(bool value) { fields().ai_debug = value; }
bool S_d::debug_online() { return fields().debug_online; }
void S_d::debug_online(bool value) { fields().debug_online = value; }
bool S_d::make_atlas() { return fields().make_atlas; }
void S_d::make_atlas(bool value) { fields().make_atlas = value; }
int S_d::debug_type() { return fields().debug_type; }
void S_d::debug_type(int value) { fields().debug_type = value; }
int S_d::enemy_num() { return fields().enemy_num; }
void S_d::enemy_num(int value) { fields().enemy_num = value; }
int S_d::enemy_level() { return fields().enemy_level; }
void S_d::enemy_level(int value) { fields().enemy_level = value; }
bool S_d::loading_short_cut() { return fields().loading_short_cut; }
void S_d::loading_short_cut(bool value) { fields().loading_short_cut = value; }
// Returned by reference so that reading an entry does not copy the whole value. Setting a new
// value destroys the old contents, so references to entries inside it must not be kept across the
// setter.
const Value& S_d::card_data_sort() { return fields().card_data_sort; }
void S_d::card_data_sort(Value value) { fields().card_data_sort = std::move(value); }
const Value& S_d::card_data_number() { return fields().card_data_number; }
void S_d::card_data_number(Value value) { fields().card_data_number = std::move(value); }
// The services are held by shared pointer: setting another one drops only this thread's share, and
// the old object lives on while somebody else holds a copy. An empty pointer is accepted too, so
// test before use.
const std::shared_ptr<SoundManagerS>& S_d::sound_managers() { return fields().sound_managers; }
void S_d::sound_managers(std::shared_ptr<SoundManagerS> value) { fields().sound_managers = std::move(value); }
const std::shared_ptr<platform::Notifications>& S_d::notice() { return fields().notice; }
void S_d::notice(std::shared_ptr<platform::Notifications> value) { fields().notice = std::move(value); }
// The client and its request builder are separate slots, and gs_connecting is a plain flag;
// replacing the client updates neither of the other two.
const std::shared_ptr<platform::BackendClient>& S_d::gs() { return fields().gs; }
void S_d::gs(std::shared_ptr<platform::BackendClient> value) { fields().gs = std::move(value); }
const std::shared_ptr<platform::BackendRequestBuilder>& S_d::gs_request() { return fields().gs_request; }
void S_d::gs_request(std::shared_ptr<platform::BackendRequestBuilder> value) { fields().gs_request = std::move(value); }
bool S_d::gs_connecting() { return fields().gs_connecting; }
void S_d::gs_connecting(bool value) { fields().gs_connecting = value; }
// The slot belongs to the calling thread. A channel stored here is not found through this accessor
// on another thread, so the pointer itself has to be handed over when both sides need it.
const std::shared_ptr<platform::MessageChannel>& S_d::toChild() { return fields().toChild; }
void S_d::toChild(std::shared_ptr<platform::MessageChannel> value) { fields().toChild = std::move(value); }
const std::shared_ptr<platform::MessageChannel>& S_d::toMain() { return fields().toMain; }
void S_d::toMain(std::shared_ptr<platform::MessageChannel> value) { fields().toMain = std::move(value); }
// Copies of the pointer share one Sfmt object, so a change of its state through one holder is seen
// by all the others.
const std::shared_ptr<Sfmt>& S_d::random() { return fields().random; }
void S_d::random(std::shared_ptr<Sfmt> value) { fields().random = std::move(value); }
bool S_d::exe() { return fields().exe; }
void S_d::exe(bool value) { fields().exe = value; }
bool S_d::option_exe() { return fields().option_exe; }
void S_d::option_exe(bool value) { fields().option_exe = value; }
// The point comes as a copy; editing it changes nothing until it is passed back to the setter.
S_d::Point S_d::touch_point() { return fields().touch_point; }
void S_d::touch_point(Point value) { fields().touch_point = value; }
const std::string& S_d::sound_stock() { return fields().sound_stock; }
void S_d::sound_stock(std::string value) { fields().sound_stock = std::move(value); }
// A text of its own beside the integer battle_mode further down; setting either one leaves the
// other unchanged.
const std::string& S_d::battling_battle_mode() { return fields().battling_battle_mode; }
void S_d::battling_battle_mode(std::string value) { fields().battling_battle_mode = std::move(value); }
const std::string& S_d::cpu_string() { return fields().cpu_string; }
void S_d::cpu_string(std::string value) { fields().cpu_string = std::move(value); }
bool S_d::erace_trelvik() { return fields().erace_trelvik; }
void S_d::erace_trelvik(bool value) { fields().erace_trelvik = value; }
bool S_d::none_save() { return fields().none_save; }
void S_d::none_save(bool value) { fields().none_save = value; }
bool S_d::resemara() { return fields().resemara; }
void S_d::resemara(bool value) { fields().resemara = value; }
bool S_d::ai() { return fields().ai; }
void S_d::ai(bool value) { fields().ai = value; }
bool S_d::marigan() { return fields().marigan; }
void S_d::marigan(bool value) { fields().marigan = value; }
bool S_d::tutorial() { return fields().tutorial; }
void S_d::tutorial(bool value) { fields().tutorial = value; }
bool S_d::tumemasu() { return fields().tumemasu; }
void S_d::tumemasu(bool value) { fields().tumemasu = value; }
// Only the flag: switching it does not clear or fill replay_A, which keeps its last value until it
// is set.
bool S_d::replay() { return fields().replay; }
void S_d::replay(bool value) { fields().replay = value; }
const Value& S_d::replay_A() { return fields().replay_A; }
void S_d::replay_A(Value value) { fields().replay_A = std::move(value); }
// Setting this does not touch connect_type_default, and nothing here copies the default back; a
// caller that wants it must assign it.
const std::string& S_d::connect_type() { return fields().connect_type; }
void S_d::connect_type(std::string value) { fields().connect_type = std::move(value); }
int S_d::battle_mode() { return fields().battle_mode; }
void S_d::battle_mode(int value) { fields().battle_mode = value; }
const std::string& S_d::connect_type_default() { return fields().connect_type_default; }
void S_d::connect_type_default(std::string value) { fields().connect_type_default = std::move(value); }
// A Value and not a text like its neighbours, so it can hold a number, a text or null; check the
// type before reading it as one of them.
const Value& S_d::room_id() { return fields().room_id; }
void S_d::room_id(Value value) { fields().room_id = std::move(value); }
const std::string& S_d::battle_password() { return fields().battle_password; }
void S_d::battle_password(std::string value) { fields().battle_password = std::move(value); }
const std::string& S_d::friend_room() { return fields().friend_room; }
void S_d::friend_room(std::string value) { fields().friend_room = std::move(value); }
bool S_d::both_battle() { return fields().both_battle; }
void S_d::both_battle(bool value) { fields().both_battle = value; }
const std::string& S_d::before_opponent() { return fields().before_opponent; }
void S_d::before_opponent(std::string value) { fields().before_opponent = std::move(value); }
// The list can only be replaced as a whole here: to add a line, copy it, append to the copy and
// set it back.
const std::vector<std::string>& S_d::for_trace() { return fields().for_trace; }
void S_d::for_trace(std::vector<std::string> value) { fields().for_trace = std::move(value); }
// 64 bits wide, so values beyond 2147483647 fit; storing the result in an int would cut them off.
std::int64_t S_d::time() { return fields().time; }
void S_d::time(std::int64_t value) { fields().time = value; }

// Read-only among these accessors: the text has a getter but no setter beside it.
const std::string& S_d::trace_text() { return fields().trace_text; }

}  // namespace kolvex
