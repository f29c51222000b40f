/*
 * Reads and writes the rows kept for one player and shapes them into the JSON objects that replies
 * carry. Account lookups share one SELECT and one row reader, and the Account they return is a
 * snapshot that later writes do not change. The "readonly" entity object duplicates account
 * columns, so a change to the name, picture, level or a currency must be followed by
 * WriteReadOnlyEntity, as AddCurrency does. Builders that take only an Account work from the
 * snapshot, while those that also take the database query further tables.
 */
#include "server/Players.h"

#include <chrono>
#include <ctime>

#include "server/Crypto.h"

namespace velbrook::server {

namespace {
// FromRow reads these columns by position, so the two must change together. The trailing space
// lets a WHERE clause be appended directly.
const char* cAccountColumns =
    "SELECT master_id, title_id, display_name, avatar_url, level, hc, sc, created, last_login FROM players ";

// Positions follow cAccountColumns: 0 is master_id, 4 is level, 8 is last_login. A column inserted
// in the middle shifts the indexes after it.
Players::Account FromRow(const SqlRow& row) {
    Players::Account a;
    a.MasterId = row.Text(0);
    a.TitleId = row.Text(1);
    // A NULL name is read as an empty string, so the reply builders need no case for it.
    a.DisplayName = row.IsNull(2) ? "" : row.Text(2);
    a.AvatarUrl = row.Text(3);
    a.Level = row.Int(4);
    a.HardCurrency = row.Int(5);
    a.SoftCurrency = row.Int(6);
    a.Created = row.Int(7);
    a.LastLogin = row.Int(8);
    return a;
}

// The where text becomes part of the SQL, so it must be fixed text with exactly one placeholder;
// the value sought is bound to that placeholder. No matching row gives nullopt.
std::optional<Players::Account> FindWhere(Database& db, const std::string& where, const std::string& value) {
    SqlRow row;
    if (!db.QueryOne(cAccountColumns + where, {value}, row)) return std::nullopt;
    return FromRow(row);
}
}  // namespace

int64_t Players::Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Formats in UTC, which the literal Z promises: 86400 becomes 1970-01-02T00:00:00Z. gmtime_r fills
// the local tm, so concurrent calls share no buffer.
std::string Players::Iso(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm {};
    gmtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof(buffer), "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buffer;
}

// The player row is inserted before its entity objects because WriteReadOnlyEntity reads that row
// back and writes nothing when it is missing.
Players::Account Players::Create(Database& db, const nlohmann::json& titleData) {
    Account a;
    a.Created = a.LastLogin = Now();
    // Ids are random; a clash is retried rather than trusted to be impossible.
    for (;;) {
        a.MasterId = Crypto::NewId();
        a.TitleId = Crypto::NewId();
        SqlRow row;
        // Both new ids are looked up in both columns, so a new master id cannot equal another
        // account's title id either. The loop ends when no row matches.
        if (!db.QueryOne("SELECT 1 FROM players WHERE master_id = ? OR title_id = ? OR master_id = ? OR title_id = ?",
                         {a.MasterId, a.TitleId, a.TitleId, a.MasterId}, row))
            break;
    }
    db.Exec("INSERT INTO players(master_id, title_id, created, last_login) VALUES(?, ?, ?, ?)",
            {a.MasterId, a.TitleId, a.Created, a.LastLogin});
    // These defaults stand when the title data has no Equipment object. Each entry is checked by
    // itself, so a missing or wrongly typed character still lets a valid item list through, and
    // the reverse.
    std::string character = "character_default";
    nlohmann::json items = nlohmann::json::array();
    if (auto equipment = titleData.find("Equipment"); equipment != titleData.end() && equipment->is_object()) {
        if (equipment->contains("DefaultEquipedCharacter") && (*equipment)["DefaultEquipedCharacter"].is_string())
            character = (*equipment)["DefaultEquipedCharacter"].get<std::string>();
        if (equipment->contains("DefaultEquipedItems") && (*equipment)["DefaultEquipedItems"].is_array())
            items = (*equipment)["DefaultEquipedItems"];
    }
    // LastUpdated takes the creation time from the account, so the object and the row agree even
    // if the clock ticks in between.
    nlohmann::json data = {{"LastUpdated", Iso(a.Created)}, {"EquipedCharacter", character}, {"EquipedItems", items}};
    db.Exec("INSERT INTO entity_objects(master_id, name, json) VALUES(?, 'data', ?)", {a.MasterId, data.dump()});
    WriteReadOnlyEntity(db, a.MasterId);
    return a;
}

std::optional<Players::Account> Players::Find(Database& db, const std::string& masterId) {
    return FindWhere(db, "WHERE master_id = ?", masterId);
}

std::optional<Players::Account> Players::FindByTitleId(Database& db, const std::string& titleId) {
    return FindWhere(db, "WHERE title_id = ?", titleId);
}

// SQL equality does not match NULL, so an account with no stored name is not found here by any
// argument, including an empty string.
std::optional<Players::Account> Players::FindByDisplayName(Database& db, const std::string& displayName) {
    return FindWhere(db, "WHERE display_name = ?", displayName);
}

void Players::Delete(Database& db, const std::string& masterId) {
    // Clans the player leaves empty go with them; everything else the player owns cascades.
    auto clan = db.Query("SELECT clan_id FROM clan_members WHERE master_id = ?", {masterId});
    // A player can stand on either side of a grant or referral, so both columns are tested.
    db.Exec("DELETE FROM signal_grants WHERE sender = ? OR recipient = ?", {masterId, masterId});
    db.Exec("DELETE FROM referrals WHERE referrer = ? OR referred = ?", {masterId, masterId});
    // The cascade removes the clan_members row too. The clan id therefore has to be read before
    // this statement, and the test for an empty clan has to come after it.
    db.Exec("DELETE FROM players WHERE master_id = ?", {masterId});
    for (auto& row : clan)
        db.Exec("DELETE FROM clans WHERE clan_id = ? AND NOT EXISTS (SELECT 1 FROM clan_members WHERE clan_id = ?)",
                {row.Text(0), row.Text(0)});
}

// Reads the account afresh, so callers update the players row first and call this afterwards. An
// unknown id is ignored. The upsert creates the object on the first call and replaces its whole
// JSON on later ones.
void Players::WriteReadOnlyEntity(Database& db, const std::string& masterId) {
    auto a = Find(db, masterId);
    if (!a) return;
    nlohmann::json record = {{"LastUpdated", Iso(Now())}, {"DisplayName", a->DisplayName},
                             {"AvatarURL", a->AvatarUrl},   {"PlayerLevel", a->Level},
                             {"SoftCurrency", a->SoftCurrency}, {"HardCurrency", a->HardCurrency}};
    db.Exec("INSERT INTO entity_objects(master_id, name, json) VALUES(?, 'readonly', ?) "
            "ON CONFLICT(master_id, name) DO UPDATE SET json = excluded.json",
            {masterId, record.dump()});
}

// The amount may be negative, and the balance stops at zero: 30 with an amount of -50 becomes 0,
// not -20. A code other than HC or SC changes no balance, though the entity object is still
// rewritten.
void Players::AddCurrency(Database& db, const std::string& masterId, const std::string& code, int64_t amount) {
    if (code == "HC") db.Exec("UPDATE players SET hc = MAX(0, hc + ?) WHERE master_id = ?", {amount, masterId});
    else if (code == "SC") db.Exec("UPDATE players SET sc = MAX(0, sc + ?) WHERE master_id = ?", {amount, masterId});
    WriteReadOnlyEntity(db, masterId);
}

// The readOnly flag is part of the row's key, stored as 0 or 1, so the same key name can hold one
// value in each set. Nullopt means no row, which differs from an empty stored value.
std::optional<std::string> Players::UserData(Database& db, const std::string& masterId, bool readOnly,
                                             const std::string& key) {
    SqlRow row;
    if (!db.QueryOne("SELECT value FROM user_data WHERE master_id = ? AND readonly = ? AND key = ?",
                     {masterId, int64_t(readOnly), key}, row))
        return std::nullopt;
    return row.Text(0);
}

void Players::SetUserData(Database& db, const std::string& masterId, bool readOnly, const std::string& key,
                          const std::string& value) {
    db.Exec("INSERT INTO user_data(master_id, readonly, key, value, updated) VALUES(?, ?, ?, ?, ?) "
            "ON CONFLICT(master_id, readonly, key) DO UPDATE SET value = excluded.value, updated = excluded.updated",
            {masterId, int64_t(readOnly), key, value, Now()});
}

// Gives an empty object, not null, when the player has no entries in the chosen set.
nlohmann::json Players::UserDataMap(Database& db, const std::string& masterId, bool readOnly) {
    nlohmann::json map = nlohmann::json::object();
    for (auto& row : db.Query("SELECT key, value, updated FROM user_data WHERE master_id = ? AND readonly = ?",
                              {masterId, int64_t(readOnly)}))
        map[row.Text(0)] = {{"Value", row.Text(1)}, {"LastUpdated", Iso(row.Int(2))}, {"Permission", "Private"}};
    return map;
}

nlohmann::json Players::AccountInfo(const Account& a) {
    return {{"PlayFabId", a.MasterId},
            {"Created", Iso(a.Created)},
            {"TitleInfo",
             {{"DisplayName", a.DisplayName},
              {"Created", Iso(a.Created)},
              {"LastLogin", Iso(a.LastLogin)},
              {"AvatarUrl", a.AvatarUrl},
              {"TitlePlayerAccount", {{"Id", a.TitleId}, {"Type", "title_player_account"}}}}}};
}

// The tag joins the game's title id and the player's: with VELBROOK and a player title id of T1 it
// reads title.VELBROOK.T1.
nlohmann::json Players::ProfileModel(const Account& a, const std::string& gameTitleId) {
    return {{"PlayerId", a.MasterId},
            {"TitleId", gameTitleId},
            {"DisplayName", a.DisplayName},
            {"AvatarUrl", a.AvatarUrl},
            {"Created", Iso(a.Created)},
            {"LastLogin", Iso(a.LastLogin)},
            {"Locations", nlohmann::json::array()},
            {"Tags", {{{"TagValue", "title." + gameTitleId + "." + a.TitleId}}}}};
}

nlohmann::json Players::EntityProfile(Database& db, const Account& a) {
    nlohmann::json objects = nlohmann::json::object();
    for (auto& row : db.Query("SELECT name, json FROM entity_objects WHERE master_id = ?", {a.MasterId}))
        objects[row.Text(0)] = {{"ObjectName", row.Text(0)}, {"EscapedDataObject", row.Text(1)}};
    return {{"Entity", {{"Id", a.TitleId}, {"Type", "title_player_account"}}},
            {"Lineage", {{"MasterPlayerAccountId", a.MasterId}, {"TitlePlayerAccountId", a.TitleId}}},
            {"AvatarUrl", a.AvatarUrl},
            {"DisplayName", a.DisplayName},
            {"Objects", objects}};
}

// Purchase times have one-second resolution, so instance_id breaks ties and keeps the order of
// items granted together the same between calls.
nlohmann::json Players::Inventory(Database& db, const std::string& masterId) {
    nlohmann::json items = nlohmann::json::array();
    for (auto& row : db.Query("SELECT instance_id, item_id, item_class, remaining_uses, purchased FROM inventory "
                              "WHERE master_id = ? ORDER BY purchased, instance_id",
                              {masterId})) {
        nlohmann::json item = {{"ItemInstanceId", row.Text(0)}, {"ItemId", row.Text(1)}, {"ItemClass", row.Text(2)},
                               {"PurchaseDate", Iso(row.Int(4))}, {"RemainingUses", nullptr}};
        // A NULL count stays null in the reply, which keeps an item without a use count distinct
        // from one with 0 uses left.
        if (!row.IsNull(3)) item["RemainingUses"] = row.Int(3);
        items.push_back(std::move(item));
    }
    return items;
}

nlohmann::json Players::Currency(const Account& a) { return {{"HC", a.HardCurrency}, {"SC", a.SoftCurrency}}; }

// Currency and profile come from the Account passed in, while user data and inventory are queried
// now. After changing the account, load it again before calling this.
nlohmann::json Players::CombinedInfo(Database& db, const Account& a, const nlohmann::json& titleData,
                                     const std::string& gameTitleId) {
    return {{"AccountInfo", AccountInfo(a)},
            {"PlayerProfile", ProfileModel(a, gameTitleId)},
            {"TitleData", titleData},
            {"UserData", UserDataMap(db, a.MasterId, false)},
            {"UserReadOnlyData", UserDataMap(db, a.MasterId, true)},
            {"UserInventory", Inventory(db, a.MasterId)},
            {"UserVirtualCurrency", Currency(a)}};
}

// Each call inserts a new row under a fresh instance id, so granting the same item twice gives two
// instances rather than raising a count.
std::string Players::GrantItem(Database& db, const std::string& masterId, const std::string& itemId,
                               const std::string& itemClass, std::optional<int64_t> uses) {
    std::string instance = Crypto::NewId();
    const char* sql = "INSERT INTO inventory(instance_id, master_id, item_id, item_class, remaining_uses, purchased) "
                      "VALUES(?, ?, ?, ?, ?, ?)";
    // An absent count is bound as NULL, which Inventory later reports as null.
    if (uses) db.Exec(sql, {instance, masterId, itemId, itemClass, *uses, Now()});
    else db.Exec(sql, {instance, masterId, itemId, itemClass, nullptr, Now()});
    return instance;
}

}  // namespace velbrook::server
