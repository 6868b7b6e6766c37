#pragma once
// The game started headless on a store of its own, driven by taps and typing on the stage, as a
// player would: the title screen, its windows and the tap to start. The web server is either
// faked in-process (answer) or a real kolvex-web (the flow tests).
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/Main.h"
#include "core/S_d.h"
#include "core/WebServer.h"
#include "platform/app/Application.h"
#include "game/GameStart.h"
#include "platform/http/UrlVariables.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Title.h"
#include "scenes/Top.h"
#include "scenes/Top_widgets.h"
#include "utls/Text_input.h"

namespace kolvex::test {

// A well-formed login reply with a player row.
inline std::string login_reply(const std::string& version_row = R"([{"android":"1","ios":"1","season":"1"}])",
                               const std::string& player_row = R"([{"ban":"0","trans":"0","god":"0"}])") {
    return platform::UrlVariables::encode({{"player", player_row},
                                           {"times", "2026-12-27T10:00:00"},
                                           {"present", "no_result"},
                                           {"news", "no_result"},
                                           {"twitter", "no_result"},
                                           {"tumemasu", "no_result"},
                                           {"version", version_row}});
}

class Start_fixture : public ::testing::Test {
public:
    struct Request {
        std::string page;
        platform::HttpClient::Fields fields;
    };

protected:
    // Answers a request with a reply body; nullopt-like empty text: the request fails.
    using Answer = std::function<std::string(const Request&)>;

    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("kolvex-start-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        open_store();
        reset_state();
    }
    void TearDown() override {
        stop();
        WebServer::set_transport({});
        S_d::local_store(nullptr);
        std::filesystem::remove_all(folder_);
        reset_state();
    }

    static void reset_state() {
        S_d::none_save(false);
        S_d::resemara(false);
        S_d::erace_trelvik(false);
        S_d::exe(false);
        S_d::debug(true);  // keeps a deactivation from posting the summary
    }
    void open_store() { S_d::local_store(std::make_shared<platform::KeyValueStore>(folder_)); }

    // Fakes the web server: every request is recorded and answered by `answer`.
    void fake_server(Answer answer) {
        WebServer::set_transport([this, answer](const std::string& page, const platform::HttpClient::Fields& fields,
                                                WebServer::Done done, WebServer::Failed failed) {
            requests.push_back({page, fields});
            const std::string body = answer(requests.back());
            if (body.empty()) failed("no server");
            else done(platform::UrlVariables::decode(body));
        });
    }

    // Starts the game on a fresh headless application.
    Top& start() {
        stop();
        reset_state();
        platform::AppConfig config;
        config.headless = true;
        app = std::make_unique<platform::Application>(config);
        start_game(*app);
        top = std::dynamic_pointer_cast<Top>(app->root()).get();
        return *top;
    }
    void stop() {
        if (!app) return;
        stop_game();
        app.reset();
        top = nullptr;
    }

    // Runs frames until `done` or `limit` frames; true when done.
    bool until(const std::function<bool()>& done, int limit = 1500) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            app->step(1);
        }
        return done();
    }
    bool until_phase(Top::Phase phase, int limit = 1500) {
        return until([&] { return top->phase() == phase; }, limit);
    }
    void frames(int n) { app->step(n); }

    // A tap at the centre of an object on the stage, and the two frames it takes.
    void tap(platform::DisplayObject& object) {
        const platform::Rect b = object.bounds_in(nullptr);
        app->tap(b.x + b.width / 2, b.y + b.height / 2);
        app->step(2);
    }
    void type(Text_input& input, const std::string& text) {
        tap(input);
        app->send_text(text);
    }
    // The window named `name` fully open (its opening tween done).
    bool window_open(const std::string& name) {
        auto w = top->s_window_top(name);
        return w && w->scale_x == 1 && w->parent();
    }
    New_button_top& button(const std::string& name) {
        auto b = top->s_button_sprite(name);
        EXPECT_NE(b, nullptr) << name;
        return *b;
    }
    bool home_shown() { return top->title && !top->top_sprite->parent() && top->phase() == Top::Phase::home; }

    // Opens the registration window of a first run.
    void open_registration() {
        ASSERT_TRUE(until_phase(Top::Phase::title));
        tap(*top->touch_image);
        ASSERT_TRUE(until([&] { return window_open("1st"); }));
    }
    void fill_registration(const std::string& name, const std::string& password) {
        type(*top->text_input1, name);
        type(*top->text_input2, password);
    }

    std::filesystem::path folder_;
    std::unique_ptr<platform::Application> app;
    Top* top = nullptr;
    std::deque<Request> requests;
};

}  // namespace kolvex::test
