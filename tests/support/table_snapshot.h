#pragma once
// Keeps the game's tables as a test found them and puts them back when it ends, so a small test
// world never leaks into a later test of the same program that plays on the real tables.
#include "core/S_d.h"
#include "platform/value.h"

namespace kolvex::test {

class Table_snapshot {
public:
    Table_snapshot()
        : cards_(S_d::card_data()), skills_(S_d::skill_data()), tutorial_(S_d::tutorial_data()),
          gems_(S_d::gem_data()), faces_(S_d::face_data()), crypt_(S_d::crypt_data()),
          battle_(S_d::battle_data()), cpu_(S_d::cpu_data()), words_(S_d::yougosyu_data()),
          sort_(S_d::card_data_sort()), number_(S_d::card_data_number()) {}
    ~Table_snapshot() {
        S_d::card_data(std::move(cards_));
        S_d::skill_data(std::move(skills_));
        S_d::tutorial_data(std::move(tutorial_));
        S_d::gem_data(std::move(gems_));
        S_d::face_data(std::move(faces_));
        S_d::crypt_data(std::move(crypt_));
        S_d::battle_data(std::move(battle_));
        S_d::cpu_data(std::move(cpu_));
        S_d::yougosyu_data(std::move(words_));
        S_d::card_data_sort(std::move(sort_));
        S_d::card_data_number(std::move(number_));
    }
    Table_snapshot(const Table_snapshot&) = delete;
    Table_snapshot& operator=(const Table_snapshot&) = delete;

private:
    Value cards_, skills_, tutorial_, gems_, faces_, crypt_, battle_, cpu_, words_, sort_, number_;
};

}  // namespace kolvex::test
