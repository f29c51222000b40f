/*
 * Groups one feature state per main-menu tab.
 */
#pragma once
#include "foundation/titledata/TDFeatureState.h"

namespace Pellow {

// The main-menu tabs.
struct TDMajorFeatures {
    // A tab missing from the data stays NotImplimented and out of the tab menu.
    TDFeatureState Play, Equipment, Store, Social, Events, Settings;

    void Serialize(vb::FieldIO& io) {
        io("Play", Play);
        io("Equipment", Equipment);
        io("Store", Store);
        io("Social", Social);
        io("Events", Events);
        io("Settings", Settings);
    }
};

}  // namespace Pellow
