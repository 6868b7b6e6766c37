// Small services every subsystem shares: row-set replies of the web server, the rating change,
// deep copies, the server's date texts, the opponent's list texts, the debug trace and the one-time
// preparation after the atlases have loaded (S_d_display.cpp).
#include <cmath>
#include <ctime>
#include <optional>

#include "core/NumberText.h"
#include "core/S_d.h"
#include "core/S_d_fields.h"
#include "platform/http/UrlVariables.h"
#include "platform/log/Log.h"
#include "platform/outside_json.h"
#include "platform/split.h"

namespace kolvex {

namespace {

// A text value of a row-set reply or a list text piece read as a number when it is one (neither 0
// nor NaN, and finite); nullptr otherwise.
bool nonzero_number(const std::string& text, double& out) {
    // The out parameter is written only on success. Refusing 0 leaves the choice to the caller:
    // convert_reply_value keeps the text "0" as text, while list_piece turns exactly "0" into a
    // number.
    const double n = NumberText::to_number(text);
    if (std::isnan(n) || n == 0 || !std::isfinite(n)) return false;
    out = n;
    return true;
}

// Tries a number first, then a list, then the two Boolean words, and otherwise keeps the text.
// "12" becomes 12 and "[1,2]" becomes a list. The values inside such a list stay as the JSON
// parser read them, because this conversion is not applied to them again.
Value convert_reply_value(const Value& value, const std::string& name) {
    if (!value.is_string()) return value;  // null stays; other JSON values are kept as they are
    const std::string& text = value.get_ref<const std::string&>();
    double n = 0;
    if (nonzero_number(text, n)) return NumberText::number_value(n);
    if (!text.empty() && text.front() == '[') {
        if (std::optional<Value> list = platform::parse_outside_json(text)) return std::move(*list);
        platform::Log::warning("network_data: \"" + name + "\" holds a list text that does not parse; kept as text");
        return value;
    }
    if (text == "true") return true;
    if (text == "false") return false;
    return value;
}

// Unlike convert_reply_value, this gives a number for "0". The comparisons are exact and nothing
// is trimmed, so "0.0" or "true " does not match them.
Value list_piece(const std::string& piece) {
    if (piece == "true") return true;
    if (piece == "false") return false;
    double n = 0;
    if (nonzero_number(piece, n)) return NumberText::number_value(n);
    if (piece == "0") return 0;
    return piece;
}

// Milliseconds since 1970 of a local date and time; NaN when a part is not a number.
double local_ms(double year, double month, double day, double hour, double minute) {
    // Each part within its calendar range before it becomes an int: a server text can hold any
    // number, and an out-of-range conversion is undefined.
    const auto within = [](double v, double low, double high) { return std::isfinite(v) && v >= low && v <= high; };
    // NaN fails here too, since it is not finite. The day is checked against 31 whatever the
    // month, so 31 April passes and mktime carries it over to 1 May.
    if (!within(year, 1, 9999) || !within(month, 1, 12) || !within(day, 1, 31) || !within(hour, 0, 23) ||
        !within(minute, 0, 59))
        return std::nan("");
    std::tm tm{};
    tm.tm_year = static_cast<int>(year) - 1900;
    tm.tm_mon = static_cast<int>(month) - 1;
    tm.tm_mday = static_cast<int>(day);
    tm.tm_hour = static_cast<int>(hour);
    tm.tm_min = static_cast<int>(minute);
    // A negative value makes mktime work out for itself whether daylight saving time applies on
    // that date.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime returns -1 on failure, but -1 is also the second just before 1970. Year 69 counts
    // from 1900, so a -1 for 1969 is accepted as a time.
    if (t == static_cast<std::time_t>(-1) && tm.tm_year != 69) return std::nan("");
    return static_cast<double>(t) * 1000.0;
}

// Day number of "y-m-d", "y-m-d hh:mm:ss" or "y-m-dThh:mm:ss".
double day_number(const std::string& text, char time_separator, const char* who) {
    const auto parts = platform::split(text, '-');
    if (parts.size() < 3) {
        platform::Log::warning(std::string(who) + ": \"" + text + "\" is not a date; read as day 0");
        return 0;
    }
    std::string day = parts[2];
    // Cuts the time of day off the third part: with a space as separator, "05 12:30:00" becomes
    // "05". If the separator is not there, find gives npos and the part stays whole.
    if (day.size() > 3) day = day.substr(0, day.find(time_separator));
    const double ms = local_ms(NumberText::to_number(parts[0]), NumberText::to_number(parts[1]),
                               NumberText::to_number(day), 0, 0);
    if (std::isnan(ms)) {
        platform::Log::warning(std::string(who) + ": \"" + text + "\" is not a date; read as day 0");
        return 0;
    }
    // The time is local midnight counted from 1970 in UTC, so the number depends on the device's
    // time zone: 1970-01-02 gives 1 in UTC but 0 at UTC+9, where ms is 54,000,000. Floor keeps
    // rounding in one direction for dates before 1970 as well.
    return std::floor(ms / 86400000.0);
}

constexpr std::size_t kMaxTrace = 15;

}  // namespace

Value S_d::network_data(const platform::UrlVariables& reply, const std::string& name) {
    const std::string* text = reply.get(name);
    if (!text) {
        platform::Log::warning("network_data: the reply has no variable \"" + name + "\"; no rows");
        return Value::array();
    }
    // The reply's own way of saying that there are no rows, so it is not logged.
    if (*text == "no_result") return Value::array();
    std::string why;
    std::optional<Value> parsed = platform::parse_outside_json(*text, {}, &why);
    // After a failed parse rows is null, so the list test below also catches that case and a
    // second line is logged.
    Value rows = parsed ? std::move(*parsed) : Value();
    if (!parsed) platform::Log::warning("network_data: \"" + name + "\": " + why);
    if (!rows.is_array()) {
        platform::Log::warning("network_data: \"" + name + "\" is neither no_result nor a JSON list; no rows");
        return Value::array();
    }
    Value out = Value::array();
    for (auto& row : rows) {
        if (!row.is_object()) {
            platform::Log::warning("network_data: \"" + name + "\" holds a row that is not an object; dropped");
            // A dropped row leaves no gap, so the rows after it move up and positions can differ
            // from those in the reply.
            continue;
        }
        // Replaces each value in place under its key; only the row's direct values are converted.
        for (auto it = row.begin(); it != row.end(); ++it) it.value() = convert_reply_value(it.value(), name);
        out.push_back(std::move(row));
    }
    return out;
}

std::array<int, 2> S_d::rate_calc(int own, int opponent) {
    static constexpr int kBase[31] = {3, 4, 4, 5,  5,  6,  6, 7, 8, 9, 10, 10, 10, 9, 9, 9,
                                      9, 8, 8, 8, 7, 7, 7, 6, 6, 6, 5, 5, 4, 4, 3};
    // Keeps the table index within 0 to 30: 1400 gives 0 and 1700 gives 30, with one entry for
    // each 10 points. The clamped rating also feeds the difference below, so a player at 1200 is
    // treated as 1400 throughout.
    const int clamped = own < 1400 ? 1400 : (own > 1700 ? 1700 : own);
    const int base = kBase[(clamped - 1400) / 10];
    // The opponent's rating is used as it stands; 64-bit so that no rating can overflow.
    const std::int64_t diff = static_cast<std::int64_t>(clamped) - opponent;
    int win = 0, loss = 0;
    if (diff >= 0) {
        const int d = static_cast<int>(std::min<std::int64_t>(diff, 160));
        // The stronger player risks more. Own 1500 against 1400: the base is 10, the extra is
        // floor(100 * 10 / 400) = 2, so a win gives 10 and a loss costs 12. The cap of 160 on the
        // difference keeps the extra at 4 or less.
        const int extra = static_cast<int>(std::floor(d * base / 400.0));
        win = base;
        loss = -(base + extra);
    } else {
        const int d = static_cast<int>(std::min<std::int64_t>(-diff, 160));
        const int extra = static_cast<int>(std::floor(d * base / 400.0));
        // The weaker player gains more: own 1500 against 1600 gives 12 for a win and -10 for a
        // loss.
        win = base + extra;
        loss = -base;
    }
    // A small lift at the bottom of the range: at 1400 against 1400 the base is 3, so a win gives
    // 4 and a loss costs 3.
    if (clamped < 1450) win += 1;
    return {win, loss};
}

Value S_d::clone(const Value& value) { return value; }

double S_d::time_make(const std::string& text) { return day_number(text, ' ', "time_make"); }

double S_d::time_make_t(const std::string& text) { return day_number(text, 'T', "time_make_t"); }

// Splits at "T", then the date at "-" and the clock at ":". Only hour and minute are used, so
// "2024-03-05T10:30:45" gives the same result as 10:30:00.
double S_d::time_make_for_reward(const std::string& text) {
    const auto halves = platform::split(text, 'T');
    const auto date = platform::split(halves[0], '-');
    if (halves.size() < 2 || date.size() < 3) {
        platform::Log::warning("time_make_for_reward: \"" + text + "\" is not a date and time; read as 0");
        return 0;
    }
    const auto clock = platform::split(halves[1], ':');
    // A clock without a colon is read as a full hour.
    const double minute = clock.size() > 1 ? NumberText::to_number(clock[1]) : 0;
    const double ms = local_ms(NumberText::to_number(date[0]), NumberText::to_number(date[1]),
                               NumberText::to_number(date[2]), NumberText::to_number(clock[0]), minute);
    if (std::isnan(ms)) {
        platform::Log::warning("time_make_for_reward: \"" + text + "\" is not a date and time; read as 0");
        return 0;
    }
    return std::floor(ms / 1000.0);
}

// Works in two passes so that commas inside inner lists do not split the outer one. Each inner
// list is first lifted out and replaced by a run of P, then the outer text is split and the runs
// are exchanged for the parsed lists in order. "[1,[2,3],a]" becomes "[1,PPPPP,a]" and ends as 1,
// the list of 2 and 3, and "a".
Value S_d::string_to_array(const std::string& source) {
    if (source == "[]") return Value::array();
    if (source.size() < 2 || source.front() != '[' || source.back() != ']') {
        platform::Log::warning("string_to_array: \"" + source.substr(0, 80) + "\" is not a list text; empty list");
        return Value::array();
    }
    std::string text = source;
    std::vector<std::string> inner;
    // Starts at 1 to pass over the outer bracket.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '[') continue;
        // The first closing bracket ends the inner list, which is why only one level of nesting is
        // understood.
        const std::size_t close = text.find(']', i);
        if (close == std::string::npos) {
            platform::Log::warning("string_to_array: an inner list is not closed; empty list");
            return Value::array();
        }
        const std::string sub = text.substr(i, close - i + 1);
        inner.push_back(sub);
        const std::size_t at = text.find(sub);
        // The shortest inner list, "[]", has two characters, so a run always has at least the two
        // P that the second pass looks for. Long lists shrink to 49.
        text.replace(at, sub.size(), std::string(std::min<std::size_t>(sub.size(), 49), 'P'));
    }
    std::vector<Value> lists;
    for (const std::string& sub : inner) {
        Value list = Value::array();
        // An empty inner list skips the split and stays without elements.
        if (sub != "[]")
            for (const std::string& piece : platform::split(sub.substr(1, sub.size() - 2), ',')) list.push_back(list_piece(piece));
        lists.push_back(std::move(list));
    }
    if (text.size() < 2) return Value::array();
    Value out = Value::array();
    std::size_t next = 0;
    // The outer brackets are removed before the split.
    for (const std::string& piece : platform::split(text.substr(1, text.size() - 2), ',')) {
        Value v = list_piece(piece);
        // Lists are handed out in the order they were lifted out; once they are used up, a piece
        // starting with "PP" stays text.
        if (v.is_string() && v.get_ref<const std::string&>().rfind("PP", 0) == 0 && next < lists.size())
            v = lists[next++];
        out.push_back(std::move(v));
    }
    return out;
}

void S_d::add_trace(const std::string& text) {
    auto& lines = fields().for_trace;
    lines.push_back(text);
    while (lines.size() > kMaxTrace) lines.erase(lines.begin());
    // Joined afresh on each call, because the oldest line may just have been dropped from the
    // front.
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    fields().trace_text = std::move(all);
}


}  // namespace kolvex
