#pragma once
// Replay_button: one entry of the saved replay list: a background by the result text
// ("replay_win", "replay_lose", "replay_draw"), three lines (kind and date, "vs " and the
// opponent, "ID:" and the id) and the key picture shown while the entry is locked. The pivot is
// the background's centre. lock() and unlock() change the view only; the owner saves.
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/value.h"
#include "utls/New_Sprite.h"

namespace kolvex {

class Replay_button : public New_Sprite {
public:
    explicit Replay_button(const std::string& result_text);

    // entry: [connect type, id, result, opponent, date]; locked: the saved "replay_save" list.
    void set_data(const Value& entry, const Value& locked);
    void lock();
    void unlock();

    // "レート戦" / "Ranked", "フリー戦" / "Free", "フレンド戦" / "Room"; "" for another type.
    static std::string kind_text(const std::string& connect_type, bool english);

    std::string id;
    bool locking = false;
    std::shared_ptr<platform::Image> back;
    std::shared_ptr<platform::TextField> field;
    std::shared_ptr<platform::Image> key;
};

}  // namespace kolvex
