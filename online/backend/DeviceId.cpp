/*
 * Returns the stored id, or makes and stores a new one when the stored text is absent or
 * malformed, so later calls find the same id.
 */
#include "online/backend/DeviceId.h"

#include <random>

#include "engine/storage/StoredSettings.h"

namespace Pellow {

bool DeviceId::WellFormed(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string DeviceId::Get() {
    std::string id = vb::StoredSettings::GetString(cStorageKey);
    if (WellFormed(id)) return id;
    // The system's entropy source (getrandom on Linux), four 32-bit draws.
    std::random_device entropy;
    static const char* hex = "0123456789abcdef";
    id.clear();
    for (int i = 0; i < 4; ++i) {
        uint32_t bits = entropy();
        // Highest four bits first: 0x1A2B3C4D gives "1a2b3c4d". Four draws of eight digits make
        // the 32 that WellFormed requires.
        for (int k = 7; k >= 0; --k) id.push_back(hex[(bits >> (4 * k)) & 15]);
    }
    vb::StoredSettings::SetString(cStorageKey, id);
    return id;
}

}  // namespace Pellow
