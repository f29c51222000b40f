#pragma once
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"

namespace Pellow {

// The maker's remote-configuration values, as the screens, the shop, the pacing and the hub read them.
// The asset gives the first start's values; every successful remote run stores the whole record as one
// line of JSON in "Murrow_RC" (members in field order), and each start reads it back over the asset's.
class Murrow_RC_Vars : public vb::DataAsset {
public:
    static constexpr const char* StoredKey = "Murrow_RC";

    bool test_build = false;
    std::string qa_ids;
    std::string app_version;
    std::string IS_cooldown;
    std::string banner_close_position;
    std::string show_IS_at_level_X;
    std::string show_IS_every_Y;
    bool use_force_update = false;
    bool use_force_internet = false;
    bool IS_reward_enabled = false;
    int IS_reward_Z_seconds = 3;
    int IS_reward_coins = 5;
    std::string IS_reward_close_button = "right";
    bool offline_ads_enabled = false;
    int offline_ads_reward_online_coins = 100;
    std::string level_data;
    bool reset_cooldown_rwrd = false;
    bool StoreBtn = false;
    bool UseShopRV = false;
    std::string Character_Prizes;
    std::string Ball_Prices;
    std::string Pos_Prices;
    std::string Item_Prices;
    std::string Reward_Prices;
    int ui_design_and_placements = 0;
    int ui_shop_version = 1;
    int shop_player_cam = 0;
    int halloween_event = 0;
    std::vector<std::string> Reward_Prices_Tab;
    bool showWormhole = true;

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;

    // Reads "Murrow_RC" over the record when it is stored: members present overwrite, others stay,
    // unknown ones are ignored. A text that is not a JSON object, or a member of the wrong type, is
    // logged; the other members still apply and the stored text stays as it is.
    void LoadFromStoredSettings();
    // Writes the record to "Murrow_RC" and flushes the stored settings.
    void SaveToStoredSettings();
    // The record as it is stored: one compact line, members in field order.
    std::string ToStoredText();
    // `Reward_Prices` split at every "+", empty parts kept.
    static std::vector<std::string> SplitPrices(const std::string& text);
};

}  // namespace Pellow
