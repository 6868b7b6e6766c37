// The worker thread and its two copying channels, and the worker module's stand-in answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "platform/worker/MessageChannel.h"
#include "platform/worker/Worker.h"
#include "worker/WorkerTest.h"

namespace kolvex::platform {
namespace {

// Polls the main side the way the frame loop does, until `count` messages arrived or a generous
// bound of frames passed (the bound only keeps a broken worker from hanging the test).
std::vector<Value> poll_until(MessageChannel& channel, std::size_t count) {
    std::vector<Value> got;
    channel.set_handler([&](const Value& m) {
        got.push_back(m);
        return true;
    });
    for (int frame = 0; frame < 5000 && got.size() < count; ++frame) {
        channel.poll();
        if (got.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    channel.set_handler(nullptr);
    return got;
}

// An echo module: every message comes back with the address of its first string's characters, so
// the test can see that the worker's copy lives in memory of its own.
void echo_entry(WorkerScope& scope) {
    auto in = scope.shared_property("toChild");
    auto out = scope.shared_property("toMain");
    while (auto m = in->receive()) {
        const std::string& text = (*m)["deep"][1]["name"].get_ref<const std::string&>();
        const auto address = reinterpret_cast<std::uintptr_t>(text.data());
        out->send(Value::array({*m, address}));
    }
}

struct WorkerFixture : ::testing::Test {
    std::shared_ptr<MessageChannel> to_child = std::make_shared<MessageChannel>();
    std::shared_ptr<MessageChannel> to_main = std::make_shared<MessageChannel>();
    std::unique_ptr<Worker> worker;

    void start(Worker::Entry entry) {
        worker = std::make_unique<Worker>(std::move(entry));
        worker->set_shared_property("toChild", to_child);
        worker->set_shared_property("toMain", to_main);
        worker->start();
    }
};

TEST_F(WorkerFixture, EchoesANestedValueWithoutSharingMemory) {
    start(echo_entry);
    Value sent = {{"deep", Value::array({1, {{"name", std::string(64, 'x')}}, Value::array({true, nullptr, 2.5})})},
                  {"list", Value::array({Value::array({1, 2}), Value::array()})}};
    const Value original = sent;
    const auto sent_address =
        reinterpret_cast<std::uintptr_t>(sent["deep"][1]["name"].get_ref<const std::string&>().data());
    to_child->send(sent);
    // Changing the sender's value after send must not reach the worker's copy.
    sent["deep"][1]["name"] = "changed";
    sent["list"].push_back(3);

    auto got = poll_until(*to_main, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][0], original);
    EXPECT_NE(got[0][1].get<std::uintptr_t>(), sent_address);
}

TEST_F(WorkerFixture, KeepsTheOrderOfManyMessages) {
    start(echo_entry);
    constexpr int kCount = 2000;
    for (int i = 0; i < kCount; ++i) {
        to_child->send({{"deep", Value::array({i, {{"name", "n"}}})}});
    }
    auto got = poll_until(*to_main, kCount);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(got[i][0]["deep"][0], i) << "at " << i;
}

TEST_F(WorkerFixture, MessagesSentBeforeStartWaitForTheReader) {
    // Both directions: requests queued before the worker runs, answers queued before anyone polls.
    for (int i = 0; i < 3; ++i) to_child->send({{"deep", Value::array({i, {{"name", "n"}}})}});
    start(echo_entry);
    for (int spin = 0; spin < 5000 && to_main->queued() < 3; ++spin)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(to_main->queued(), 3u);
    EXPECT_EQ(to_main->poll(), 0u) << "without a handler nothing is taken";
    auto got = poll_until(*to_main, 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2][0]["deep"][0], 2);
}

TEST_F(WorkerFixture, StopJoinsABlockedWorker) {
    start(echo_entry);
    worker->stop();
    EXPECT_FALSE(worker->running());
    EXPECT_FALSE(to_child->send(Value::array({1})));
}

TEST_F(WorkerFixture, AnEntryThatThrowsIsLoggedAndEnds) {
    LogCapture log;
    start([](WorkerScope&) { throw std::runtime_error("boom"); });
    worker->stop();
    EXPECT_TRUE(log.contains("boom", LogLevel::error)) << log.all();
}

TEST(MessageChannel, AHandlerThatDetachesLeavesTheRestQueuedInOrder) {
    MessageChannel channel;
    for (int i = 0; i < 4; ++i) channel.send(i);
    std::vector<int> got;
    channel.set_handler([&](const Value& m) {
        got.push_back(m.get<int>());
        if (got.size() == 2) channel.set_handler(nullptr);
        return true;
    });
    EXPECT_EQ(channel.poll(), 2u);
    EXPECT_EQ(channel.queued(), 2u);
    channel.set_handler([&](const Value& m) {
        got.push_back(m.get<int>());
        return true;
    });
    channel.poll();
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2, 3}));
}

