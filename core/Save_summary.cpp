/*
 * Turns part of the save record into one line of text, reads such a line back and posts it. text()
 * loads the fields in a fixed order and joins them with blanks, and split() cuts at those blanks,
 * so the order and the absence of blanks inside a field are the whole format. upload_my_data()
 * scrambles the text with the configured key and marker before it is posted.
 */
#include "core/Save_summary.h"

#include "core/NumberText.h"
#include "core/S_d.h"
#include "core/WebServer.h"
#include "platform/log/Log.h"
#include "utls/Base645.h"

namespace kolvex {

namespace {

// The position here is the position in the summary; reordering would make split() hand back fields
// under the wrong index. kIsList runs parallel and must change with it.
const char* const kKeys[Save_summary::kFields] = {"rate",          "card",        "money",      "apple",
                                                  "win_cpu",       "battle_rate", "battle_free",
                                                  "battle_friend", "present_id",  "archive"};
const bool kIsList[Save_summary::kFields] = {false, true, false, false, true, true, true, true, false, true};

// Whole reals are written as integers ("1500", never "1500.0"), as the server reads them.
Value whole(const Value& v) { return v.is_number_float() ? NumberText::number_value(v.get<double>()) : v; }

// One field in its summary form; a value of the wrong kind is written as its first value (0 or [])
// so that the ten fields still split back at the blanks.
std::string field_text(const Value& value, bool list, const char* key) {
    // One entry that is not a number discards the whole list: [1500.0, 2] gives "[1500,2]", while
    // [1, "a"] gives "[]".
    if (list) {
        if (value.is_array()) {
            bool numbers = true;
            Value out = Value::array();
            for (const auto& v : value) {
                numbers = numbers && v.is_number();
                out.push_back(whole(v));
            }
            if (numbers) return out.dump();
        }
    } else if (value.is_number()) {
        return whole(value).dump();
    }
    platform::Log::warning(std::string("save summary: \"") + key + "\" has an unexpected value; sent as " +
                           (list ? "[]" : "0"));
    return list ? "[]" : "0";
}

}  // namespace

std::string Save_summary::text() {
    std::string out;
    for (int i = 0; i < kFields; ++i) {
        if (i > 0) out += ' ';
        out += field_text(S_d::load_data(kKeys[i]), kIsList[i], kKeys[i]);
    }
    return out;
}

// The piece after the last blank is stored before the loop ends, so n blanks give n + 1 fields.
// Two blanks in a row yield an empty field, and an empty summary yields one field, which fails the
// count below.
std::vector<std::string> Save_summary::split(const std::string& summary) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t pos = summary.find(' ', start);
        out.push_back(summary.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    // An empty result is the sign of failure; callers must test for it before indexing.
    if (out.size() != static_cast<std::size_t>(kFields)) {
        platform::Log::warning("save summary: " + std::to_string(out.size()) + " fields instead of " +
                               std::to_string(kFields));
        return {};
    }
    return out;
}

void Save_summary::upload_my_data() {
    if (!S_d::has_save_record()) {
        platform::Log::warning("save summary: no save record; nothing uploaded");
        return;
    }
    // The key is checked before any field is read, so a missing key ends the upload without a
    // request.
    const std::string key = S_d::config(7);
    const std::string marker = S_d::config(13);
    if (key.empty()) {
        platform::Log::error("save summary: no scrambling key in the configuration; nothing uploaded");
        return;
    }
    // An id or name that is not a text is sent as an empty one; the request still goes out.
    const Value id = S_d::load_data("id");
    const Value name = S_d::load_data("player_name");
    const platform::HttpClient::Fields fields = {
        {"all", Base645::encrypts(text(), key, marker)},
        {"id", Base645::encrypts(id.is_string() ? id.get<std::string>() : std::string(), key, marker)},
        {"name", name.is_string() ? name.get<std::string>() : std::string()},
    };
    WebServer::post("upload.php", fields, {}, [](const std::string&) {});
}

}  // namespace kolvex
