#pragma once
#include <map>
#include <string>

#include "engine/core/DataAsset.h"

namespace Pellow {

// Country flags (sprites by name) by the backend's country code.
class FlagsConfig : public vb::DataAsset {
public:
    std::map<std::string, std::string> Flags;
    std::string UnknownFlag;

    // The flag of the country code, else UnknownFlag.
    const std::string& GetFlag(const std::string& countryCode) const;
    // The flag of the country a language code stands for (e.g. "en" -> GB); UnknownFlag, with an
    // error, for a code the table does not know (the table is case-sensitive).
    const std::string& GetFlagFromLocaleLanguage(const std::string& languageCode) const;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
