#pragma once
// Battle_tutorial: the tutorial driver. It walks the tutorial table (S_d::tutorial_data) one row at
// a time: on the player's turn a row is a guide step (a line, the pointing finger, the face, a
// card, the next button) that waits for the next button or opens the touches its masks allow; on
// the scripted side's turn a row gives that side's next action-log entry. Made by Battle for a
// tutorial battle with a board; the masks it gives are read by the legality rules and the touch
// input. Main thread only.
#include <memory>
#include <string>

#include "platform/display/TouchEvent.h"
#include "platform/value.h"
#include "scenes/Battle.h"

namespace kolvex {

namespace platform {
class TextField;
class Image;
}  // namespace platform

class Battle_tutorial {
public:
    explicit Battle_tutorial(Battle& battle);
    ~Battle_tutorial();
    Battle_tutorial(const Battle_tutorial&) = delete;
    Battle_tutorial& operator=(const Battle_tutorial&) = delete;

    // The table row the driver uses next (rows by position; the id column is not read).
    int tutorial_number = 0;

    // Shows row tutorial_number (+1 when `turn` is 1, a peek), then advances unless `no`.
    void tutorial_move(bool no = false, int turn = 0);
    // Takes the next row: the scripted side's entry on its turn, the next guide step on the player's.
    void tutorial_choice();
    // The next button's handler (the stamp opener serves as the next button).
    void tutorial_touch(platform::TouchEvent& event);

    // ---- what the current row allows ---------------------------------------------------------
    bool turn_end_allowed() const;
    bool confirm_armed() const { return confirm_armed_; }
    // Column 6: the drop targets of a drag from a unit, the avatar or the Jewel replace e_A.
    void restrict_action(Battle::Mask& mask) const;
    Battle::Mask rest_mask() const;  // column 11
    Battle::Mask hand_mask() const;  // column 10
    int only_card() const;            // column 9 (0 any)

    // The dispatcher hides the finger whenever an entry runs.
    void hide_finger();
    // The result panel has appeared: the guide's closing words.
    void result_shown();

    // What the guide shows now (for tests and the gallery): the row last shown, its line, whether
    // the next button takes taps.
    int shown_row() const { return shown_; }
    const std::string& line() const { return line_; }
    bool next_ready() const;
    // The line of row r as shown: "_" -> line break (four at most), escaped commas restored.
    static std::string line_text(const Value& row, bool english);

private:
    const Value& row(int r) const;
    Battle::Mask mask_column(int column) const;
    void build();
    void show_finger(const Value& row);
    void glide(double x1, double y1, double x2, double y2);
    void show_card(int number);
    void show_next_button(int r, const Value& row);
    void open_step(const Value& row);

    Battle& battle_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<platform::TextField> field_[2];
    std::shared_ptr<platform::Image> hutu_, warai_, frame_, card_back_;
    std::shared_ptr<Card> card_;
    int shown_ = -1;
    std::string line_;
    bool confirm_armed_ = false;
    bool next_taps_ = false;
};

}  // namespace kolvex
