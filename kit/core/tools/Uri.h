#pragma once
#include <string>

namespace Brightloop {

// An absolute address split into its parts; the scheme is kept in lower case.
struct Uri {
    std::string original;
    std::string scheme;
    std::string rest;  // everything after "scheme:"

    // False when the text is not an absolute address ("scheme:..." with a letter first).
    static bool TryParse(const std::string& text, Uri& out);
};

}  // namespace Brightloop
