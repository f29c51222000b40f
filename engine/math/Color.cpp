/*
 * Turns HTML-style colour text into a Color. A colour name is looked up in a fixed table and its
 * hex form goes back through the same parser, so both spellings share one decoder. The result is
 * written only after the whole text has passed, so a failed parse leaves the caller's colour
 * untouched.
 */
#include "engine/math/Color.h"

#include <cstring>

namespace vb {

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Color::TryParseHtml(const char* text, Color& out) {
    if (!text) return false;
    if (text[0] != '#') {
        // The colour names rich text accepts, as the tag <color=red> writes them.
        static const struct {
            const char* name;
            const char* hex;
        } names[] = {{"aqua", "#00FFFF"},    {"black", "#000000"},   {"blue", "#0000FF"},   {"brown", "#A52A2A"},
                     {"cyan", "#00FFFF"},    {"darkblue", "#0000A0"}, {"fuchsia", "#FF00FF"}, {"green", "#008000"},
                     {"grey", "#808080"},    {"lightblue", "#ADD8E6"}, {"lime", "#00FF00"},  {"magenta", "#FF00FF"},
                     {"maroon", "#800000"},  {"navy", "#000080"},    {"olive", "#808000"},  {"orange", "#FFA500"},
                     {"purple", "#800080"},  {"red", "#FF0000"},     {"silver", "#C0C0C0"}, {"teal", "#008080"},
                     {"white", "#FFFFFF"},   {"yellow", "#FFFF00"}};
        // The match is exact and case-sensitive, so "Red" fails. Each hex entry starts with '#',
        // so the recursion goes one level deep.
        for (auto& n : names)
            if (std::strcmp(text, n.name) == 0) return TryParseHtml(n.hex, out);
        return false;
    }
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 255, so the six-digit form comes out opaque.
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        // For "#FFA500" the pairs give 15*16+15 = 255, 10*16+5 = 165 and 0.
        bytes[i] = hi * 16 + lo;
    }
    out = FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

}  // namespace vb
