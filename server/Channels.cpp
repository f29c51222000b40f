/*
 * Interprets channel names, decides who may read a channel, and stores its events in order. Parse
 * turns a name into a kind and ids, which CanRead checks against the clan or friendship data.
 * Append takes a timetoken from NextTimetoken, inserts the event, counts it and sometimes trims
 * the channel. These are separate statements with no transaction opened here, so they succeed or
 * fail together only inside a caller's transaction.
 */
#include "server/Channels.h"

#include <chrono>

#include "server/Database.h"
#include "server/FriendFunctions.h"
#include "server/TextRules.h"

namespace velbrook::server {

Channels::Name Channels::Parse(const std::string& channel) {
    // ^(player-H|friend-H-H|clanchat-H)$, H being 16 upper-case hex digits.
    auto startsWith = [&](const char* prefix) { return channel.rfind(prefix, 0) == 0; };
    Name name;
    // The exact sizes are tested first, which keeps every index in range. In a friend name the
    // first id fills positions 7 to 22, the dash is at 23 and the second id starts at 24, 40
    // characters in all.
    if (startsWith("player-") && channel.size() == 7 + 16 && TextRules::IsId(channel.substr(7))) {
        name = {Kind::Personal, channel.substr(7), {}};
    } else if (startsWith("clanchat-") && channel.size() == 9 + 16 && TextRules::IsId(channel.substr(9))) {
        name = {Kind::Clan, channel.substr(9), {}};
    } else if (startsWith("friend-") && channel.size() == 7 + 33 && channel[23] == '-' &&
               TextRules::IsId(channel.substr(7, 16)) && TextRules::IsId(channel.substr(24))) {
        name = {Kind::Friend, channel.substr(7, 16), channel.substr(24)};
    }
    // A name that matched no form still has Kind::Invalid, which CanRead refuses.
    return name;
}

bool Channels::CanRead(Database& db, const std::string& masterId, const Name& name) {
    SqlRow row;
    switch (name.Type) {
    case Kind::Personal: return name.A == masterId;
    case Kind::Friend:
        // Only the name both friends build: the two ids in ascending order.
        return name.A < name.B && (masterId == name.A || masterId == name.B) &&
               FriendFunctions::AreFriends(db, name.A, name.B);
    case Kind::Clan:
        return db.QueryOne("SELECT 1 FROM clan_members WHERE master_id = ? AND clan_id = ?", {masterId, name.A}, row);
    default: return false;
    }
}

int64_t Channels::NextTimetoken(Database& db) {
    int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count() /
                  100;
    SqlRow row;
    // Takes the larger of the stored value plus one and the clock, so a clock that stands still or
    // runs back cannot repeat a token. With 1000 stored, a clock of 990 gives 1001 and a clock of
    // 1200 gives 1200.
    db.QueryOne("INSERT INTO meta(key, value) VALUES('last-timetoken', ?) ON CONFLICT(key) DO UPDATE SET "
                "value = MAX(CAST(value AS INTEGER) + 1, CAST(excluded.value AS INTEGER)) RETURNING CAST(value AS INTEGER)",
                {std::to_string(now)}, row);
    return row.Int(0);
}

int64_t Channels::Append(Database& db, const std::string& channel, EventKind kind, const std::string& publisher,
                         const nlohmann::json& payload, const nlohmann::json& meta) {
    int64_t timetoken = NextTimetoken(db);
    // Absent meta is stored as SQL NULL, not as the JSON text "null".
    SqlValue metaValue = meta.is_null() ? SqlValue(nullptr) : SqlValue(meta.dump());
    db.Exec("INSERT INTO channel_events(channel, timetoken, kind, publisher, payload, meta) VALUES(?, ?, ?, ?, ?, ?)",
            {channel, timetoken, int64_t(kind), publisher, payload.dump(), metaValue});
    // Trimmed in steps, so that a publish does not walk 500 events each time; never fewer than 500 kept.
    SqlRow count;
    db.QueryOne("INSERT INTO channel_sizes(channel, events) VALUES(?, 1) ON CONFLICT(channel) DO UPDATE SET "
                "events = events + 1 RETURNING events",
                {channel}, count);
    // The trim first runs at 551 events. OFFSET 500 skips the newest 500 and finds the 501st,
    // which is deleted with everything older; the counter then restarts at 500.
    if (count.Int(0) > cKeptPerChannel + cTrimStep) {
        db.Exec("DELETE FROM channel_events WHERE channel = ? AND seq <= (SELECT seq FROM channel_events WHERE "
                "channel = ? ORDER BY seq DESC LIMIT 1 OFFSET ?)",
                {channel, channel, int64_t(cKeptPerChannel)});
        db.Exec("UPDATE channel_sizes SET events = ? WHERE channel = ?", {int64_t(cKeptPerChannel), channel});
    }
    return timetoken;
}

std::vector<std::string> Channels::Subscribers(Database& db, const std::string& channel) {
    std::vector<std::string> ids;
    for (auto& row : db.Query("SELECT master_id FROM subscriptions WHERE channel = ?", {channel}))
        ids.push_back(row.Text(0));
    return ids;
}

}  // namespace velbrook::server
