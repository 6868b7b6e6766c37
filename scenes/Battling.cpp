#include "scenes/Battling.h"

#include "battle/B_d.h"
#include "core/NumberText.h"
#include "core/S_d.h"
#include "platform/clock/Juggler.h"
#include "scenes/Tab_placeholder.h"
#include "scenes/Title.h"
#include "utls/New_button.h"
#include "utls/New_window.h"
#include "utls/Toolkit.h"

namespace kolvex {
namespace {

constexpr int deck_cards = 25;
constexpr std::size_t tutorial_slot = 3;
constexpr std::size_t rating_slot = 9;
constexpr double rating_after = 2;

int archive_slot(std::size_t slot) {
    const Value archive = S_d::load_data("archive");
    return archive.is_array() && archive.size() > slot ? NumberText::value_to_int(archive[slot]) : 1;
}

// The chosen deck holds a Jewel and exactly 25 cards.
bool chosen_deck_complete() {
    const Value decks = S_d::load_data("deck");
    const int number = NumberText::value_to_int(S_d::load_data("deck_number"));
    if (!decks.is_array() || number < 0 || static_cast<std::size_t>(number) >= decks.size()) return false;
    const Value& deck = decks[static_cast<std::size_t>(number)];
    if (!deck.is_array() || deck.size() < 2 || NumberText::value_to_int(deck[0]) < 0 || !deck[1].is_array()) return false;
    int total = 0;
    for (const Value& n : deck[1]) total += NumberText::value_to_int(n);
    return total == deck_cards;
}

}  // namespace

Battling::Battling(Title& owner) : title(owner) {
    using namespace tab_placeholder;
    name = "Battling";
    S_d::replay(false);
    add_word(*this, "b_cpu_battle", 240, 150, 0.6);
    add_button(*this, "w_to_cpu", "cpu_button_0", 240, 330, [this] { start_cpu(0, 1); });
    const Value puzzle = S_d::load_data("tumemasu");
    if (puzzle.is_array() ? !puzzle.empty() : (puzzle.is_string() && !puzzle.get<std::string>().empty())) {
        auto button = add_button(*this, "w_tumemasu", "tumemasu", 240, 430, [this] { start_puzzle(); });
        if (archive_slot(10) == 1) button->to_dark();
    }
    if (archive_slot(tutorial_slot) == 0) {
        auto window = open_first_visit(*this, "");
        const double cx = window->pivot_x;
        auto go = std::make_shared<New_button>("w_tutorial_0");
        go->name = "tutorial_start";
        go->set_position(cx - 80, 130);
        auto later = std::make_shared<New_button>("w_tutorial_2");
        later->name = "tutorial_later";
        later->set_position(cx + 80, 130);
        for (auto& b : {go, later}) {
            New_button* raw = b.get();
            b->add_touch_listener([this, raw](platform::TouchEvent& event) {
                if (S_d::exe() || !event.get_touch(raw, platform::TouchPhase::ended)) return;
                S_d::exe(true);
                const bool tutorial = raw->name == "tutorial_start";
                close_first_visit(*this);
                if (tutorial) start_tutorial();
                else S_d::exe(false);
            });
            window->add_child(b);
        }
    }
    if (archive_slot(rating_slot) == 0) {
        const Value wins = S_d::load_data("win_cpu");
        if (wins.is_array() && !wins.empty() && NumberText::value_to_int(wins[0]) == 5) {
            Toolkit::clock().delayed_call(this, rating_after, [] {
                Value archive = S_d::load_data("archive");
                if (archive.is_array() && archive.size() > rating_slot) {
                    archive[rating_slot] = 1;
                    S_d::save_data({{"archive", archive}});
                }
                S_d::exe(false);
            });
        }
    }
}

void Battling::blink(const std::string& key) {
    auto image = tab_placeholder::add_word(*this, key, 240, 250, 0.8);
    image->alpha = 0;
    Toolkit::clock().tween(image.get(), 0.2).animate(image->alpha, 1).reverse().repeat_count(4).on_complete([] {
        S_d::exe(false);
    });
}

void Battling::start_cpu(int cpu, int level) {
    if (!chosen_deck_complete()) {
        blink("w_no_deck");
        return;
    }
    S_d::replay(false);
    S_d::tutorial(false);
    S_d::tumemasu(false);
    B_d::now_cpu(cpu);
    B_d::now_lv(level);
    title.battle_start();
}

void Battling::start_tutorial() {
    S_d::tutorial(true);
    B_d::now_cpu(1);
    B_d::now_lv(1);
    title.battle_start();
}

void Battling::start_puzzle() {
    S_d::tumemasu(true);
    S_d::ai(true);
    B_d::now_cpu(1);
    B_d::now_lv(1);
    title.battle_start();
}

}  // namespace kolvex
