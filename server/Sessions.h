#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace velbrook::server {

class Database;

// Bearer session tokens: 256 random bits, kept only as their SHA-256, expiring.
class Sessions {
public:
    static std::string Issue(Database& db, const std::string& masterId, int64_t lifetimeSeconds);
    // The caller's master and title ids for a live token.
    static std::optional<std::pair<std::string, std::string>> Verify(Database& db, const std::string& token);
    static void Revoke(Database& db, const std::string& token);
};

}  // namespace velbrook::server
