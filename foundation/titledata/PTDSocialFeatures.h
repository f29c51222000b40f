/*
 * Holds the country lists and the states of clans and friends; it only carries them and applies no
 * rule between the lists.
 */
#pragma once
#include <set>
#include <string>

#include "foundation/records/RecordJson.h"
#include "foundation/titledata/TDFeatureState.h"

namespace Pellow {

struct PTDSocialFeatures {
    bool UseOnlySupportedCountries = false;
    // Two-letter country codes.
    std::set<std::string> SocialSupportedCountries;
    // A set, so repeated codes collapse into one; "de" and "DE" remain two entries.
    std::set<std::string> SocialExcludedCountries;
    TDFeatureState Clans;
    TDFeatureState Friends;

    void Serialize(vb::FieldIO& io) {
        io("UseOnlySupportedCountries", UseOnlySupportedCountries);
        io("SocialSupportedCountries", SocialSupportedCountries);
        io("SocialExcludedCountries", SocialExcludedCountries);
        io("Clans", Clans);
        io("Friends", Friends);
    }
};

}  // namespace Pellow
