/*
 * Accepts text that starts with a well-formed scheme and splits it at the first colon, decoding
 * nothing: "Market:Details" gives "market" and "Details".
 */
#include "kit/core/tools/Uri.h"

#include <cctype>

namespace Brightloop {

bool Uri::TryParse(const std::string& text, Uri& out) {
    auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    // Spaces and control characters are refused anywhere; bytes from 0x80 up pass.
    for (unsigned char c : text)
        if (c < 0x21 || c == 0x7f) return false;
    // Written only after every check, so a failed parse leaves `out` untouched.
    out.original = text;
    out.scheme.clear();
    for (size_t i = 0; i < colon; ++i) out.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    out.rest = text.substr(colon + 1);
    return true;
}

}  // namespace Brightloop
