/*
 * Sells packs and single cards against the saved balances and card counts, with prices and pack
 * credit taken from shop_rules. buy_pack and buy_single settle at once: they check the balance,
 * then save the payment and the new counts together. The card kServerCard goes through
 * request_server_card instead, which holds its price, asks the server and takes the payment when
 * the reply says ok. The held sums lower spendable_money and spendable_apple while a request is
 * open.
 */
#include "scenes/Shop_purchase.h"

#include <algorithm>
#include <memory>

#include "core/NumberText.h"
#include "core/S_d.h"
#include "core/WebServer.h"
#include "platform/log/Log.h"
#include "utls/Base645.h"

namespace kolvex::shop_purchase {
namespace {

// Prices of requests still waiting for an answer. They are per thread, so a release must run on
// the thread that placed the hold, and they are not saved.
thread_local int g_held_money = 0;
thread_local int g_held_apple = 0;

int saved_int(const std::string& key) { return std::max(0, NumberText::value_to_int(S_d::load_data(key))); }

std::vector<int> saved_counts() {
    return shop_rules::counts_from(S_d::load_data("card"), S_d::card_data().size());
}

const Value* card_row(int id) {
    const Value& table = S_d::card_data();
    if (id < 0 || static_cast<std::size_t>(id) >= table.size()) return nullptr;
    return &table[static_cast<std::size_t>(id)];
}

std::string crypt_value(int row) {
    const Value& rows = S_d::crypt_data();
    if (rows.is_array() && static_cast<int>(rows.size()) > row && rows[row].is_array() && rows[row].size() > 1 &&
        rows[row][1].is_string())
        return rows[row][1].get<std::string>();
    return {};
}

}  // namespace

Pack_result buy_pack(bool with_crystals, const std::vector<int>& box) {
    Pack_result r;
    const int money = saved_int("money");
    const int apple = saved_int("apple");
    if (with_crystals ? apple < shop_rules::kPackCrystals : money < shop_rules::kPackGold) {
        platform::Log::warning("shop", "pack refused: the balance does not cover its price");
        r.money = r.money_paid = money;
        r.apple = r.apple_paid = apple;
        return r;
    }
    // The _paid sums are the balances after the price and before the pack's credit, which money
    // and apple include: a credit of 30 gold makes r.money 30 more than r.money_paid.
    r.money_paid = with_crystals ? money : money - shop_rules::kPackGold;
    r.apple_paid = with_crystals ? apple - shop_rules::kPackCrystals : apple;
    r.credit = shop_rules::credit_pack(S_d::card_data(), saved_counts(), box);
    r.money = r.money_paid + r.credit.gold;
    r.apple = r.apple_paid + r.credit.crystals;
    // One save holds both balances and the counts, so the payment is not stored apart from its
    // cards.
    S_d::save_data({{"money", r.money}, {"apple", r.apple}, {"card", shop_rules::counts_to_value(r.credit.counts)}});
    r.paid = true;
    return r;
}

bool buy_single(int card_id, bool with_gold) {
    const Value* row = card_row(card_id);
    if (!row || card_id == shop_rules::kServerCard) return false;
    std::vector<int> counts = saved_counts();
    // Two copies is the limit: a count of 1 may still rise to 2.
    if (counts[static_cast<std::size_t>(card_id)] >= 2) return false;
    const std::string key = with_gold ? "money" : "apple";
    const int price = with_gold ? shop_rules::gold_price(*row) : shop_rules::crystal_price(*row);
    const int balance = saved_int(key);
    if (balance < price) {
        platform::Log::warning("shop", "single card refused: the balance does not cover its price");
        return false;
    }
    ++counts[static_cast<std::size_t>(card_id)];
    S_d::save_data({{key, balance - price}, {"card", shop_rules::counts_to_value(counts)}});
    return true;
}

int held_money() { return g_held_money; }
int held_apple() { return g_held_apple; }
int spendable_money() { return std::max(0, saved_int("money") - g_held_money); }
int spendable_apple() { return std::max(0, saved_int("apple") - g_held_apple); }

// When it returns false, no price is held and `done` is not called; after true, `done` gets the
// outcome from one of the two callbacks.
bool request_server_card(const std::string& button, std::function<void(Server_outcome)> done) {
    const Value* row = card_row(shop_rules::kServerCard);
    const bool gold = button == "confirm_gold";
    if (!row || (!gold && button != "confirm_crystal")) return false;
    const int price = gold ? shop_rules::gold_price(*row) : shop_rules::crystal_price(*row);
    if ((gold ? spendable_money() : spendable_apple()) < price) return false;
    const Value id = S_d::load_data("id");
    const std::string key = crypt_value(7);
    if (!id.is_string() || key.empty()) {
        platform::Log::error("shop", "server purchase not sent: no player id or no scrambling key");
        return false;
    }
    const std::string plain = id.get<std::string>() + " " + std::to_string(shop_rules::kServerCard) + " " + button;
    (gold ? g_held_money : g_held_apple) += price;
    auto finish = std::make_shared<std::function<void(Server_outcome)>>(std::move(done));
    auto release = [gold, price] { (gold ? g_held_money : g_held_apple) -= price; };
    WebServer::post(
        "purchase_card.php", {{"all", Base645::encrypts(plain, key, crypt_value(13))}},
        [finish, release, gold, price](const platform::UrlVariables& reply) {
            release();
            const std::string* result = reply.get("result");
            Server_outcome outcome = Server_outcome::refused;
            if (result && *result == "ok") {
                const std::string k = gold ? "money" : "apple";
                // The balance is read again because another purchase may have lowered it while the
                // request was open; if it no longer covers the price, nothing is taken and the
                // outcome stays refused.
                const int balance = saved_int(k);
                if (balance >= price) {
                    S_d::save_data({{k, balance - price}});
                    outcome = Server_outcome::bought;
                } else {
                    platform::Log::error("shop", "server purchase confirmed but the balance no longer covers it");
                }
            } else {
                platform::Log::warning("shop", "server purchase not confirmed; nothing taken");
            }
            if (*finish) (*finish)(outcome);
        },
        [finish, release](const std::string& reason) {
            release();
            platform::Log::warning("shop", "server purchase failed: " + reason);
            if (*finish) (*finish)(Server_outcome::failed);
        },
        server_timeout);
    return true;
}

}  // namespace kolvex::shop_purchase
