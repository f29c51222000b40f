#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "server/Database.h"

namespace velbrook::server {

// One player's records as the database holds them: the account, entity objects "data" and
// "readonly", user data and read-only data, currencies and inventory. Callers hold a transaction.
class Players {
public:
    struct Account {
        std::string MasterId;
        std::string TitleId;
        std::string DisplayName;
        std::string AvatarUrl;
        int64_t Level = 1;
        int64_t HardCurrency = 0;
        int64_t SoftCurrency = 0;
        int64_t Created = 0;
        int64_t LastLogin = 0;
    };

    static int64_t Now();
    static std::string Iso(int64_t unixSeconds);

    // A new account with fresh ids and its first records.
    static Account Create(Database& db, const nlohmann::json& titleData);
    static std::optional<Account> Find(Database& db, const std::string& masterId);
    static std::optional<Account> FindByTitleId(Database& db, const std::string& titleId);
    static std::optional<Account> FindByDisplayName(Database& db, const std::string& displayName);
    static void Delete(Database& db, const std::string& masterId);

    // Rewrites the "readonly" entity object from the account; only the server writes it.
    static void WriteReadOnlyEntity(Database& db, const std::string& masterId);
    static void AddCurrency(Database& db, const std::string& masterId, const std::string& code, int64_t amount);

    static std::optional<std::string> UserData(Database& db, const std::string& masterId, bool readOnly,
                                               const std::string& key);
    static void SetUserData(Database& db, const std::string& masterId, bool readOnly, const std::string& key,
                            const std::string& value);
    static nlohmann::json UserDataMap(Database& db, const std::string& masterId, bool readOnly);

    static nlohmann::json AccountInfo(const Account& account);
    static nlohmann::json ProfileModel(const Account& account, const std::string& gameTitleId);
    static nlohmann::json EntityProfile(Database& db, const Account& account);
    static nlohmann::json Inventory(Database& db, const std::string& masterId);
    static nlohmann::json Currency(const Account& account);
    static nlohmann::json CombinedInfo(Database& db, const Account& account, const nlohmann::json& titleData,
                                       const std::string& gameTitleId);
    // Adds one instance of a catalogue item.
    static std::string GrantItem(Database& db, const std::string& masterId, const std::string& itemId,
                                 const std::string& itemClass, std::optional<int64_t> uses);
};

}  // namespace velbrook::server
