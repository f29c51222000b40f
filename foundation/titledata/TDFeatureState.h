/*
 * Describes one feature's availability and tab placement, with the state readable from JSON by
 * name or number.
 */
#pragma once
#include "engine/core/FieldIO.h"

namespace Pellow {

// Whether a feature (a main-menu tab, clans, friends) is on, and where its tab goes.
struct TDFeatureState {
    // The data may use these numbers, so existing ones must keep their meaning.
    enum class FeatureState { Live = 0, UnlocksAtLevel = 1, ComingSoon = 2, Disabled = 3, NotImplimented = 4 };

    // A feature the data does not mention is therefore not live.
    FeatureState State = FeatureState::NotImplimented;
    int UnlockLevel = 0;
    bool ShowInTabMenu = false;
    int OrderInTabMenu = 0;

    void Serialize(vb::FieldIO& io) {
        io("State", State);
        io("UnlockLevel", UnlockLevel);
        io("ShowInTabMenu", ShowInTabMenu);
        io("OrderInTabMenu", OrderInTabMenu);
    }
};
// These texts are what the JSON holds, spelling included; changing "NotImplimented" would stop
// existing data from being read.
VB_ENUM_NAMES(TDFeatureState::FeatureState, {TDFeatureState::FeatureState::Live, "Live"},
              {TDFeatureState::FeatureState::UnlocksAtLevel, "UnlocksAtLevel"},
              {TDFeatureState::FeatureState::ComingSoon, "ComingSoon"},
              {TDFeatureState::FeatureState::Disabled, "Disabled"},
              {TDFeatureState::FeatureState::NotImplimented, "NotImplimented"})

}  // namespace Pellow
