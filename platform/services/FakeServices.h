#pragma once
// Recording fakes of every phone service, for tests: each call is written to one journal as a
// value [service, call, arguments...], and the test decides when and how awaited answers come
// (or lets frames pass until they time out, as the real services do).
#include <deque>
#include <vector>

#include "platform/services/Services.h"
#include "platform/value.h"

namespace kolvex::platform {

class FakeServices final : public Services {
public:
    class FakeAds;
    class FakeDeviceFacts;
    class FakeNotifications;
    class FakeReachability;
    class FakeShare;
    class FakeRatingPrompt;
    class FakeMail;

    FakeServices();

    // Every call so far, oldest first; calls_to(service) only those of one service.
    const std::vector<Value>& journal() const { return *journal_; }
    std::vector<Value> calls_to(const std::string& service) const;

    FakeAds& fake_ads();
    FakeDeviceFacts& fake_device();
    FakeNotifications& fake_notifications();
    FakeReachability& fake_reachability();
    FakeShare& fake_share();
    FakeRatingPrompt& fake_rating();
    FakeMail& fake_mail();

    // Runs `frames` polls.
    void frames(int frames);

private:
    std::shared_ptr<std::vector<Value>> journal_ = std::make_shared<std::vector<Value>>();
};

// Each fake below answers through the bundle's queue, so answers come on a later poll.

class FakeServices::FakeAds final : public Ads {
public:
    FakeAds(ServiceQueue& q, std::shared_ptr<std::vector<Value>> j) : queue_(q), journal_(std::move(j)) {}
    bool supported() const override { return supported_; }
    void preload() override;
    bool ready() const override { return supported_ && loaded_; }
    void show(Events events) override;
    // Plays the video being shown: started, rewarded (when `rewarded`), closed. False when no
    // show is open (never asked, or already closed or timed out).
    bool play(bool rewarded);

    bool supported_ = true;
    bool loaded_ = false;

private:
    ServiceQueue& queue_;
    std::shared_ptr<std::vector<Value>> journal_;
    ServiceQueue::Ticket ticket_ = 0;
    Events events_;
};

class FakeServices::FakeDeviceFacts final : public DeviceFacts {
public:
    FakeDeviceFacts(ServiceQueue& q, std::shared_ptr<std::vector<Value>> j) : queue_(q), journal_(std::move(j)) {}
    std::string platform() const override { return platform_; }
    void request(std::function<void(const DeviceInfo&)> answer) override;
    double screen_x() const override { return screen_x_; }
    double screen_y() const override { return screen_y_; }
    std::string app_version() const override { return app_version_; }
    // Answers the open request with `info_`; false when none is open.
    bool answer();

    std::string platform_ = "desktop";
    DeviceInfo info_;
    double screen_x_ = 480;
    double screen_y_ = 800;
    std::string app_version_ = "0.0.0";

private:
    ServiceQueue& queue_;
    std::shared_ptr<std::vector<Value>> journal_;
    ServiceQueue::Ticket ticket_ = 0;
    std::function<void(const DeviceInfo&)> answer_;
};

class FakeServices::FakeNotifications final : public Notifications {
public:
    FakeNotifications(ServiceQueue& q, std::shared_ptr<std::vector<Value>> j) : queue_(q), journal_(std::move(j)) {}
    bool supported() const override { return supported_; }
    void authorise(std::function<void(bool)> answer) override;
    void notify(const std::string& title, const std::string& body, const std::string& payload) override;
    bool grant(bool granted);

    bool supported_ = true;

private:
    ServiceQueue& queue_;
    std::shared_ptr<std::vector<Value>> journal_;
    ServiceQueue::Ticket ticket_ = 0;
    std::function<void(bool)> answer_;
};

class FakeServices::FakeReachability final : public Reachability {
public:
    FakeReachability(ServiceQueue& q, std::shared_ptr<std::vector<Value>> j) : queue_(q), journal_(std::move(j)) {}
    void probe(const std::string& url, std::function<void(bool)> answer) override;
    void stop() override;
    // Answers the oldest open probe; false when none is open.
    bool answer(bool reachable);

private:
    ServiceQueue& queue_;
    std::shared_ptr<std::vector<Value>> journal_;
    std::deque<std::pair<ServiceQueue::Ticket, std::function<void(bool)>>> open_;
};

class FakeServices::FakeShare final : public Share {
public:
    FakeShare(ServiceQueue& q, std::shared_ptr<std::vector<Value>> j) : queue_(q), journal_(std::move(j)) {}
    bool available() const override { return available_; }
    void share(const std::string& text, const std::string& link, std::function<void(bool)> done) override;
    bool finish(bool shared);

    bool available_ = true;

private:
    ServiceQueue& queue_;
    std::shared_ptr<std::vector<Value>> journal_;
    ServiceQueue::Ticket ticket_ = 0;
    std::function<void(bool)> done_;
};

class FakeServices::FakeRatingPrompt final : public RatingPrompt {
public:
    explicit FakeRatingPrompt(std::shared_ptr<std::vector<Value>> j) : journal_(std::move(j)) {}
    bool supported() const override { return supported_; }
    void request() override { journal_->push_back(Value::array({"rating", "request"})); }
    bool supported_ = false;

private:
    std::shared_ptr<std::vector<Value>> journal_;
};

class FakeServices::FakeMail final : public Mail {
public:
    explicit FakeMail(std::shared_ptr<std::vector<Value>> j) : journal_(std::move(j)) {}
    bool available() const override { return available_; }
    bool compose(const std::string& to, const std::string& subject, const std::string& body) override {
        journal_->push_back(Value::array({"mail", "compose", to, subject, body}));
        return available_;
    }
    bool available_ = true;

private:
    std::shared_ptr<std::vector<Value>> journal_;
};

}  // namespace kolvex::platform
