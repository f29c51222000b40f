#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace velbrook::server {

class Database;

// Messaging channels: their names, who may read and write them, and the stored events (messages
// and signals) with their timetokens. Events live in the database: the last 500 of each channel, and
// up to 50 more until the next trim.
class Channels {
public:
    enum class Kind { Invalid, Personal, Friend, Clan };
    struct Name {
        Kind Type = Kind::Invalid;
        std::string A;  // the player of "player-", the clan of "clanchat-", the first id of "friend-"
        std::string B;  // the second id of "friend-"
    };
    enum EventKind { Message = 0, Signal = 1 };

    static Name Parse(const std::string& channel);
    // Personal channels are read by their player; friend channels by the two while they are
    // friends; clan channels by the clan's members.
    static bool CanRead(Database& db, const std::string& masterId, const Name& name);
    // Appends an event and returns its timetoken; `publisher` is a master id or "server".
    static int64_t Append(Database& db, const std::string& channel, EventKind kind, const std::string& publisher,
                          const nlohmann::json& payload, const nlohmann::json& meta);
    // The players subscribed to a channel: whose polls an event on it should wake.
    static std::vector<std::string> Subscribers(Database& db, const std::string& channel);
    // 100-nanosecond units since 1970 UTC, strictly increasing across everything the database holds.
    static int64_t NextTimetoken(Database& db);

    static constexpr int cKeptPerChannel = 500;
    static constexpr int cTrimStep = 50;
};

}  // namespace velbrook::server
