#pragma once
// The shop's writes to the save record. Each purchase reads the saved balance and counts once,
// refuses when the balance does not cover the price (nothing is written), and otherwise writes
// the new balances and the new counts in one save, so a crash leaves either the old record or the
// whole purchase. Card 297 is sold by the web server: its price is taken only when the server's
// reply confirms the purchase (result "ok"); while its request runs, its price is held back from
// what later confirmations may offer, so pending purchases can never overdraw the balance.
#include <chrono>
#include <functional>
#include <string>

#include "scenes/Shop_rules.h"

namespace kolvex::shop_purchase {

struct Pack_result {
    bool paid = false;
    int money_paid = 0, apple_paid = 0;  // balances right after the price (what the header shows)
    int money = 0, apple = 0;            // after the gold cards and the conversion
    shop_rules::Credit credit;
};
// A pack for 100 gold (with_crystals false) or 10 crystals, credited with the box.
Pack_result buy_pack(bool with_crystals, const std::vector<int>& box);

// One copy of a card for its gold or its crystal price; false (nothing written) when the card is
// unknown, is card 297, is already owned twice or cannot be paid.
bool buy_single(int card_id, bool with_gold);

// What a confirmation may offer: the saved balance less what pending server purchases hold.
int spendable_money();
int spendable_apple();

enum class Server_outcome { bought, refused, failed };
// Asks the web server for card 297, paid with "confirm_gold" or "confirm_crystal". `done` runs on
// the main thread when the request ends (also after the shop has gone). False when the purchase
// cannot start (unaffordable, no player id, no scrambling key): nothing is sent.
bool request_server_card(const std::string& button, std::function<void(Server_outcome)> done);
// Prices still held back by running requests.
int held_money();
int held_apple();
// How long a server purchase may take before it counts as failed.
inline std::chrono::milliseconds server_timeout{15000};

}  // namespace kolvex::shop_purchase
