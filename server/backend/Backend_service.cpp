/*
 * Runs two-player challenges over WebSocket links: an upgrade is checked by its key and secret, a
 * link is registered, and each text frame is parsed, handled and answered with one reply. The
 * store keeps accounts and challenges, while the maps here hold the live state: links by number,
 * the current link of a user, the rooms being played and the players briefly away. A link must
 * authenticate before it can do more than register an account. Messages for a player go to the
 * current socket or, during a short absence, into a queue that is delivered after the next login.
 */
#include "server/backend/Backend_service.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/log/Log.h"

namespace kolvex::backend {

namespace {

using Log = platform::Log;
using namespace std::chrono_literals;

constexpr std::size_t kFindLimit = 100;
constexpr std::size_t kHeldLimit = 1024;
constexpr std::size_t kMaxMessage = 1024;
constexpr std::size_t kMaxText = 16 * 1024;
constexpr std::int64_t kMaxExpiryMs = 24 * 3600 * 1000LL;
constexpr std::int64_t kMaxEndMs = 48 * 3600 * 1000LL;
constexpr const char* kSeparator = "_*_";

Value ok() { return Value{{"error", false}}; }

Value refused(const std::string& reason) { return Value{{"error", true}, {"reason", reason}}; }

// A text member, or nothing when it is absent or not a text.
const std::string* text_of(const Value& object, const char* key) {
    // The returned pointer leads into `object` and is valid only as long as that member exists.
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

std::string text_or(const Value& object, const char* key, const std::string& fallback = {}) {
    const auto* t = text_of(object, key);
    return t ? *t : fallback;
}

std::int64_t int_or(const Value& object, const char* key, std::int64_t fallback) {
    const auto it = object.find(key);
    // Only whole JSON numbers count: 2.0 or the text "2" gives the fallback.
    return it != object.end() && it->is_number_integer() ? it->get<std::int64_t>() : fallback;
}

bool valid_user(const std::string& user) {
    // One to 32 letters or digits. The cast matters because isalnum is undefined for negative char
    // values.
    return !user.empty() && user.size() <= 32 &&
           std::all_of(user.begin(), user.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

bool same_secret(const std::string& a, const std::string& b) {
    // Differences are collected over the common length instead of returning at the first one, so
    // the time taken does not tell how many leading characters match. Unequal lengths start diff
    // at 1, which no later OR can clear.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Bytes that are not valid UTF-8 are replaced; the default handler would throw instead.
std::string dump(const Value& v) { return v.dump(-1, ' ', false, Value::error_handler_t::replace); }

}  // namespace

Backend_service::Backend_service(platform::ws::Loop& loop, Backend_store& store, Options options, Clock clock)
    : loop_(loop), store_(store), options_(std::move(options)), clock_(std::move(clock)) {
    // The default is wall-clock milliseconds since the epoch. End times are stored and compared
    // again after a restart, so a clock passed in has to keep counting on the same scale from one
    // run to the next.
    if (!clock_)
        clock_ = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    const std::int64_t now = clock_();
    // Rooms are rebuilt from the stored challenges that have not ended, including their watch
    // flags, so a battle can go on after a restart once its players log in again.
    for (const auto& c : store_.started())
        if (c.ends_ms > now)
            rooms_[c.id] = Room{c.creator, c.joiner, c.ends_ms, c.creator_watch, c.joiner_watch, c.state == "finished"};
}

bool Backend_service::accept(const platform::ws::UpgradeRequest& request) const {
    // The key is the last path segment, without query and trailing slashes: "/ws/abc/?v=1" gives
    // "abc". With no slash at all, rfind yields npos, npos + 1 wraps to 0 and the whole path is
    // taken.
    std::string path = request.target.substr(0, request.target.find('?'));
    while (!path.empty() && path.back() == '/') path.pop_back();
    const std::string key = path.substr(path.rfind('/') + 1);
    const bool ok = same_secret(key, options_.api_key) && same_secret(request.header("X-Api-Secret"), options_.api_secret);
    if (!ok) Log::warning("backend", "refused an upgrade with a wrong API key or secret");
    return ok;
}

platform::ws::Handlers Backend_service::open(const std::shared_ptr<platform::ws::Socket>& socket) {
    // The handlers keep this number, not a reference to the Link. One that fires after the link
    // was erased finds no entry and returns.
    const std::uint64_t id = next_link_++;
    links_[id] = Link{id, socket, {}};
    platform::ws::Handlers h;
    h.message = [this, id](std::string text) { on_message(id, text); };
    h.closed = [this, id](const std::string& reason) {
        if (reason != "closed by peer" && reason != "closed") Log::info("backend", "link ended: " + reason);
        on_closed(id);
    };
    return h;
}

void Backend_service::on_message(std::uint64_t link_id, const std::string& text) {
    const auto it = links_.find(link_id);
    if (it == links_.end()) return;
    Link& link = it->second;
    // Exceptions are switched off, so bad JSON comes back as a discarded value and is answered
    // with bad_request; the link stays open.
    const Value request = Value::parse(text, nullptr, false);
    Value reply;
    if (request.is_discarded() || !request.is_object()) {
        Log::warning("backend", "a frame that is no JSON object from " + link.socket->peer());
        reply = refused("bad_request");
    } else {
        reply = handle(link, request);
        // The request's own id is echoed so that the client can match the reply to it.
        if (const auto id = request.find("id"); id != request.end() && (id->is_number_integer() || id->is_string()))
            reply["id"] = *id;
    }
    link.socket->send(dump(reply));
    // Pushes that the request enabled go out after its reply.
    auto after = std::move(after_);
    // The steps were moved to a local list, and the member is emptied before they run, so a step
    // that queues another cannot disturb the loop.
    after_.clear();
    for (auto& step : after) step();
}

Value Backend_service::handle(Link& link, const Value& request) {
    const std::string op = text_or(request, "op");
    if (op == "authenticate") {
        const std::string user = text_or(request, "user");
        if (!valid_user(user) || !store_.authenticate(user, text_or(request, "password"))) {
            Log::warning("backend", "authentication refused for a user");
            return refused("refused");
        }
        // A link that logs in under a second name gives up the first one; otherwise pushes for the
        // old user would still arrive here.
        if (!link.user.empty() && link.user != user) online_.erase(link.user);
        if (const auto old = online_.find(user); old != online_.end() && old->second != link.id) {
            // A newer socket of the same user replaces the older one.
            auto& previous = links_[old->second];
            // The name is cleared before closing, so on_closed sees a link without a user and does
            // not start an absence for a player who is still online.
            previous.user.clear();
            previous.socket->close();
        }
        link.user = user;
        online_[user] = link.id;
        if (const auto away = away_.find(user); away != away_.end()) {
            // Back within the grace period: the timer is stopped so the opponent hears of no
            // disconnect, and the held messages follow the login reply, oldest first.
            loop_.cancel(away->second.timer);
            auto held = std::move(away->second.held);
            away_.erase(away);
            auto socket = link.socket;
            after_.push_back([socket, held = std::move(held)] {
                for (const auto& text : held) socket->send(text);
            });
        }
        return ok();
    }
    if (op == "register") {
        const std::string user = text_or(request, "user"), password = text_or(request, "password");
        const std::string name = text_or(request, "display_name");
        // Lengths are in bytes. An absent display name reads as empty and is accepted.
        if (!valid_user(user) || password.size() < 8 || password.size() > 256 || name.size() > 64)
            return refused("bad_request");
        if (!store_.register_account(user, password, name)) return refused("exists");
        return ok();
    }
    // From here on the user is taken from the login, not from the request.
    if (link.user.empty()) return refused("not_authenticated");
    const std::int64_t now = clock_();
    if (op == "find") {
        Value list = Value::array();
        for (const auto& c : store_.find(text_or(request, "access"), text_or(request, "short_code"), link.user,
                                         text_or(request, "password"), now, kFindLimit))
            list.push_back(Value{{"id", c.id}, {"message", c.message}});
        Value r = ok();
        r["challenges"] = std::move(list);
        return r;
    }
    if (op == "create") {
        Challenge c;
        c.access = text_or(request, "access");
        c.short_code = text_or(request, "short_code");
        c.message = text_or(request, "message");
        c.creator = link.user;
        const std::string password = text_or(request, "password");
        const std::int64_t expiry = int_or(request, "expiry_ms", 30 * 60 * 1000LL);
        const std::int64_t end = int_or(request, "end_ms", 120 * 60 * 1000LL);
        // Absent player counts default to 2 and pass. Both times are offsets from now, and
        // limiting them to 24 and 48 hours also keeps the additions below from overflowing.
        if (c.access != "PUBLIC" || c.short_code.empty() || c.short_code.size() > 32 || c.message.size() > kMaxMessage ||
            password.size() > 64 || int_or(request, "min_players", 2) != 2 || int_or(request, "max_players", 2) != 2 ||
            expiry < 0 || expiry > kMaxExpiryMs || end < 0 || end > kMaxEndMs)
            return refused("bad_request");
        c.expires_ms = now + expiry;
        c.ends_ms = now + end;
        const auto id = store_.create(c, password, now);
        if (!id) return refused("store");
        Value r = ok();
        r["challenge_id"] = *id;
        return r;
    }
    if (op == "join") {
        const std::string id = text_or(request, "challenge_id");
        // Read before joining because the room needs the creator and the end time; whether the
        // join succeeds is up to the store.
        const auto c = store_.get(id);
        if (!c || !store_.join(id, link.user, text_or(request, "password"), now)) {
            Value r = refused("not_joined");
            r["joined"] = false;
            return r;
        }
        rooms_[id] = Room{c->creator, link.user, c->ends_ms, false, false, false};
        const std::string creator = c->creator;
        // Queued so that the joiner has the reply before the creator is told and can start
        // sending. The values are captured as copies because the step outlives this call.
        after_.push_back([this, creator, id] { push(creator, Value{{"push", "challenge_started"}, {"challenge_id", id}}); });
        Value r = ok();
        r["joined"] = true;
        return r;
    }
    if (op == "withdraw") {
        const auto c = store_.get(text_or(request, "challenge_id"));
        // An unknown id, another player's challenge and one that is no longer open all get the
        // same answer.
        if (!c || c->creator != link.user || c->state != "open") return refused("not_yours");
        store_.set_state(c->id, "withdrawn");
        return ok();
    }
    if (op == "log_event") return log_event(link, request);
    Log::warning("backend", "unknown request \"" + op.substr(0, 32) + "\"");
    return refused("unknown_request");
}

Value Backend_service::log_event(Link& link, const Value& request) {
    const std::string key = text_or(request, "key");
    const auto attrs = request.find("attributes");
    const Value empty = Value::object();
    // Absent or malformed attributes become an empty object, so the lookups below simply yield
    // their fallbacks.
    const Value& a = attrs != request.end() && attrs->is_object() ? *attrs : empty;
    if (key == "message_opponent") {
        const auto* text = text_of(a, "str");
        if (!text || text->size() > kMaxText) return refused("bad_request");
        return relay(link.user, *text);
    }
    const std::string id = text_or(a, "challenge_id");
    if (key == "challenge_delete" && id.empty()) return ok();  // sent after every battle, also without one
    if (key == "challenge_set") {
        Room* room = room_of(id, link.user);
        if (!room || text_or(a, "player_id") != link.user) return refused("not_in_challenge");
        // Marks only the caller's side. away_over tells a player about a lost opponent only if
        // that player's flag is set; the store gets it too, so it survives a restart.
        const bool creator = room->creator == link.user;
        (creator ? room->creator_watch : room->joiner_watch) = true;
        store_.set_watch(id, creator);
        return ok();
    }
    if (key == "challenge_win") {
        Room* room = room_of(id, link.user);
        if (!room) return refused("not_in_challenge");
        // The room stays in the map, so messages still pass until its end time, but a closed link
        // no longer counts as leaving a battle.
        room->finished = true;
        store_.set_state(id, "finished");
        return ok();
    }
    if (key == "challenge_delete") {
        // Checked against the store instead of the rooms, so a challenge that nobody joined can be
        // deleted as well.
        const auto c = store_.get(id);
        if (!c || (c->creator != link.user && c->joiner != link.user)) return refused("not_in_challenge");
        store_.set_state(id, "deleted");
        rooms_.erase(id);
        return ok();
    }
    Log::warning("backend", "unknown event \"" + key.substr(0, 32) + "\"");
    return refused("unknown_event");
}

// Returns null for an unknown id and for an outsider alike. The pointer leads into the map and is
// valid until that room is erased.
Backend_service::Room* Backend_service::room_of(const std::string& id, const std::string& user) {
    const auto it = rooms_.find(id);
    if (it == rooms_.end() || (it->second.creator != user && it->second.joiner != user)) return nullptr;
    return &it->second;
}

Value Backend_service::relay(const std::string& user, const std::string& text) {
    // The id is everything before the first separator: "42_*_go" belongs to room "42". The text is
    // forwarded whole, prefix included; one without a separator is refused like one for a foreign
    // room.
    const auto cut = text.find(kSeparator);
    Room* room = cut == std::string::npos ? nullptr : room_of(text.substr(0, cut), user);
    if (!room) {
        Log::warning("backend", "a message for a challenge its sender is not in");
        return refused("not_in_challenge");
    }
    // The end time itself no longer counts: at exactly ends_ms the message is refused.
    if (clock_() >= room->ends_ms) return refused("ended");
    push(room->creator == user ? room->joiner : room->creator,
         Value{{"push", "script_message"}, {"data", Value{{"mess", text}}}});
    return ok();
}

// Sends to the current socket, or queues while the user is within the grace period. For a user who
// is neither online nor away the message is dropped.
void Backend_service::push(const std::string& user, const Value& message) {
    if (const auto it = online_.find(user); it != online_.end()) {
        links_[it->second].socket->send(dump(message));
        return;
    }
    if (const auto away = away_.find(user); away != away_.end()) {
        auto& held = away->second.held;
        // A full queue loses its oldest entry, so the latest 1024 messages remain.
        if (held.size() >= kHeldLimit) held.pop_front();
        held.push_back(dump(message));
    }
}

void Backend_service::on_closed(std::uint64_t link_id) {
    const auto it = links_.find(link_id);
    if (it == links_.end()) return;
    // Copied because erasing the link destroys the original.
    const std::string user = it->second.user;
    links_.erase(it);
    if (user.empty()) return;
    // Only the link that is current for the user ends the presence; a replaced one changes
    // nothing.
    if (const auto on = online_.find(user); on != online_.end() && on->second == link_id) online_.erase(on);
    else return;
    const bool in_room = std::any_of(rooms_.begin(), rooms_.end(), [&](const auto& r) {
        return !r.second.finished && (r.second.creator == user || r.second.joiner == user);
    });
    if (!in_room) return;
    // Without a grace period the opponents are told at once and nothing is queued.
    if (options_.grace.count() <= 0) return away_over(user);
    // From the moment this entry exists, push queues messages for the user until a login or the
    // timer removes it.
    Away& away = away_[user];
    loop_.cancel(away.timer);
    away.timer = loop_.after(options_.grace, [this, user] { away_over(user); });
}

void Backend_service::away_over(const std::string& user) {
    // Removed first: messages held so far are discarded and later ones are no longer queued. The
    // rooms stay, so a player who returns later can still send.
    away_.erase(user);
    const std::int64_t now = clock_();
    for (const auto& [id, room] : rooms_) {
        if (room.finished || now >= room.ends_ms) continue;
        // The notice has the form of a relayed message, such as "42_*_disconnect", so it reaches
        // the opponent the same way as a player's own text. It goes only to a side that has set
        // its watch flag.
        if (room.joiner == user && room.creator_watch)
            push(room.creator, Value{{"push", "script_message"}, {"data", Value{{"mess", id + kSeparator + "disconnect"}}}});
        else if (room.creator == user && room.joiner_watch)
            push(room.joiner, Value{{"push", "script_message"}, {"data", Value{{"mess", id + kSeparator + "disconnect"}}}});
    }
}

}  // namespace kolvex::backend
