// Gallery scenes of the start screens, each the real game driven to one moment with the web server
// answered in-process: "start_title" (a returning player's title with the start prompt),
// "start_loading" (the loading screen with its bar part way), "start_registration_error" (the
// registration window refusing a name), "start_registration_offline" (the registration window
// after a failed first login), "start_transfer" (the transfer window filled in),
// "start_transfer_error" (a wrong id or password), "start_transfer_done", and "start_update" and
// "start_refused" (the two windows that end a start).
#include <functional>
#include <memory>
#include <string>

#include "core/S_d.h"
#include "core/Save_record.h"
#include "core/Settings.h"
#include "core/WebServer.h"
#include "game/GameStart.h"
#include "platform/http/UrlVariables.h"
#include "scenes/Data_move.h"
#include "scenes/Top.h"
#include "scenes/Top_widgets.h"
#include "tools/shot/Gallery.h"
#include "utls/Text_input.h"

namespace {
using namespace kolvex;

// One canned answer serves every page a scene asks for. Each value is text in its own right, so
// "player" and "version" carry JSON arrays as strings inside the form-encoded body. The version
// numbers here are 1, against the 99 that the update scene sends.
std::string login_reply() {
    return platform::UrlVariables::encode(
        {{"player", R"([{"ban":"0","trans":"0","god":"0"}])"},
         {"times", "2026-12-27T10:00:00"},
         {"present", "no_result"},
         {"news", "no_result"},
         {"twitter", "no_result"},
         {"tumemasu", "no_result"},
         {"version", R"([{"android":"1","ios":"1","season":"1"}])"}});
}

// The game on `app` with the server answering through `answer` (empty reply text: the request
// fails); a returning player when `returning`.
Top& start(platform::Application& app, bool returning,
           std::function<std::string(const std::string& page)> answer) {
    // Must come before start_game, so that the start finds the record. With `returning` false
    // nothing is written here and the start goes through registration instead.
    if (returning) {
        Value record = Save_record::first_record("Q7bK2d", "Kolvex", 1, 400);
        S_d::write_record(record);
    }
    // Set before start_game, so that its first request already reaches `answer`. The lambda holds
    // its own copy of `answer`, because requests go on coming long after this function has
    // returned.
    WebServer::set_transport([answer](const std::string& page, const platform::HttpClient::Fields&,
                                      WebServer::Done done, WebServer::Failed failed) {
        const std::string body = answer(page);
        // An empty body is the signal for a failed request, so a scene cannot use it to send an
        // empty reply. Either callback runs at once, inside the request itself.
        if (body.empty()) failed("no server");
        else done(platform::UrlVariables::decode(body));
    });
    start_game(app);
    // The root has to be a Top at this point. The reference does not own it and is good only while
    // the app keeps that root.
    return *std::dynamic_pointer_cast<Top>(app.root());
}

// Tests before each frame, so a condition that already holds costs no frame. After `limit` frames
// it returns without a sign of failure, and the caller carries on from whatever state was reached.
void until(platform::Application& app, const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i) app.step(1);
}

// Aims at the middle of the bounds as they are now: x 100 and width 60 give 130. An object still
// sliding in would be missed, which is why callers run some frames first.
void tap(platform::Application& app, platform::DisplayObject& object) {
    const platform::Rect b = object.bounds_in(nullptr);
    app.tap(b.x + b.width / 2, b.y + b.height / 2);
    app.step(2);
}

// The text is sent to the app and not to a field, so the tap must come first to choose `input`.
void type(platform::Application& app, Text_input& input, const std::string& text) {
    tap(app, input);
    app.send_text(text);
}

Top& title(platform::Application& app) {
    Top& top = start(app, true, [](const std::string&) { return login_reply(); });
    until(app, [&] { return top.phase() == Top::Phase::ready; });
    return top;
}

// Every request is answered by `answer`, the login included, so it must give a good login reply or
// the ready phase is not reached. The 40 frames let the window open before its fields are tapped.
Top& transfer_window(platform::Application& app, std::function<std::string(const std::string&)> answer) {
    Top& top = start(app, true, std::move(answer));
    until(app, [&] { return top.phase() == Top::Phase::ready; });
    tap(app, *top.s_button_sprite("data_move"));
    app.step(40);
    type(app, *top.text_input3, "ZX7KP2");
    type(app, *top.text_input4, "secret12");
    return top;
}

