/*
 * Grants are rows keyed by the ordered pair of sender and recipient, so A to B and B to A are
 * separate. A newer grant replaces the pair's type and expiry.
 */
#include "server/SignalGrants.h"

#include "server/Database.h"
#include "server/Players.h"

namespace velbrook::server {

void SignalGrants::Grant(Database& db, const std::string& sender, const std::string& recipient, Type type) {
    db.Exec("INSERT INTO signal_grants(sender, recipient, type, expires) VALUES(?, ?, ?, ?) "
            "ON CONFLICT(sender, recipient) DO UPDATE SET type = excluded.type, expires = excluded.expires",
            {sender, recipient, int64_t(type), Players::Now() + cLifetimeSeconds});
}

void SignalGrants::Clear(Database& db, const std::string& sender, const std::string& recipient) {
    db.Exec("DELETE FROM signal_grants WHERE sender = ? AND recipient = ?", {sender, recipient});
}

// Check and use are one DELETE, so a grant cannot be spent twice. Granted at 1000, it works
// through 1060.
bool SignalGrants::Consume(Database& db, const std::string& sender, const std::string& recipient, int type) {
    return db.Exec("DELETE FROM signal_grants WHERE sender = ? AND recipient = ? AND type = ? AND expires >= ?",
                   {sender, recipient, int64_t(type), Players::Now()}) == 1;
}

}  // namespace velbrook::server
