/*
 * Passes a record's key, text and kind through under fixed field names.
 */
#include "foundation/storage/DataStoreData.h"

namespace Pellow {

void DataStoreData::Serialize(vb::FieldIO& io) {
    io("Name", Name);
    io("Value", Value);
    io("Type", Type);
}

}  // namespace Pellow
