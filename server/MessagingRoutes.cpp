/*
 * Carries chat messages and signals between players over named channels. Subscribing stores a
 * player's channels and gives a cursor; polls then return events with a higher sequence number and
 * a new cursor for the next poll. Messages are checked in a read transaction and handed to the
 * event writer, while signals are appended within their own write request. The right to read a
 * channel is tested again whenever events are read, because a subscription can outlast it.
 */
#include "server/MessagingRoutes.h"

#include <httplib.h>

#include <map>

#include "server/Channels.h"
#include "server/GameServer.h"
#include "server/HttpError.h"
#include "server/JsonBody.h"
#include "server/Players.h"
#include "server/SignalGrants.h"
#include "server/TextRules.h"

namespace velbrook::server {

namespace {
using json = nlohmann::json;
// Counted in UTF-16 units, so a character outside the basic plane, such as most emoji, counts as
// two.
constexpr size_t cMaxTextUnits = 200;
constexpr int cHistoryCount = 50;
// ReadEvents also uses this to tell whether more events may be waiting, so its query limit and
// that test must use the same number.
constexpr int cPollBatch = 100;
constexpr int cPollsPerPlayer = 10;

// A malformed name gives 400, a well-formed one the caller may not read gives 403.
Channels::Name ReadableChannel(RequestContext& c, const std::string& channel) {
    auto name = Channels::Parse(channel);
    if (name.Type == Channels::Kind::Invalid) throw HttpError::BadRequest("That is not a channel name");
    if (!Channels::CanRead(c.Db, c.MasterId, name)) throw HttpError::Forbidden("You may not use that channel");
    return name;
}

std::vector<std::string> ChannelList(const json& body) {
    auto found = body.find("channels");
    // The type is tested before the size, so an object or a string is refused too.
    if (found == body.end() || !found->is_array() || found->empty() || found->size() > 64)
        throw HttpError::BadRequest("\"channels\" must be a list of 1 to 64 names");
    std::vector<std::string> names;
    for (auto& channel : *found) {
        if (!channel.is_string()) throw HttpError::BadRequest("A channel name must be a string");
        names.push_back(channel.get<std::string>());
    }
    return names;
}

int64_t MaxSeq(Database& db) {
    SqlRow row;
    // COALESCE gives 0 for an empty table, a cursor below the events that follow.
    db.QueryOne("SELECT COALESCE(MAX(seq), 0) FROM channel_events", {}, row);
    return row.Int(0);
}

json Subscribe(RequestContext& c) {
    auto names = ChannelList(c.Body);
    // All names are checked before the first is stored, so one bad name refuses the whole list.
    for (auto& channel : names) ReadableChannel(c, channel);
    for (auto& channel : names)
        c.Db.Exec("INSERT OR IGNORE INTO subscriptions(master_id, channel) VALUES(?, ?)", {c.MasterId, channel});
    // Read in the same transaction as the inserts: polling from this cursor gives what comes after
    // the subscription, while older messages come from History.
    return {{"cursor", MaxSeq(c.Db)}};
}

// Checks only the form of the names, not the right to read them, so a player who has lost access
// can still leave. Leaving a channel that was not subscribed does nothing.
json Leave(RequestContext& c) {
    auto names = ChannelList(c.Body);
    for (auto& channel : names)
        if (Channels::Parse(channel).Type == Channels::Kind::Invalid) throw HttpError::BadRequest("That is not a channel name");
    for (auto& channel : names)
        c.Db.Exec("DELETE FROM subscriptions WHERE master_id = ? AND channel = ?", {c.MasterId, channel});
    return json::object();
}

// Only collects ids; Post wakes them once the transaction has committed.
void WakeSubscribers(RequestContext& c, const std::string& channel) {
    for (auto& id : Channels::Subscribers(c.Db, channel)) c.Wake.push_back(id);
}

// Publishing checks the sender and the text beside other readers; the append goes into the next
// batch of the event writer.
json CheckPublish(RequestContext& c) {
    std::string channel = JsonBody::String(c.Body, "channel", 64);
    auto name = Channels::Parse(channel);
    if (name.Type == Channels::Kind::Invalid) throw HttpError::BadRequest("That is not a channel name");
    // An absent message becomes an empty object here and is then refused for its missing
    // "messagetype".
    const json& message = JsonBody::Object(c.Body, "message");
    // Called only for its check: a meta that is present but not an object is refused.
    JsonBody::Object(c.Body, "meta");
    for (auto& [key, value] : message.items())
        if (!value.is_string()) throw HttpError::BadRequest("Every member of a chat message is a string");
    std::string type = JsonBody::String(message, "messagetype", 16);
    std::string sender = JsonBody::String(message, "playerid", 64);
    if (name.Type == Channels::Kind::Personal) throw HttpError::Forbidden("Personal channels carry signals only");
    if (!Channels::CanRead(c.Db, c.MasterId, name)) throw HttpError::Forbidden("You may not use that channel");
    // Clan notices are the server's; a chat message names its real sender.
    if (type == "3" || type == "4" || type == "5") throw HttpError::Forbidden("Only the server sends clan notices");
    if (sender != c.TitleId) throw HttpError::Forbidden("\"playerid\" must be your own id");
    if (auto text = JsonBody::OptionalString(message, "msg", 4096)) {
        // Text that does not decode as Base64 is measured as it stands. The decoded form serves
        // for the check alone; the message is stored as sent.
        std::string decoded = TextRules::DecodeBase64(*text).value_or(*text);
        auto units = TextRules::Utf16Length(decoded);
        // Tests for a missing result, not for zero, so an empty text passes. 100 emoji of two
        // units each make 200 and pass; 101 make 202 and are refused.
        if (!units) throw HttpError::BadRequest("The text is not UTF-8");
        if (*units > cMaxTextUnits) throw HttpError::Forbidden("A text has at most 200 characters");
    }
    // The plan for ApplyPublish. The subscribers are looked up here, while a read transaction is
    // open, because apply runs without one.
    return {{"channel", channel}, {"subscribers", Channels::Subscribers(c.Db, channel)}};
}

json ApplyPublish(RequestContext& c, json plan) {
    const std::string channel = plan["channel"];
    // A friendship or membership that ended meanwhile leaves the channel closed to its readers.
    json meta = c.Body.contains("meta") && !c.Body["meta"].is_null() ? c.Body["meta"] : json();
    // The body can be used directly because CheckPublish has validated it. The subscribers go to
    // the event writer and c.Wake stays empty, so the wake in PostChecked has nobody to wake for
    // this route.
    int64_t timetoken = c.State.Events.Append(channel, Channels::Message, c.MasterId, c.Body["message"], meta,
                                              plan["subscribers"].get<std::vector<std::string>>());
    return {{"timetoken", timetoken}};
}

// Runs as a write, since it both uses up a grant and appends an event.
json Signal(RequestContext& c) {
    std::string channel = JsonBody::String(c.Body, "channel", 64);
    auto name = Channels::Parse(channel);
    if (name.Type == Channels::Kind::Invalid) throw HttpError::BadRequest("That is not a channel name");
    auto found = c.Body.find("message");
    if (found == c.Body.end() || !found->is_array() || found->size() < 2 || found->size() > 4)
        throw HttpError::BadRequest("A signal is a list of two strings");
    for (auto& element : *found)
        if (!element.is_string() || element.get<std::string>().size() > 64)
            throw HttpError::BadRequest("A signal is a list of two strings");
    if (name.Type != Channels::Kind::Personal) throw HttpError::Forbidden("Signals go to personal channels");
    // The first string names the sender and the second the signal type; the whole list is stored
    // as the payload.
    const std::string sender = (*found)[0].get<std::string>();
    const std::string typeText = (*found)[1].get<std::string>();
    if (sender != c.TitleId) throw HttpError::Forbidden("A signal names its real sender");
    // Exactly one digit from 1 to 4 gives a type: "3" becomes 3, while "0", "5" and "12" become 0,
    // which is refused below.
    int type = typeText.size() == 1 && typeText[0] >= '1' && typeText[0] <= '4' ? typeText[0] - '0' : 0;
    // Only the signal the sender's last friend function with the recipient allows, once.
    if (type == 0 || !SignalGrants::Consume(c.Db, c.MasterId, name.A, type))
        throw HttpError::Forbidden("That signal is not allowed now");
    int64_t timetoken = Channels::Append(c.Db, channel, Channels::Signal, c.MasterId, *found, json());
    WakeSubscribers(c, channel);
    return {{"timetoken", timetoken}};
}

// Reads columns by position: seq, channel, timetoken, kind, publisher, payload, meta. Both queries
// that feed it must select them in this order.
json EventJson(const SqlRow& row, bool withChannel) {
    json event = {{"timetoken", row.Int(2)},
                  {"type", row.Int(3) == Channels::Signal ? "signal" : "message"},
                  {"publisher", row.Text(4)},
                  {"message", json::parse(row.Text(5), nullptr, false)},
                  {"meta", row.IsNull(6) ? json() : json::parse(row.Text(6), nullptr, false)}};
    // A poll mixes channels, so its events have to say which one they belong to; a history covers
    // just one.
    if (withChannel) event["channel"] = row.Text(1);
    return event;
}

json History(RequestContext& c) {
    std::string channel = JsonBody::String(c.Body, "channel", 64);
    ReadableChannel(c, channel);
    int64_t count = JsonBody::OptionalInt(c.Body, "count").value_or(cHistoryCount);
    if (count < 1 || count > cHistoryCount) throw HttpError::BadRequest("\"count\" is 1 to 50");
    json messages = json::array();
    auto rows = c.Db.Query("SELECT seq, channel, timetoken, kind, publisher, payload, meta FROM channel_events "
                           "WHERE channel = ? AND kind = 0 ORDER BY seq DESC LIMIT ?",
                           {channel, count});
    // The query takes the newest rows first so that the limit drops the oldest; walking backwards
    // restores time order. With seq 1 to 60 in the channel and a count of 50, rows 60 down to 11
    // are read and returned as 11 to 60.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) messages.push_back(EventJson(*row, false));
    return {{"channel", channel}, {"messages", messages}};
}

// One channel the caller may not read refuses the whole call.
json Counts(RequestContext& c) {
    const json& channels = JsonBody::Object(c.Body, "channels");
    if (channels.empty() || channels.size() > 64) throw HttpError::BadRequest("\"channels\" maps 1 to 64 names to timetokens");
    json counts = json::object();
    for (auto& [channel, since] : channels.items()) {
        if (!since.is_number_integer()) throw HttpError::BadRequest("A timetoken is an integer");
        ReadableChannel(c, channel);
        SqlRow row;
        // The timetoken itself is excluded: with messages at 10, 20 and 30, a value of 20 counts
        // one.
        c.Db.QueryOne("SELECT COUNT(*) FROM channel_events WHERE channel = ? AND kind = 0 AND timetoken > ?",
                      {channel, since.get<int64_t>()}, row);
        counts[channel] = row.Int(0);
    }
    return {{"channels", counts}};
}

// One look at the player's events after the cursor, in a read transaction.
json ReadEvents(ServerState& state, const std::string& masterId, int64_t cursor) {
    // The rows and MaxSeq must come from one snapshot; an event committed between two separate
    // reads would be jumped over by the new cursor.
    Transaction transaction(state.Db, false);
    auto rows = state.Db.Query(
        "SELECT e.seq, e.channel, e.timetoken, e.kind, e.publisher, e.payload, e.meta FROM subscriptions s "
        "JOIN channel_events e ON e.channel = s.channel WHERE s.master_id = ? AND e.seq > ? ORDER BY e.seq LIMIT ?",
        {masterId, cursor, int64_t(cPollBatch)});
    // A short batch means nothing else is waiting, so the cursor jumps to the newest event of any
    // channel: from cursor 40, three rows ending at 52 and a maximum of 60 give 60. A full batch
    // stops at its last row, since more may follow. The max keeps the cursor from moving back.
    int64_t next = rows.size() < size_t(cPollBatch) ? std::max(cursor, MaxSeq(state.Db)) : rows.back().Int(0);
    json events = json::array();
    // Remembers the answer for each channel, so a batch of 100 events from one channel asks
    // CanRead once.
    std::map<std::string, bool> readable;
    for (auto& row : rows) {
        std::string channel = row.Text(1);
        auto known = readable.find(channel);
        if (known == readable.end())
            known = readable.emplace(channel, Channels::CanRead(state.Db, masterId, Channels::Parse(channel))).first;
        // An unreadable event is left out, but the cursor still moves past it, so it will not
        // appear later if access returns.
        if (known->second) events.push_back(EventJson(row, true));
    }
    transaction.Commit();
    return {{"cursor", next}, {"events", events}};
}
}  // namespace

void MessagingRoutes::Register(GameServer& server) {
    using A = GameServer::Access;
    server.Post("/v1/msg/subscribe", A::Session, true, Subscribe);
    server.Post("/v1/msg/leave", A::Session, true, Leave);
    // Checked and applied in two steps, so that a message does not hold the write lock during its
    // checks.
    server.PostChecked("/v1/msg/publish", CheckPublish, ApplyPublish);
    server.Post("/v1/msg/signal", A::Session, true, Signal);
    server.Post("/v1/msg/history", A::Session, false, History);
    server.Post("/v1/msg/counts", A::Session, false, Counts);

    // Registered directly with the library, because Post would keep a transaction open for as long
    // as the poll is held. Size limits, session and error replies are therefore handled here.
    server.Http().Get("/v1/msg/poll", [&server](const httplib::Request& request, httplib::Response& response) {
        ServerState& state = server._state;
        // Held polls have slots of their own; when they are all taken a poll is turned away rather
        // than given a worker that other calls need.
        if (server._heldPolls.fetch_add(1) >= state.Options.PollSlots) {
            // The slot was taken before the test, so that two polls arriving together cannot both
            // get the last one. With 2 slots, the polls that see 0 and 1 stay, and the one that
            // sees 2 gives its count back.
            server._heldPolls.fetch_sub(1);
            GameServer::ReplyError(response, 503, 3, "ServiceUnavailable", "Too many held polls; try again");
            response.set_header("Retry-After", "1");
            return;
        }
        // Gives the slot back on every way out from here on. It is created after the refusal
        // above, which has already returned its own count.
        struct Release {
            std::atomic<int>& count;
            ~Release() { count.fetch_sub(1); }
        } release {server._heldPolls};
        try {
            std::string masterId;
            {
                // Ends before the waiting starts, so a held poll keeps no transaction open. The
                // session is checked once, not again during the hold.
                Transaction transaction(state.Db, false);
                RequestContext c {state.Db, state, request, json::object(), {}, {}, {}};
                GameServer::Authenticate(c);
                masterId = c.MasterId;
                transaction.Commit();
            }
            // One player cannot take the slots everyone shares.
            if (!state.Waiters.TryHold(masterId, cPollsPerPlayer)) {
                GameServer::ReplyError(response, 429, 3, "TooManyPolls", "This player holds enough polls already");
                return;
            }
            // Created only after TryHold has succeeded, so a refused poll does not release a hold
            // it never had. It refers to masterId, which is declared earlier and so outlives it.
            struct Unhold {
                PollWaiters& waiters;
                const std::string& id;
                ~Unhold() { waiters.Release(id); }
            } unhold {state.Waiters, masterId};
            std::string text = request.get_param_value("cursor");
            // Digits only, and at most 18 of them: the largest such number fits in 64 bits, so
            // stoll cannot overflow.
            if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
                throw HttpError::BadRequest("\"cursor\" is the number the last poll or subscribe gave");
            int64_t cursor = std::stoll(text);
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(state.Options.PollHoldSeconds);
            for (;;) {
                // Must be read before the events. An event that arrives after the read raises the
                // count past seen, which lets Wait notice the wake instead of sleeping through it.
                uint64_t seen = state.Waiters.WakeCount(masterId);
                json reply = ReadEvents(state, masterId, cursor);
                auto now = std::chrono::steady_clock::now();
                // At the deadline or on shutdown the reply may have no events, but it still has
                // the new cursor.
                if (!reply["events"].empty() || now >= deadline || state.Waiters.IsShutDown()) {
                    GameServer::ReplyJson(response, reply);
                    return;
                }
                // The next look starts where this one ended, so events already passed over are not
                // read again.
                cursor = reply["cursor"].get<int64_t>();
                // Looks again after a second even without a wake, and never plans to wait past the
                // deadline: with 400 ms left it waits 400 ms.
                auto wait = std::min<std::chrono::steady_clock::duration>(std::chrono::seconds(1), deadline - now);
                state.Waiters.Wait(masterId, seen, std::chrono::duration_cast<std::chrono::milliseconds>(wait));
            }
        } catch (const HttpError& error) {
            // The hold and the slot have different lifetimes: the hold is already released when
            // this runs, the slot only when the handler returns.
            GameServer::ReplyError(response, error.Status, error.ErrorCode, error.Name, error.what());
        } catch (const std::exception&) {
            GameServer::ReplyError(response, 500, 1, "InternalError", "The server could not complete the poll");
        }
    });
}

}  // namespace velbrook::server
