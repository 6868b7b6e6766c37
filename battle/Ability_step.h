#pragma once
// One call of the ability dispatcher: the ability number, its side, the check flag, the argument
// list and the step, with the answer that check mode fills. Patterns may replace the argument list
// for the rest of the call, so they take the call by reference.
#include <array>

#include "platform/value.h"

namespace kolvex {

// The target flags of a check answer. Most answers keep the default (two rows of four false
// flags) and hold no list of their own: the default reads as one shared list, so answers made by
// the thousand in a battle build and free nothing for it. A target check's flags are kept as its
// mask and built into a list only when someone reads them as one.
class Select_flags {
public:
    using Mask = std::array<std::array<bool, 4>, 2>;

    Select_flags() = default;

    // The flags as a list: the ones set, or the shared default. A reference into this object (or
    // the shared default), valid until the flags are next set or reset.
    const Value& value() const;
    operator const Value&() const { return value(); }
    // Whether (side, place) is flagged; a missing row or flag (or a flag that is not a boolean)
    // is not. Reads a kept mask without building the list.
    bool flagged(int side, int place) const;

    bool is_default() const { return form_ == Form::none; }
    void reset() {
        release(flags_);
        flags_ = Value();
        form_ = Form::none;
        built_ = false;
    }
    void set(Value flags) {
        release(flags_);
        flags_ = std::move(flags);
        form_ = Form::list;
        built_ = true;
    }
    // The flags of a target check: [[4 flags], [4 flags], [lane flag]] when read as a list.
    void set(const Mask& mask, bool lane) {
        release(flags_);
        flags_ = Value();
        mask_ = mask;
        lane_ = lane;
        form_ = Form::mask;
        built_ = false;
    }

    // Copies and moves carry the held flags; a moved-from answer reads as the default again.
    Select_flags(const Select_flags&) = default;
    Select_flags(Select_flags&& o) noexcept
        : flags_(std::move(o.flags_)), mask_(o.mask_), lane_(o.lane_), form_(o.form_), built_(o.built_) {
        o.form_ = Form::none;
        o.built_ = false;
    }
    Select_flags& operator=(const Select_flags&) = default;
    Select_flags& operator=(Select_flags&& o) noexcept {
        if (this != &o) {
            release(flags_);
            flags_ = std::move(o.flags_);
            mask_ = o.mask_;
            lane_ = o.lane_;
            form_ = o.form_;
            built_ = o.built_;
            o.form_ = Form::none;
            o.built_ = false;
        }
        return *this;
    }
    ~Select_flags() { release(flags_); }

    friend bool operator==(const Select_flags& a, const Select_flags& b) { return a.value() == b.value(); }
    friend bool operator==(const Select_flags& a, const Value& b) { return a.value() == b; }

private:
    enum class Form : unsigned char { none, list, mask };
    mutable Value flags_;  // the list set, or the mask's list once built
    Mask mask_{};
    bool lane_ = false;
    Form form_ = Form::none;
    mutable bool built_ = false;
};

// The check-mode answer of play: check 0 usable without a target, 1 usable with the targets
// flagged in select_array, 2 not usable. The default is check 0 with two rows of four false flags.
struct Play_answer {
    // Two rows of four false flags, built once.
    static const Value& default_select_array();

    int check = 0;
    Select_flags select_array;

    Play_answer() = default;
    explicit Play_answer(int check_code) : check(check_code) {}

    // Back to the default.
    void reset() {
        check = 0;
        select_array.reset();
    }

    // Sets the flags of a check answer.
    void set_select_array(Value flags) { select_array.set(std::move(flags)); }
    void set_select_array(const Select_flags::Mask& mask, bool lane) { select_array.set(mask, lane); }
};

struct Ability_step {
    int num = 0;
    int P = 0;
    bool check = false;
    Value A;
    int step = 0;
    // Set for the statics the settle runs: they change values and make no continuation.
    bool from_settle = false;
    Play_answer answer;
    // Set by Ability::run: the index in Ability::cases() of the group that took the call, -1 when
    // none did (or a probe case of the scenario tests did).
    int group = -1;

    Ability_step() = default;
    Ability_step(const Ability_step&) = default;
    Ability_step(Ability_step&&) = default;
    Ability_step& operator=(const Ability_step&) = default;
    Ability_step& operator=(Ability_step&&) = default;
    // Steps are made and dropped by the thousand in a battle: their lists are freed directly.
    ~Ability_step() { release(A); }

    // Element i of the argument list as an integer (0 when missing or not a number).
    int a(std::size_t i) const {
        if (!A.is_array() || i >= A.size() || !A[i].is_number()) return 0;
        return A[i].get<int>();
    }
};

}  // namespace kolvex
