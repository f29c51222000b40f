/*
 * Session tokens are stored and looked up by their SHA-256, so the sessions table alone does not
 * yield a usable token. Issue gives the caller the only plain copy; Verify and Revoke hash what
 * they are handed to find the same row.
 */
#include "server/Sessions.h"

#include "server/Crypto.h"
#include "server/Database.h"
#include "server/Players.h"

namespace velbrook::server {

namespace {
// 32 random bytes make 64 hex digits; text of another shape is turned away before hashing or a
// query.
bool LooksLikeToken(const std::string& token) {
    return token.size() == 64 && token.find_first_not_of("0123456789abcdef") == std::string::npos;
}
}  // namespace

std::string Sessions::Issue(Database& db, const std::string& masterId, int64_t lifetimeSeconds) {
    int64_t now = Players::Now();
    db.Exec("DELETE FROM sessions WHERE expires < ?", {now});
    std::string token = Crypto::RandomHex(32);
    db.Exec("INSERT INTO sessions(token_hash, master_id, expires) VALUES(?, ?, ?)",
            {Crypto::Sha256Hex(token), masterId, now + lifetimeSeconds});
    return token;
}

std::optional<std::pair<std::string, std::string>> Sessions::Verify(Database& db, const std::string& token) {
    if (!LooksLikeToken(token)) return std::nullopt;
    SqlRow row;
    // The join also requires a player row, so a session without its player fails.
    if (!db.QueryOne("SELECT s.master_id, p.title_id FROM sessions s JOIN players p ON p.master_id = s.master_id "
                     "WHERE s.token_hash = ? AND s.expires >= ?",
                     {Crypto::Sha256Hex(token), Players::Now()}, row))
        return std::nullopt;
    return std::make_pair(row.Text(0), row.Text(1));
}

void Sessions::Revoke(Database& db, const std::string& token) {
    if (LooksLikeToken(token)) db.Exec("DELETE FROM sessions WHERE token_hash = ?", {Crypto::Sha256Hex(token)});
}

}  // namespace velbrook::server
