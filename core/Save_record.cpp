/*
 * Builds the first save record and brings a stored one back to a uniform shape. Both halves rest
 * on the same deck triple, whose slot 1 is a list of copies indexed by card id. first_record fills
 * that list for the first deck only and leaves the others empty, so they reach full length when
 * repair pads them. repair edits the record in place and tells its caller whether there is
 * something new to store.
 */
#include "core/Save_record.h"

#include "platform/log/Log.h"

namespace kolvex {

namespace {

// Indexes into a count list. With a table of more than 340 cards the starter deck holds 12 * 2 + 1
// = 25 cards.
const int kStarterPairs[] = {5, 7, 9, 59, 73, 100, 123, 195, 226, 249, 250, 340};
constexpr int kStarterSingle = 29;

Value empty_deck() { return Value::array({-1, Value::array(), ""}); }

Value zeros(int n) {
    Value v = Value::array();
    for (int i = 0; i < n; ++i) v.push_back(0);
    return v;
}

// Pads a count list with zeros; a value that is not a list becomes one. True when it changed.
bool pad_counts(Value& counts, int card_count, const std::string& what) {
    bool changed = false;
    if (!counts.is_array()) {
        platform::Log::error("save record: " + what + " is not a list of counts; it starts empty");
        counts = Value::array();
        changed = true;
    }
    // Lists only grow: one longer than card_count keeps its extra entries, so counts are not lost
    // when the table is shorter.
    while (static_cast<int>(counts.size()) < card_count) {
        counts.push_back(0);
        changed = true;
    }
    return changed;
}

}  // namespace

// Ids outside the table are skipped, so a short table gives a smaller deck instead of a write past
// the list. With card_count 200, eight pairs and the single remain: 17 cards.
Value Save_record::starter_counts(int card_count) {
    Value counts = zeros(card_count);
    for (int id : kStarterPairs)
        if (id < card_count) counts[static_cast<std::size_t>(id)] = 2;
    if (kStarterSingle < card_count) counts[kStarterSingle] = 1;
    return counts;
}

Value Save_record::first_record(const std::string& id, const std::string& player_name, double version,
                                int card_count) {
    Value r = Value::object();
    Value decks = Value::array();
    decks.push_back(Value::array({2, starter_counts(card_count), "ファーストデッキ"}));
    for (int i = 1; i < kDecks; ++i) decks.push_back(empty_deck());
    r["deck"] = decks;
    r["deck_number"] = 0;
    r["card"] = starter_counts(card_count);
    r["money"] = 0;
    r["apple"] = 0;
    r["ban"] = false;
    r["chara"] = 0;
    r["id"] = id;
    r["player_name"] = player_name;
    r["rate"] = 1500;
    r["present"] = Value::array();
    r["present_id"] = 100;
    r["present_stock"] = Value::array();
    r["login"] = 0;
    r["time"] = 0;
    r["news"] = Value::array();
    r["news_id"] = 100;
    r["se_on"] = true;
    r["bgm_on"] = true;
    r["twitter"] = Value::array();
    r["win_cpu"] = zeros(12);
    r["archive"] = zeros(35);
    r["battle_rate"] = Value::array({0, 0});
    r["battle_free"] = Value::array({0, 0});
    r["battle_friend"] = Value::array({0, 0});
    r["replay_save"] = Value::array();
    r["replay"] = Value::array();
    r["server_second"] = 0;
    r["reward_second"] = 0;
    r["reward_check"] = true;
    r["first_win"] = false;
    r["season"] = 1;
    // Twelve preset values followed by twelve zeros: 24 entries.
    Value match = Value::array({1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1, 2});
    for (int i = 0; i < 12; ++i) match.push_back(0);
    r["battle_match"] = match;
    r["friend_id"] = Value::array();
    r["tumemasu"] = Value::array();
    r["tumemasu_id"] = 0;
    r["show_all"] = true;
    r["league"] = Value::array();
    r["before_ver"] = version;
    r["now_ver"] = 1;
    r["gs_registed"] = false;
    return r;
}

bool Save_record::repair(Value& record, int card_count) {
    // A record that is not an object is left untouched and reported as unchanged.
    if (!record.is_object()) return false;
    bool changed = false;
    Value& decks = record["deck"];
    if (!decks.is_array()) {
        platform::Log::error("save record: \"deck\" is not a list; it starts with empty decks");
        decks = Value::array();
        changed = true;
    }
    // Decks come in blocks of eight, so the result may pass kDecks: 8 becomes 16, but 10 becomes
    // 18.
    while (static_cast<int>(decks.size()) < kDecks) {
        for (int i = 0; i < 8; ++i) decks.push_back(empty_deck());
        changed = true;
    }
    // Runs over the decks beyond kDecks too. The shape check must come before the padding, which
    // reaches into slot 1.
    for (std::size_t i = 0; i < decks.size(); ++i) {
        Value& deck = decks[i];
        if (!deck.is_array() || deck.size() < 3) {
            platform::Log::error("save record: deck " + std::to_string(i) + " is malformed; it is emptied");
            deck = empty_deck();
            changed = true;
        }
        // The |= always evaluates its right side; a short-circuiting || would leave later decks
        // unpadded once something had changed.
        changed |= pad_counts(deck[1], card_count, "deck " + std::to_string(i));
    }
    changed |= pad_counts(record["card"], card_count, "\"card\"");
    return changed;
}

}  // namespace kolvex
