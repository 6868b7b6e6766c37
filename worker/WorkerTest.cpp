#include "worker/WorkerTest.h"

#include <string>

#include "platform/log/Log.h"

namespace kolvex {

namespace {
constexpr const char* kWhere = "WorkerTest";
constexpr int kJewelKinds = 5;  // topaz, sapphire, ruby, emerald, amethyst

std::string brief(const Value& v) {
    std::string text = v.dump();
    if (text.size() > 80) text = text.substr(0, 77) + "...";
    return text;
}
}  // namespace

void WorkerTest::run(platform::WorkerScope& scope) {
    auto to_child = scope.shared_property("toChild");
    auto to_main = scope.shared_property("toMain");
    if (!to_child || !to_main) {
        platform::Log::error(std::string(kWhere) + ": " + "started without its channels \"toChild\" and \"toMain\"");
        return;
    }
    WorkerTest module;
    while (!scope.stop_requested()) {
        std::optional<Value> message = to_child->receive();
        if (!message) break;  // closed: the program is ending
        if (std::optional<Value> answer = module.handle(*message)) to_main->send(*answer);
    }
}

std::optional<Value> WorkerTest::handle(const Value& message) {
    if (!message.is_array() || message.empty() || !message[0].is_number_integer()) {
        platform::Log::warning(std::string(kWhere) + ": " + "dropped a message without a kind: " + brief(message));
        return std::nullopt;
    }
    const auto kind = message[0].get<long long>();
    switch (kind) {
        case 0:
            set_up(message);
            return std::nullopt;
        case 1:
        case 2:
            if (!ready_) {
                platform::Log::warning(std::string(kWhere) + ": " + "dropped a request of kind " + std::to_string(kind) +
                                                   " that came before any set-up (kind 0)");
                return std::nullopt;
            }
            return Value::array({2, _player, 0, 0, 0});
        default:
            platform::Log::warning(std::string(kWhere) + ": " + "dropped a message of unknown kind " + std::to_string(kind));
            return std::nullopt;
    }
}

bool WorkerTest::set_up(const Value& message) {
    const bool shaped = message.size() >= 5 && message[1].is_number_integer() &&
                        message[2].is_number_integer() && message[3].is_array() && message[4].is_array();
    if (!shaped) {
        platform::Log::warning(std::string(kWhere) + ": " + "dropped a malformed set-up: " + brief(message));
        return false;
    }
    const auto side = message[1].get<long long>();
    const auto gem = message[2].get<long long>();
    if ((side != 0 && side != 1) || gem < 0 || gem >= kJewelKinds) {
        platform::Log::warning(std::string(kWhere) + ": " + "dropped a set-up with side " + std::to_string(side) + " and Jewel " +
                                           std::to_string(gem));
        return false;
    }
    _player = static_cast<int>(side);
    _enemy = 1 - _player;
    _gem = static_cast<int>(gem);
    skill_data = message[3];
    card_data = message[4];
    ready_ = true;
    return true;
}

}  // namespace kolvex
