/*
 * Builds the transfer request and works out the save record that a reply leads to, without storing
 * anything itself. A reply passes through refusal flags, unscrambling, splitting and parsing in
 * turn, and the record is changed only when every field has been read. An early return therefore
 * leaves the result's record empty, so callers must check the outcome before using it.
 */
#include "scenes/Data_move.h"

#include <optional>

#include "core/NumberText.h"
#include "core/Save_record.h"
#include "core/Save_summary.h"
#include "platform/http/UrlVariables.h"
#include "platform/log/Log.h"
#include "utls/Base645.h"

namespace kolvex {

namespace {

// A field that is present but empty counts as absent, so an empty "not_match" is no refusal.
bool set_and_not_empty(const platform::UrlVariables& reply, const char* name) {
    const std::string* v = reply.get(name);
    return v && !v->empty();
}

std::optional<std::int64_t> whole(const std::string& text) {
    const double d = NumberText::to_number(text);
    // The first test rejects NaN, the only value unequal to itself; the round trip rejects
    // fractions. "12" passes, while "12.5" becomes 12, differs and gives nothing.
    if (!(d == d) || d != static_cast<double>(static_cast<std::int64_t>(d))) return std::nullopt;
    return static_cast<std::int64_t>(d);
}

// A JSON list of whole numbers, or nothing.
std::optional<Value> number_list(const std::string& text) {
    // With false as the last argument, bad text comes back as a discarded value instead of
    // throwing.
    Value v = Value::parse(text, nullptr, false);
    if (v.is_discarded() || !v.is_array()) return std::nullopt;
    for (const auto& e : v)
        if (!e.is_number_integer()) return std::nullopt;
    return v;
}

}  // namespace

platform::HttpClient::Fields Data_move::request(const std::string& id, const std::string& password,
                                                const std::string& token, const std::string& key,
                                                const std::string& marker) {
    // Without a token its leading space is left out too, so the text ends with the password.
    const std::string text = id + " " + password + (token.empty() ? std::string() : " " + token);
    return {{"id", Base645::encrypts(text, key, marker)}};
}

std::string Data_move::zenbu_of(const std::string& summary, const std::string& key, const std::string& filler) {
    // The filler must have at least three characters: apply() always drops three, and a shorter
    // one would cost the summary its beginning.
    return Base645::encode(Base645::add_key(Base645::to_utf16(filler.substr(0, 3) + summary), Base645::to_utf16(key), 1));
}

Data_move_result Data_move::apply(const Value& record, const platform::UrlVariables& reply, const std::string& key) {
    Data_move_result result;
    // Tested before "not_move", so a reply that carries both reports not_match.
    if (set_and_not_empty(reply, "not_match")) {
        result.outcome = Data_move_outcome::not_match;
        return result;
    }
    if (set_and_not_empty(reply, "not_move")) {
        result.outcome = Data_move_outcome::not_move;
        return result;
    }
    const std::string* zenbu = reply.get("zenbu");
    const std::string plain = zenbu ? Base645::decrypt(*zenbu, key) : std::string();
    // A missing or very short text gives no fields and so fails the count below; the length check
    // also keeps substr within range.
    const auto fields = plain.size() > 3 ? Save_summary::split(plain.substr(3)) : std::vector<std::string>{};
    if (fields.size() != static_cast<std::size_t>(Save_summary::kFields) || !record.is_object()) {
        platform::Log::warning("transfer: the reply holds no readable save summary; handled as a failure");
        return result;
    }
    // Fields are known by position only: 0 rating, 1 cards, 2 money, 3 apple, 4 to 7 the win and
    // battle lists, 8 present id, 9 archive.
    const auto rate = whole(fields[0]), money = whole(fields[2]), apple = whole(fields[3]),
               present_id = whole(fields[8]);
    const auto card = number_list(fields[1]), win_cpu = number_list(fields[4]), battle_rate = number_list(fields[5]),
               battle_free = number_list(fields[6]), battle_friend = number_list(fields[7]),
               archive = number_list(fields[9]);
    if (!rate || !money || !apple || !present_id || !card || !win_cpu || !battle_rate || !battle_free ||
        !battle_friend || !archive) {
        platform::Log::warning("transfer: a field of the save summary does not read; handled as a failure");
        return result;
    }
    // Working on a copy keeps the keys not set below and leaves the caller's record unchanged.
    Value r = record;
    r["card"] = *card;
    r["apple"] = *apple;
    r["money"] = *money;
    r["rate"] = *rate;
    r["win_cpu"] = *win_cpu;
    r["battle_rate"] = *battle_rate;
    r["battle_free"] = *battle_free;
    r["battle_friend"] = *battle_friend;
    r["present_id"] = *present_id;
    r["archive"] = *archive;
    r["present"] = Value::array();
    r["present_stock"] = Value::array();
    Value decks = Value::array();
    // A deck is a Jewel number, a card list and a name. The first starts with Jewel 2, the others
    // with -1, which Deck_button shows as no Jewel.
    decks.push_back(Value::array({2, Value::array(), "ファーストデッキ"}));
    for (int i = 1; i < Save_record::kDecks; ++i) decks.push_back(Value::array({-1, Value::array(), ""}));
    r["deck"] = decks;
    r["gs_registed"] = false;
    result.outcome = Data_move_outcome::moved;
    result.record = std::move(r);
    return result;
}

}  // namespace kolvex
