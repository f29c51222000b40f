#pragma once
#include "engine/core/FieldIO.h"

namespace Pellow {

// Whether the currency display shows each currency.
struct PTDEconomyFeatures {
    bool HasHardCurrency = false;
    bool HasSoftCurrency = false;

    void Serialize(vb::FieldIO& io) {
        io("HasHardCurrency", HasHardCurrency);
        io("HasSoftCurrency", HasSoftCurrency);
    }
};

}  // namespace Pellow