TEST(MessageChannel, AMessageTheHandlerLeavesIsOfferedAgainFirst) {
    MessageChannel channel;
    for (int i = 0; i < 3; ++i) channel.send(i);
    bool ready = false;
    std::vector<int> got;
    channel.set_handler([&](const Value& m) {
        if (!ready) return false;  // e.g. the battle has not reached its first turn yet
        got.push_back(m.get<int>());
        return true;
    });
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(channel.poll(), 0u);
    EXPECT_EQ(channel.queued(), 3u);
    ready = true;
    EXPECT_EQ(channel.poll(), 3u);
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2}));
}

TEST(MessageChannel, MessagesSentDuringPollWaitForTheNextFrame) {
    MessageChannel channel;
    channel.send(0);
    int calls = 0;
    channel.set_handler([&](const Value&) {
        ++calls;
        channel.send(calls);  // a reply-to-self must not make poll loop for ever
        return true;
    });
    EXPECT_EQ(channel.poll(), 1u);
    EXPECT_EQ(channel.queued(), 1u);
}

}  // namespace
}  // namespace kolvex::platform

namespace kolvex {
namespace {

std::size_t lines_in(const platform::LogCapture& log) {
    const std::string all = log.all();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n'));
}

const Value kSetUpSide1 = Value::array({0, 1, 3, Value::array({Value::array({"skill"})}), Value::array()});

TEST(WorkerTestModule, AnswersEachPlanRequestWithTheCpuTurnEnd) {
    platform::LogCapture log;
    WorkerTest module;
    EXPECT_FALSE(module.handle(kSetUpSide1)) << "a set-up gets no answer";
    // These requests carry no board: the safe defaults answer them, a turn end (item 1 is 0
    // whichever side the CPU plays) and, for an effect target, no choice.
    const Value turn_end = Value::array({2, 0, 0, 0, 0});
    EXPECT_EQ(module.handle(Value::array({1, Value::array(), Value::array()})), turn_end);
    EXPECT_EQ(module.handle(Value::array({2, Value::array(), Value::array()})), Value::array({6, 1, 0, -1, -1}));
    // A second battle's set-up replaces the side.
    module.handle(Value::array({0, 0, 4, Value::array(), Value::array()}));
    EXPECT_EQ(module.handle(Value::array({2})), Value::array({6, 0, 0, -1, -1}));
    EXPECT_EQ(module.handle(Value::array({1})), turn_end);
    EXPECT_EQ(module.gem(), 4);
}

TEST(WorkerTestModule, DropsBadMessagesWithALogLine) {
    const std::vector<Value> bad = {
        Value(),                                                   // not a list
        Value::array(),                                            // no kind
        Value::array({"1"}),                                       // kind is text
        Value::array({7, 1}),                                      // unknown kind
        Value::array({1}),                                         // plan before any set-up
        Value::array({0, 2, 0, Value::array(), Value::array()}),   // side out of range
        Value::array({0, 0, 5, Value::array(), Value::array()}),   // Jewel out of range
        Value::array({0, 0, 0, "skills", Value::array()}),         // tables missing
        Value::array({0, 1}),                                      // too short
    };
    for (const Value& message : bad) {
        platform::LogCapture log;
        WorkerTest module;
        EXPECT_FALSE(module.handle(message)) << message.dump();
        EXPECT_EQ(lines_in(log), 1u) << message.dump();
    }
    // A bad set-up leaves the previous battle's one in place.
    platform::LogCapture log;
    WorkerTest module;
    module.handle(kSetUpSide1);
    module.handle(Value::array({0, 5, 0, Value::array(), Value::array()}));
    EXPECT_EQ(module.player(), 1);
    EXPECT_EQ(module.handle(Value::array({2})), Value::array({6, 1, 0, -1, -1}));
}

TEST(WorkerTestModule, RunsOnTheWorkerThreadThroughItsChannels) {
    auto to_child = std::make_shared<platform::MessageChannel>();
    auto to_main = std::make_shared<platform::MessageChannel>();
    platform::Worker worker(&WorkerTest::run);
    worker.set_shared_property("toChild", to_child);
    worker.set_shared_property("toMain", to_main);
    worker.start();
    to_child->send(kSetUpSide1);
    to_child->send(Value::array({1, "snapshot"}));
    to_child->send(Value::array({2, "snapshot", "effect"}));
    std::vector<Value> got;
    to_main->set_handler([&](const Value& m) {
        got.push_back(m);
        return true;
    });
    for (int frame = 0; frame < 5000 && got.size() < 2; ++frame) {
        to_main->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], Value::array({2, 0, 0, 0, 0}));
    EXPECT_EQ(got[1], Value::array({6, 1, 0, -1, -1}));
    EXPECT_EQ(to_main->queued(), 0u) << "kind 0 got no answer";
}

}  // namespace
}  // namespace kolvex
