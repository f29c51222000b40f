/*
 * Translates between language codes and English names by a linear search of one fixed table,
 * passing unknown values through unchanged.
 */
#include "ui/settings/LanguageNames.h"

#include <array>
#include <utility>

#include "engine/text/Localization.h"

namespace Pellow {

namespace {
// The codes have to match the localisation's exactly: "fr-FR" gives "French", but a plain "fr" is
// not found and comes back as "fr".
constexpr std::array<std::pair<const char*, const char*>, 12> kNames{{
    {"en", "English"}, {"de", "German"}, {"fr-FR", "French"}, {"es", "Spanish"}, {"it", "Italian"},
    {"pt", "Portuguese"}, {"ru", "Russian"}, {"pl", "Polish"}, {"id", "Indonesian"}, {"ko", "Korean"},
    {"zh", "Chinese"}, {"ja", "Japanese"},
}};
}  // namespace

std::vector<std::string> LanguageNames::EnabledLanguages() {
    std::vector<std::string> out;
    for (const std::string& code : vb::Localization::Languages()) out.push_back(NameForCode(code));
    return out;
}

std::string LanguageNames::CodeForName(const std::string& name) {
    for (const auto& [code, n] : kNames)
        if (name == n) return code;
    return name;
}

std::string LanguageNames::NameForCode(const std::string& code) {
    for (const auto& [c, name] : kNames)
        if (code == c) return name;
    // An unlisted code such as "tr" becomes the name "tr", which CodeForName turns back into "tr",
    // so the language can still be selected.
    return code;
}

}  // namespace Pellow
