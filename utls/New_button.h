#pragma once
// New_button: a word button drawn as one batch: the "button" background at scale 0.8 and one or two
// label pictures by the label rules. Its position is its centre. The owner names it, registers it
// in button_A and switches on the name in its touch handler. to_dark / to_normal turn it off and on
// (untouchable and grey, touchable and untinted); change() swaps the label and keeps that state.
// The pictures come from `pictures` when it is set (a store holding the same pictures on a page
// already in use), else from `atlas`; the label rules always go by `atlas`.
#include <string>

#include "platform/display/Color.h"
#include "platform/display/MeshBatch.h"

namespace kolvex {

class New_button : public platform::MeshBatch {
public:
    explicit New_button(const std::string& label, const std::string& store = "asset_manager_1",
                        const std::string& second = "", const std::string& pictures = "");

    virtual void change(const std::string& label);
    void to_dark();
    void to_normal();

    std::string atlas;     // store whose label rules the button follows
    std::string pictures;  // store the pictures come from; empty: `atlas`
    std::string b_name;    // first label's message key
    std::string b_name_2;  // second label's key, empty for none

    platform::Color tint() const { return tint_; }

private:
    platform::Color tint_ = platform::colors::white;
};

}  // namespace kolvex
