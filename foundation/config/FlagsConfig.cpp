/*
 * Finds a flag sprite name from a country code, or from a language code by way of a fixed table of
 * countries. Both lookups end in UnknownFlag when they find nothing, and both return references
 * into this asset, so copy the text if it must outlast the asset or a change to its flags.
 */
#include "foundation/config/FlagsConfig.h"

#include <array>
#include <utility>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(FlagsConfig);

void FlagsConfig::Serialize(vb::FieldIO& io) {
    io("Flags", Flags);
    io("UnknownFlag", UnknownFlag);
}

const std::string& FlagsConfig::GetFlag(const std::string& countryCode) const {
    // Uses find rather than the [] operator, which would add an empty entry for an unknown code
    // and is not allowed in a const method.
    auto it = Flags.find(countryCode);
    return it != Flags.end() ? it->second : UnknownFlag;
}

const std::string& FlagsConfig::GetFlagFromLocaleLanguage(const std::string& languageCode) const {
    static const std::array<std::pair<const char*, const char*>, 12> kCountryOfLanguage{{
        {"fr-FR", "FR"}, {"id", "ID"}, {"en", "GB"}, {"ko", "KR"}, {"pl", "PL"}, {"zh", "CN"},
        {"es", "ES"}, {"it", "IT"}, {"ru", "RU"}, {"de", "DE"}, {"pt", "PT"}, {"ja", "JP"},
    }};
    for (const auto& [language, country] : kCountryOfLanguage)
        if (languageCode == language) return GetFlag(country);
    vb::Log::Error("[FlagsConfig] No country code found for the language code: " + languageCode);
    return UnknownFlag;
}

}  // namespace Pellow
