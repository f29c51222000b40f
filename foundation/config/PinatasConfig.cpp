/*
 * Stores the pinatas by tier and looks them up by tier or by id. In memory the map is keyed by the
 * Tier enum, in the file by the tier's name, so Serialize converts through a temporary map. The
 * two lookups treat a miss differently: one gives null, the other the default.
 */
#include "foundation/config/PinatasConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(PinatasConfig);

void PinatasConfig::Serialize(vb::FieldIO& io) {
    io("DefaultPinataConfig", DefaultPinataConfig);
    std::map<std::string, PinataConfig*> byName;
    // Runs on a read as well, so byName already holds the current entries when the io gets it.
    for (const auto& [tier, pinata] : Pinatas) byName[vb::EnumToString(tier)] = pinata;
    io("Pinatas", byName);
    if (!io.reading()) return;
    // Built apart from Pinatas, so a key that names no tier is left out and the result replaces
    // the old map whole.
    std::map<Tier, PinataConfig*> pinatas;
    for (const auto& [key, pinata] : byName) {
        Tier tier;
        if (vb::TryParseEnum(key, tier))
            pinatas[tier] = pinata;
        else
            io.ReadValue(vb::Json(key), tier, "Pinatas." + key);  // reports the key as a bad field of this file
    }
    Pinatas = std::move(pinatas);
}

PinataConfig* PinatasConfig::GetPinataFromTier(Tier tier) const {
    auto it = Pinatas.find(tier);
    if (it == Pinatas.end()) {
        vb::Log::Error("Trying to get a pinata for tier '" + vb::EnumToString(tier) + "' but none exists");
        return nullptr;
    }
    // Can still be null, without an error, if the tier is listed with a null pinata.
    return it->second;
}

PinataConfig* PinatasConfig::GetPinataFromID(const std::string& id) const {
    for (const auto& [tier, pinata] : Pinatas)
        if (pinata && pinata->PinataID == id) return pinata;
    return DefaultPinataConfig;
}

}  // namespace Pellow
