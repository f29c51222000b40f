/*
 * Moves the remote-configuration record between memory, checks and the stored settings. One
 * Serialize routine serves both directions: LoadFromStoredSettings runs it with a reader over the
 * parsed text, and ToStoredText with a writer into a fresh JSON object, so the two cannot drift
 * apart. CheckData inspects the values without changing them, and SplitPrices cuts a price text
 * into its parts.
 */
#include "liveops/Murrow_RC_Vars.h"

#include "engine/core/FieldIO.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"

namespace Pellow {

VB_ASSET(Murrow_RC_Vars);

// The quoted names are the keys of the stored text as well. After a rename, a value stored under
// the old key is ignored and the member keeps what it had.
void Murrow_RC_Vars::Serialize(vb::FieldIO& io) {
    io("test_build", test_build);
    io("qa_ids", qa_ids);
    io("app_version", app_version);
    io("IS_cooldown", IS_cooldown);
    io("banner_close_position", banner_close_position);
    io("show_IS_at_level_X", show_IS_at_level_X);
    io("show_IS_every_Y", show_IS_every_Y);
    io("use_force_update", use_force_update);
    io("use_force_internet", use_force_internet);
    io("IS_reward_enabled", IS_reward_enabled);
    io("IS_reward_Z_seconds", IS_reward_Z_seconds);
    io("IS_reward_coins", IS_reward_coins);
    io("IS_reward_close_button", IS_reward_close_button);
    io("offline_ads_enabled", offline_ads_enabled);
    io("offline_ads_reward_online_coins", offline_ads_reward_online_coins);
    io("level_data", level_data);
    io("reset_cooldown_rwrd", reset_cooldown_rwrd);
    io("StoreBtn", StoreBtn);
    io("UseShopRV", UseShopRV);
    io("Character_Prizes", Character_Prizes);
    io("Ball_Prices", Ball_Prices);
    io("Pos_Prices", Pos_Prices);
    io("Item_Prices", Item_Prices);
    io("Reward_Prices", Reward_Prices);
    io("ui_design_and_placements", ui_design_and_placements);
    io("ui_shop_version", ui_shop_version);
    io("shop_player_cam", shop_player_cam);
    io("halloween_event", halloween_event);
    io("Reward_Prices_Tab", Reward_Prices_Tab);
    io("showWormhole", showWormhole);
}

void Murrow_RC_Vars::CheckData(std::vector<std::string>& problems) const {
    // A pacing text that is set but not a whole number (a typo) refuses every interstitial; an empty one
    // is the record type's "not configured".
    auto integer = [&problems](const char* field, const std::string& text) {
        if (text.empty()) return;
        size_t used = 0;
        bool ok = true;
        // stoi throws when the text does not start with a number and when the number does not fit
        // an int, so "abc" and "99999999999" both end in the catch.
        try {
            if (ok) std::stoi(text, &used);
        } catch (...) {
            ok = false;
        }
        // stoi stops at the first character it cannot use: "12s" gives 12 with used = 2, while the
        // text has 3 characters, so it is reported.
        if (!ok || used != text.size())
            problems.push_back(std::string("field '") + field + "': \"" + text + "\" is not a whole number");
    };
    integer("IS_cooldown", IS_cooldown);
    integer("show_IS_at_level_X", show_IS_at_level_X);
    integer("show_IS_every_Y", show_IS_every_Y);
    if (IS_reward_Z_seconds < 0) problems.push_back("field 'IS_reward_Z_seconds': below 0");
    if (IS_reward_coins < 0) problems.push_back("field 'IS_reward_coins': below 0");
}

void Murrow_RC_Vars::LoadFromStoredSettings() {
    // Without a stored record the values already in the object stand.
    if (!vb::StoredSettings::HasKey(StoredKey)) return;
    std::string text = vb::StoredSettings::GetString(StoredKey);
    vb::Json j;
    std::string why;
    if (!vb::JsonFile::Parse(text, j, why) || !j.is_object()) {
        vb::Log::Error(std::string("[Murrow_RC] The stored \"") + StoredKey +
                       "\" is not a JSON object; the values of the last good run stay unread: " +
                       (why.empty() ? "not an object" : why));
        return;
    }
    vb::FieldIO io = vb::FieldIO::Reader(j, StoredKey);
    Serialize(io);
    // A member that cannot be read is collected as an error instead of ending the read, so the
    // members after it are still applied.
    for (const std::string& e : io.errors()) vb::Log::Error("[Murrow_RC] " + e + "; the member is left as it was");
}

std::string Murrow_RC_Vars::ToStoredText() {
    vb::Json j = vb::Json::object();
    vb::FieldIO io = vb::FieldIO::Writer(j);
    Serialize(io);
    return j.dump(-1);
}

void Murrow_RC_Vars::SaveToStoredSettings() {
    vb::StoredSettings::SetString(StoredKey, ToStoredText());
    vb::StoredSettings::Save();
}

// Returns one part more than there are plus signs: "10+20++5" gives "10", "20", "" and "5", and an
// empty text gives a single empty part. The position of a part is therefore kept even when a
// neighbour is blank.
std::vector<std::string> Murrow_RC_Vars::SplitPrices(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t plus = text.find('+', start);
        parts.push_back(text.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return parts;
}

}  // namespace Pellow
