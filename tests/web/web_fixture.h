#pragma once
// The fixture of the web server's HTTP tests: one real server per test (fresh database), a plain
// HTTP client, and the game's scrambling of fields with this installation's key.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <memory>
#include <string>

#include "support/Local_web_server.h"
#include "core/Settings.h"
#include "platform/http/UrlVariables.h"
#include "platform/value.h"
#include "utls/Base645.h"

namespace kolvex::test {

class Web_test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running()) << server.log_text();
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
        client->set_read_timeout(10, 0);
    }

    static std::string scramble(const std::string& plain) {
        const Settings& s = Settings::current();
        return Base645::encrypts(plain, s.crypt_key, s.crypt_marker);
    }

    // POSTs the fields form-encoded to the page; gives the reply variables (status must be 200).
    platform::UrlVariables post(const std::string& page, const httplib::Params& fields) {
        last_body.clear();
        auto res = client->Post(("/kolvex/" + page).c_str(), fields);
        if (!res) {
            ADD_FAILURE() << page << ": no reply";
            return {};
        }
        last_status = res->status;
        last_body = res->body;
        EXPECT_EQ(res->status, 200) << page;
        return platform::UrlVariables::decode(res->body);
    }

    // The rows of a row-set variable ("no_result" gives none); a missing variable fails the test.
    static Value rows(const platform::UrlVariables& reply, const std::string& name) {
        const std::string* v = reply.get(name);
        if (!v) {
            ADD_FAILURE() << "no variable " << name;
            return Value::array();
        }
        if (*v == "no_result") return Value::array();
        Value parsed = Value::parse(*v, nullptr, false);
        EXPECT_TRUE(parsed.is_array()) << name << " = " << *v;
        return parsed.is_array() ? parsed : Value::array();
    }

    // A login text: "id count news_id present_id password token".
    platform::UrlVariables login(const std::string& id, int count, const std::string& token,
                                 const std::string& password = "abc", int news_id = 100, int present_id = 100) {
        return post("login.php", {{"all", scramble(id + " " + std::to_string(count) + " " + std::to_string(news_id) +
                                                   " " + std::to_string(present_id) + " " + password + " " + token)}});
    }
    // Registers id with the transfer password and the device token; expects the player row.
    void register_player(const std::string& id, const std::string& token = "1234567",
                         const std::string& password = "pass1234") {
        const auto reply = login(id, 0, token, password);
        ASSERT_EQ(rows(reply, "player").size(), 1u) << "registration of " << id << " refused";
    }

    Local_web_server server;
    std::unique_ptr<httplib::Client> client;
    int last_status = 0;
    std::string last_body;
};

}  // namespace kolvex::test
