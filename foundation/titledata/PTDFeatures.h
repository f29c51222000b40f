/*
 * Gathers the groups of feature switches into one record, each group a nested object in the JSON.
 * Serialize hands every group to its own Serialize, so a group's keys and defaults are kept in its
 * own header.
 */
#pragma once
#include "foundation/titledata/PTDClanFeatures.h"
#include "foundation/titledata/PTDEconomyFeatures.h"
#include "foundation/titledata/PTDMessagingFeatures.h"
#include "foundation/titledata/PTDMiscFeatures.h"
#include "foundation/titledata/PTDMultiplayerFeatures.h"
#include "foundation/titledata/PTDProfileFeatures.h"
#include "foundation/titledata/PTDSocialFeatures.h"
#include "foundation/titledata/TDLoginFeatures.h"
#include "foundation/titledata/TDMajorFeatures.h"

namespace Pellow {

// The feature switches of the title data.
struct PTDFeatures {
    // A separate switch from MiscFeatures.DailyRewards; setting one does not change the other.
    bool DailyRewardsEnabled = false;
    TDMajorFeatures MajorFeatures;
    TDLoginFeatures LoginFeatures;
    PTDMiscFeatures MiscFeatures;
    PTDProfileFeatures ProfileFeatures;
    PTDSocialFeatures SocialFeatures;
    PTDEconomyFeatures EconomyFeatures;
    PTDClanFeatures ClanFeatures;
    PTDMessagingFeatures MessagingFeatures;
    PTDMultiplayerFeatures MultiplayerFeatures;

    // The quoted names are the keys in the data: renaming one makes the old key unknown, and the
    // group then silently keeps its defaults.
    void Serialize(vb::FieldIO& io) {
        io("DailyRewardsEnabled", DailyRewardsEnabled);
        io("MajorFeatures", MajorFeatures);
        io("LoginFeatures", LoginFeatures);
        io("MiscFeatures", MiscFeatures);
        io("ProfileFeatures", ProfileFeatures);
        io("SocialFeatures", SocialFeatures);
        io("EconomyFeatures", EconomyFeatures);
        io("ClanFeatures", ClanFeatures);
        io("MessagingFeatures", MessagingFeatures);
        io("MultiplayerFeatures", MultiplayerFeatures);
    }
};

}  // namespace Pellow
