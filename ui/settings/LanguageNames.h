#pragma once
#include <string>
#include <vector>

namespace Pellow {

// The languages the player can choose, by name (the name is also the term of its translation) and by
// the localisation's code.
class LanguageNames {
public:
    // The name of every loaded language, in the localisation's order.
    static std::vector<std::string> EnabledLanguages();
    // The code of a name ("English" -> "en"); the name itself when it is not a known name.
    static std::string CodeForName(const std::string& name);
    // The name of a code; the code itself when it is not known.
    static std::string NameForCode(const std::string& code);
};

}  // namespace Pellow
