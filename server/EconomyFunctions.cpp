/*
 * Turns title data and catalogue entries into things a player owns, and keeps a record that stops
 * a second payment. Owned items are rows of the inventory table, one-off claims are rows of
 * reward_claims, and daily events and claimed mail gifts sit in the player's read-only record,
 * which is loaded, changed in memory and saved back whole. Most refusals are returned as game
 * errors, while UnlockContainer throws HttpError. No function here opens a transaction, so a check
 * and the writes that follow it hold together only inside the one the caller has open.
 */
#include "server/EconomyFunctions.h"

#include "server/Database.h"
#include "server/FunctionReply.h"
#include "server/HttpError.h"
#include "server/JsonBody.h"
#include "server/Players.h"
#include "server/ProfileFunctions.h"
#include "server/ServerState.h"

namespace velbrook::server {

namespace {
using json = nlohmann::json;
using Pellow::PellowErrorCode;

// A missing key, or a parent that is not an object, gives a shared null value. Lookups can
// therefore be nested without a check at each level, and a type test or a comparison with true on
// the result simply fails. The null is static because it is returned by reference.
const json& Member(const json& object, const char* key) {
    static const json none;
    if (!object.is_object()) return none;
    auto found = object.find(key);
    return found == object.end() ? none : *found;
}

// Accepts an instance id or an item id. When several rows match, the earliest purchased is taken,
// with the instance id breaking ties, so repeated calls pick the same row. Callers read the
// columns by number: 0 is the instance id, 1 the item id, 2 the remaining uses, which may be null.
std::optional<SqlRow> OwnedItem(RequestContext& c, const std::string& id) {
    SqlRow row;
    if (c.Db.QueryOne("SELECT instance_id, item_id, remaining_uses FROM inventory WHERE master_id = ? AND "
                      "(instance_id = ? OR item_id = ?) ORDER BY purchased, instance_id LIMIT 1",
                      {c.MasterId, id, id}, row))
        return row;
    return std::nullopt;
}

// Pays one reward record of the title data ({"IsCurrency", "CurrencyType", "Amount"} or an item).
void Pay(RequestContext& c, const json& reward) {
    // Only a real boolean true selects currency; a missing flag or the text "true" falls through
    // to the item branch.
    if (Member(reward, "IsCurrency") == true) {
        auto& code = Member(reward, "CurrencyType");
        auto& amount = Member(reward, "Amount");
        // Amounts such as 0, -5 or 2.5 pay nothing, and the caller is not told.
        if (code.is_string() && amount.is_number_integer() && amount.get<int64_t>() > 0)
            Players::AddCurrency(c.Db, c.MasterId, code.get<std::string>(), amount.get<int64_t>());
    } else if (auto& item = Member(reward, "CatalogItemID"); item.is_string()) {
        // An item the catalogue does not know is still granted, with an empty class and no use
        // count.
        auto* known = c.State.Items.Find(item.get<std::string>());
        Players::GrantItem(c.Db, c.MasterId, item.get<std::string>(), known ? known->ItemClass : "",
                           known ? known->Uses : std::nullopt);
    }
}
}  // namespace

void EconomyFunctions::GrantDefaultItems(RequestContext& c) {
    auto& items = Member(Member(c.State.Content.Parsed(), "Equipment"), "DefaultItems");
    if (!items.is_array()) return;
    for (auto& item : items) {
        // Ownership is read from the table for each entry instead of once before the loop, so a
        // grant made earlier in the list is taken into account.
        if (!item.is_string() || OwnedItem(c, item.get<std::string>())) continue;
        auto* known = c.State.Items.Find(item.get<std::string>());
        Players::GrantItem(c.Db, c.MasterId, item.get<std::string>(), known ? known->ItemClass : "",
                           known ? known->Uses : std::nullopt);
    }
}

json EconomyFunctions::StartNewAvailableDailyRewardEvent(RequestContext& c, const json& params) {
    JsonBody::OptionalString(params, "titleDataVersion", 64);
    json record = ProfileFunctions::ReadOnlyRecord(c);
    // Indexing adds a missing key as null, so a new player's record and one with a value of the
    // wrong type both end up with an empty list here.
    if (!record["DailyRewardEvents"].is_array()) record["DailyRewardEvents"] = json::array();
    std::string now = Players::Iso(Players::Now());
    auto& events = Member(c.State.Content.Parsed(), "DailyRewardEvents");
    // One event at a time: a new one starts only when none of the player's is running.
    bool running = false;
    // A held event with neither flag set counts as running, because a missing flag is null and so
    // differs from true. Either flag being true is enough to stop it blocking a new event.
    for (auto& held : record["DailyRewardEvents"])
        if (Member(held, "Completed") != true && Member(held, "Expired") != true) running = true;
    if (events.is_array() && !running) {
        for (auto& event : events) {
            auto& id = Member(event, "ID");
            auto& from = Member(event, "ValidFromUTC");
            auto& until = Member(event, "ValidUntilUTC");
            if (!id.is_string() || !from.is_string() || !until.is_string()) continue;
            // The times are compared as text, which follows time order only while the title data
            // is written in the same format as Players::Iso. The start is inclusive and the end
            // exclusive: a window from 10:00 to 12:00 admits 10:00 and refuses 12:00.
            if (from.get<std::string>() > now || until.get<std::string>() <= now) continue;
            // An event the player already holds is not started again, even when completed or
            // expired; the search goes on to the next one.
            bool seen = false;
            for (auto& held : record["DailyRewardEvents"])
                if (Member(held, "DailyRewardEventID") == id) seen = true;
            if (seen) continue;
            json days = json::array();
            // The rewards are copied into the player's record, so later changes to the title data
            // do not alter an event already started.
            if (Member(event, "Days").is_array())
                for (auto& day : event["Days"])
                    days.push_back({{"Reward", day}, {"Claimed", false}, {"Unlocked", false}, {"UnlockDate", nullptr}});
            record["DailyRewardEvents"].push_back({{"DailyRewardEventID", id}, {"StartDate", now}, {"Days", days},
                                                   {"Completed", false}, {"Expired", false}});
            // Title data order decides when several windows are open: the first event that fits is
            // the one started.
            break;
        }
    }
    ProfileFunctions::SaveReadOnlyRecord(c, record);
    return FunctionReply::Success(record.dump());
}

json EconomyFunctions::UpgradeContainer(RequestContext& c, const json& params) {
    JsonBody::OptionalString(params, "titleDataVersion", 64);
    std::string id = JsonBody::String(params, "containerID", 300);
    auto owned = OwnedItem(c, id);
    if (!owned) return FunctionReply::GameError(PellowErrorCode::InventoryItemNotFound, "You do not hold that item");
    auto* item = c.State.Items.Find(owned->Text(1));
    if (!item) return FunctionReply::GameError(PellowErrorCode::CatalogItemNotFound, "The item is not in the catalogue");
    // The target must itself be in the catalogue; an empty or unknown one is refused before
    // anything is written.
    auto* next = item->UpgradesTo.empty() ? nullptr : c.State.Items.Find(item->UpgradesTo);
    if (!next) return FunctionReply::GameError(PellowErrorCode::ContainerCannotBeUpgraded, "The item has no upgrade");
    // The row is changed in place, so the instance id and the remaining uses carry over to the
    // upgraded item.
    c.Db.Exec("UPDATE inventory SET item_id = ?, item_class = ? WHERE instance_id = ?",
              {next->ItemId, next->ItemClass, owned->Text(0)});
    json instance = {{"ItemInstanceId", owned->Text(0)}, {"ItemId", next->ItemId}, {"ItemClass", next->ItemClass}};
    return FunctionReply::Success(instance.dump());
}

json EconomyFunctions::GrantDefaultEquipment(RequestContext& c, const json& params) {
    JsonBody::OptionalString(params, "titleDataVersion", 64);
    GrantDefaultItems(c);
    return FunctionReply::Success(Players::Inventory(c.Db, c.MasterId).dump());
}

json EconomyFunctions::MailClaimGift(RequestContext& c, const json& params) {
    JsonBody::OptionalString(params, "titleDataVersion", 64);
    std::string mailId = JsonBody::String(params, "mailID", 300);
    // Points into the parsed title data, not to a copy. If two messages share a UID, the later one
    // is used.
    const json* mail = nullptr;
    auto& messages = Member(Member(c.State.Content.Parsed(), "Mail"), "Messages");
    if (messages.is_array())
        for (auto& message : messages)
            if (Member(message, "UID") == mailId) mail = &message;
    if (!mail || !Member(*mail, "Gifts").is_array() || Member(*mail, "Gifts").empty())
        return FunctionReply::GameError(PellowErrorCode::MailNoGiftToClaim, "That mail holds no gift");
    json record = ProfileFunctions::ReadOnlyRecord(c);
    if (!record["ClaimedMailGifts"].is_array()) record["ClaimedMailGifts"] = json::array();
    for (auto& claimed : record["ClaimedMailGifts"])
        if (claimed == mailId)
            return FunctionReply::GameError(PellowErrorCode::MailGiftAlreadyClaimed, "The gift was claimed");
    // All gifts of the mail are paid together and its id is recorded once, so a mail cannot be
    // claimed in part. The payments and the record must be committed together, or a failure
    // between them would leave gifts paid but not marked.
    for (auto& gift : (*mail)["Gifts"]) Pay(c, gift);
    record["ClaimedMailGifts"].push_back(mailId);
    ProfileFunctions::SaveReadOnlyRecord(c, record);
    return FunctionReply::Success(record["ClaimedMailGifts"].dump());
}

json EconomyFunctions::CheckRewardClaimState(RequestContext& c, const json& params) {
    JsonBody::OptionalString(params, "titleDataVersion", 64);
    std::string type = JsonBody::String(params, "rewardType", 64);
    if (type.empty()) return FunctionReply::GameError(PellowErrorCode::Unknown, "No reward type");
    // The insert is itself the check: when the claim's row already exists nothing changes, Exec
    // returns 0 and the call is refused.
    if (c.Db.Exec("INSERT OR IGNORE INTO reward_claims(master_id, reward_type) VALUES(?, ?)", {c.MasterId, type}) == 0)
        return FunctionReply::GameError(PellowErrorCode::Unknown, "That reward was claimed");
    if (type == "Facebook") {
        json record = ProfileFunctions::ReadOnlyRecord(c);
        // Indexing creates OneOffRewards when the record does not have it yet.
        record["OneOffRewards"]["FacebookLoginReward"] = true;
        ProfileFunctions::SaveReadOnlyRecord(c, record);
    }
    return FunctionReply::Success();
}

json EconomyFunctions::UnlockContainer(RequestContext& c) {
    std::string id = JsonBody::String(c.Body, "containerItemId", 300);
    auto owned = OwnedItem(c, id);
    if (!owned) throw HttpError(404, 1001, "ItemNotFound", "You do not hold that container");
    auto* item = c.State.Items.Find(owned->Text(1));
    if (!item || !item->IsContainer) throw HttpError(400, 1000, "NotAContainer", "That item is not a container");
    // A row without a use count, or with one use or fewer, is removed; a count of 3 becomes 2 and
    // the row stays.
    if (owned->IsNull(2) || owned->Int(2) <= 1)
        c.Db.Exec("DELETE FROM inventory WHERE instance_id = ?", {owned->Text(0)});
    else
        c.Db.Exec("UPDATE inventory SET remaining_uses = remaining_uses - 1 WHERE instance_id = ?", {owned->Text(0)});
    for (auto& [code, amount] : item->Currencies) Players::AddCurrency(c.Db, c.MasterId, code, amount);
    return {{"grantedItems", json::array()}, {"virtualCurrency", item->Currencies}};
}

}  // namespace velbrook::server
