#pragma once
#include <optional>
#include <string>

#include "foundation/records/RecordJson.h"
#include "foundation/titledata/CurrencyType.h"

namespace Pellow {

// The one reward record: a currency amount, or a catalogue item. Used by mail gifts, daily rewards,
// pinatas and inventory items.
struct TitleDataReward {
    bool IsCurrency = false;
    ::Pellow::CurrencyType CurrencyType = ::Pellow::CurrencyType::Unknown;
    int Amount = 1;
    std::optional<std::string> CatalogItemID;

    void Serialize(vb::FieldIO& io) {
        io("IsCurrency", IsCurrency);
        io("CurrencyType", CurrencyType);
        io("Amount", Amount);
        io("CatalogItemID", CatalogItemID);
    }
};

}  // namespace Pellow
