/*
 * Implements the platform services so that their answers can be scripted. Calls are recorded in
 * one shared journal as arrays that start with the service and method names. A request that
 * expects an answer waits under a queue ticket with a time-out, and a trigger such as play, grant
 * or finish settles that ticket and posts the chosen answer. If the ticket can no longer be
 * settled the trigger returns false, so a time-out and a scripted answer never both arrive.
 */
#include "platform/services/FakeServices.h"

namespace kolvex::platform {

namespace {
class RecordingAnalytics final : public Analytics {
public:
    explicit RecordingAnalytics(std::shared_ptr<std::vector<Value>> j) : journal_(std::move(j)) {}
    void screen_view(const std::string& name) override {
        journal_->push_back(Value::array({"analytics", "screen_view", name}));
    }

private:
    std::shared_ptr<std::vector<Value>> journal_;
};

class RecordingBrowser final : public Browser {
public:
    explicit RecordingBrowser(std::shared_ptr<std::vector<Value>> j) : journal_(std::move(j)) {}
    bool open(const std::string& url) override {
        // Recorded before the check, so refused addresses appear in the journal too.
        journal_->push_back(Value::array({"browser", "open", url}));
        return acceptable(url);
    }

private:
    std::shared_ptr<std::vector<Value>> journal_;
};
}  // namespace

// All the services share one journal, which therefore keeps the order of calls across them.
FakeServices::FakeServices() {
    ads_ = std::make_unique<FakeAds>(queue_, journal_);
    analytics_ = std::make_unique<RecordingAnalytics>(journal_);
    browser_ = std::make_unique<RecordingBrowser>(journal_);
    device_ = std::make_unique<FakeDeviceFacts>(queue_, journal_);
    mail_ = std::make_unique<FakeMail>(journal_);
    notifications_ = std::make_unique<FakeNotifications>(queue_, journal_);
    rating_ = std::make_unique<FakeRatingPrompt>(journal_);
    reachability_ = std::make_unique<FakeReachability>(queue_, journal_);
    share_ = std::make_unique<FakeShare>(queue_, journal_);
}

std::vector<Value> FakeServices::calls_to(const std::string& service) const {
    std::vector<Value> out;
    for (const Value& call : *journal_) {
        // Element 0 holds the service name: "ads" selects both the preload and the show entries,
        // in call order.
        if (call[0] == service) out.push_back(call);
    }
    return out;
}

// The static casts in these accessors hold because the constructor puts exactly these types into
// the pointers.
FakeServices::FakeAds& FakeServices::fake_ads() { return static_cast<FakeAds&>(*ads_); }
FakeServices::FakeDeviceFacts& FakeServices::fake_device() { return static_cast<FakeDeviceFacts&>(*device_); }
FakeServices::FakeNotifications& FakeServices::fake_notifications() {
    return static_cast<FakeNotifications&>(*notifications_);
}
FakeServices::FakeReachability& FakeServices::fake_reachability() {
    return static_cast<FakeReachability&>(*reachability_);
}
FakeServices::FakeShare& FakeServices::fake_share() { return static_cast<FakeShare&>(*share_); }
FakeServices::FakeRatingPrompt& FakeServices::fake_rating() { return static_cast<FakeRatingPrompt&>(*rating_); }
FakeServices::FakeMail& FakeServices::fake_mail() { return static_cast<FakeMail&>(*mail_); }

// Polls once per simulated frame; zero or a negative count does nothing.
void FakeServices::frames(int frames) {
    for (int i = 0; i < frames; ++i) poll();
}

// --- ads

void FakeServices::FakeAds::preload() {
    journal_->push_back(Value::array({"ads", "preload"}));
    loaded_ = true;
}

void FakeServices::FakeAds::show(Events events) {
    journal_->push_back(Value::array({"ads", "show"}));
    loaded_ = false;
    events_ = std::move(events);
    // The time-out gets its own copy of `closed`, since play moves `events_` away and a later show
    // overwrites it. After a time-out only `closed` is heard.
    auto closed = events_.closed;
    ticket_ = queue_.await(kShowTimeoutFrames, [closed] {
        if (closed) closed();
    });
}

bool FakeServices::FakeAds::play(bool rewarded) {
    if (!queue_.settle(ticket_)) return false;
    Events e = std::move(events_);
    // One posted job calls everything in order: play(true) gives started, rewarded, closed, and
    // play(false) gives started, closed.
    queue_.post([e, rewarded] {
        if (e.started) e.started();
        if (rewarded && e.rewarded) e.rewarded();
        if (e.closed) e.closed();
    });
    return true;
}

// --- device facts

void FakeServices::FakeDeviceFacts::request(std::function<void(const DeviceInfo&)> answer) {
    journal_->push_back(Value::array({"device", "request"}));
    answer_ = std::move(answer);
    // Copied because answer() moves `answer_` out; the time-out replies with an empty DeviceInfo.
    auto late = answer_;
    ticket_ = queue_.await(kTimeoutFrames, [late] {
        if (late) late(DeviceInfo{});
    });
}

bool FakeServices::FakeDeviceFacts::answer() {
    if (!queue_.settle(ticket_)) return false;
    // `info_` is copied now, so changing it later does not alter an answer already posted.
    queue_.post([a = std::move(answer_), info = info_] {
        if (a) a(info);
    });
    return true;
}

// --- notifications

void FakeServices::FakeNotifications::authorise(std::function<void(bool)> answer) {
    journal_->push_back(Value::array({"notifications", "authorise"}));
    answer_ = std::move(answer);
    auto late = answer_;
    ticket_ = queue_.await(kAuthoriseTimeoutFrames, [late] {
        // No reply in time counts as a refusal.
        if (late) late(false);
    });
}

void FakeServices::FakeNotifications::notify(const std::string& title, const std::string& body,
                                             const std::string& payload) {
    journal_->push_back(Value::array({"notifications", "notify", title, body, payload}));
}

bool FakeServices::FakeNotifications::grant(bool granted) {
    if (!queue_.settle(ticket_)) return false;
    queue_.post([a = std::move(answer_), granted] {
        if (a) a(granted);
    });
    return true;
}

// --- reachability

void FakeServices::FakeReachability::probe(const std::string& url, std::function<void(bool)> answer) {
    journal_->push_back(Value::array({"reachability", "probe", url}));
    // This copy must be made before `answer` is moved into the open list below.
    auto late = answer;
    const auto ticket = queue_.await(kTimeoutFrames, [late] {
        if (late) late(false);
    });
    // Several probes can be open at once, each with its own ticket, and they are answered oldest
    // first.
    open_.emplace_back(ticket, std::move(answer));
}

void FakeServices::FakeReachability::stop() {
    journal_->push_back(Value::array({"reachability", "stop"}));
    // The tickets are settled without posting anything, so stopped probes never call back.
    for (auto& [ticket, answer] : open_) queue_.settle(ticket);
    open_.clear();
}

bool FakeServices::FakeReachability::answer(bool reachable) {
    // With three probes open and the first timed out, answer(true) discards the first, answers the
    // second and leaves the third waiting.
    while (!open_.empty()) {
        auto [ticket, answer] = std::move(open_.front());
        open_.pop_front();
        if (!queue_.settle(ticket)) continue;  // that one already timed out
        queue_.post([a = std::move(answer), reachable] {
            if (a) a(reachable);
        });
        return true;
    }
    return false;
}

// --- share

void FakeServices::FakeShare::share(const std::string& text, const std::string& link, std::function<void(bool)> done) {
    journal_->push_back(Value::array({"share", "share", text, link}));
    done_ = std::move(done);
    auto late = done_;
    ticket_ = queue_.await(kTimeoutFrames, [late] {
        // A share not finished in time is reported as not shared.
        if (late) late(false);
    });
}

bool FakeServices::FakeShare::finish(bool shared) {
    // Only a share still waiting can be finished; otherwise nothing is posted.
    if (!queue_.settle(ticket_)) return false;
    queue_.post([d = std::move(done_), shared] {
        if (d) d(shared);
    });
    return true;
}

}  // namespace kolvex::platform