// Waits for the title phase, not for ready as the returning player's scenes do, since here the
// login only follows the registration.
Top& registration(platform::Application& app, std::function<std::string(const std::string&)> answer) {
    Top& top = start(app, false, std::move(answer));
    until(app, [&] { return top.phase() == Top::Phase::title; });
    app.step(30);
    tap(app, *top.touch_image);
    app.step(40);
    return top;
}

// The page name is ignored; the parameter is there to fit the answer signature. The key is read
// when the request comes, so the summary is packed with the settings then in force.
std::string transfer_reply(const std::string&) {
    const std::string summary = "1620 [2,2,0,1] 300 45 [5,3,0,0,0,0,0,0,0,0,0,0] [4,2] [1,1] [0,0] 130 [1,1,1,1]";
    return platform::UrlVariables::encode(
        {{"zenbu", Data_move::zenbu_of(summary, Settings::current().crypt_key)}});
}

const shot::GalleryEntry title_entry("start_title", [](platform::Application& app) {
    title(app);
    app.step(50);
});

const shot::GalleryEntry loading_entry("start_loading", [](platform::Application& app) {
    Top& top = title(app);
    tap(app, *top.touch_image);
    // Stops on the bar's width and not on a frame count, so the picture shows the same progress
    // however long the loading takes to begin.
    until(app, [&] { return top.bar_width() > 120; });
});

const shot::GalleryEntry refused_name_entry("start_registration_error", [](platform::Application& app) {
    Top& top = registration(app, [](const std::string&) { return login_reply(); });
    const Value& words = S_d::face_data();
    // The name is built round a word from the first row of the table, so it follows the table's
    // contents. With an empty table the typed name is "abx".
    std::string word = words.empty() ? "x" : words[0][2].get<std::string>();
    // A carriage return left over from the table's line ending would otherwise be typed into the
    // name.
    if (!word.empty() && word.back() == '\r') word.pop_back();
    type(app, *top.text_input1, "ab" + word);
    type(app, *top.text_input2, "pass1234");
    tap(app, *top.s_button_sprite("1st_kettei"));
    app.step(18);
});

const shot::GalleryEntry offline_entry("start_registration_offline", [](platform::Application& app) {
    // The empty string makes every request fail, the first login among them.
    Top& top = registration(app, [](const std::string&) { return std::string(); });
    type(app, *top.text_input1, "Kolvex");
    type(app, *top.text_input2, "pass1234");
    tap(app, *top.s_button_sprite("1st_kettei"));
    app.step(70);
});

const shot::GalleryEntry transfer_entry("start_transfer", [](platform::Application& app) {
    transfer_window(app, [](const std::string&) { return login_reply(); });
});

const shot::GalleryEntry transfer_error_entry("start_transfer_error", [](platform::Application& app) {
    Top& top = transfer_window(app, [](const std::string& page) {
        // Login has to succeed for the start to reach the transfer window, so only the other pages
        // get the mismatch.
        return page == "login.php" ? login_reply() : std::string("not_match=1");
    });
    tap(app, *top.s_button_sprite("3rd_kettei"));
    app.step(18);
});

const shot::GalleryEntry transfer_done_entry("start_transfer_done", [](platform::Application& app) {
    Top& top = transfer_window(app, [](const std::string& page) {
        return page == "login.php" ? login_reply() : transfer_reply(page);
    });
    tap(app, *top.s_button_sprite("3rd_kettei"));
    app.step(60);
});

const shot::GalleryEntry update_entry("start_update", [](platform::Application& app) {
    start(app, true, [](const std::string&) {
        return platform::UrlVariables::encode({{"player", R"([{"ban":"0"}])"},
                                               {"times", "2026-12-27T10:00:00"},
                                               {"version", R"([{"android":"99","ios":"99"}])"}});
    });
    // A fixed run of frames, because this start ends in a window and there is no ready phase to
    // wait for.
    app.step(120);
});

const shot::GalleryEntry refused_entry("start_refused", [](platform::Application& app) {
    start(app, true, [](const std::string&) { return std::string("can_not=yes"); });
    app.step(120);
});

}  // namespace
