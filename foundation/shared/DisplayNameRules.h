#pragma once
#include <unicode/uchar.h>

#include <cstdint>

// What a display name may hold, one rule for the game's change-name popup and for the server, which
// refuses whatever the game would refuse. Header only: the server links no game code, only ICU.
namespace Pellow::DisplayNameRules {

// Lengths count UTF-16 code units.
inline constexpr int cMinLength = 3;
inline constexpr int cMaxLength = 11;

// A letter (Lu, Ll, Lt, Lm, Lo) or a decimal digit (Nd). A surrogate is neither, so a character
// outside the basic plane, whose UTF-16 form is a surrogate pair, never passes.
inline bool IsNameUnit(UChar unit) {
    switch (u_charType(unit)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_DECIMAL_DIGIT_NUMBER: return true;
    default: return false;
    }
}

// Every one of the `count` UTF-16 units passes IsNameUnit; no units pass.
inline bool AreNameUnits(const UChar* units, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (!IsNameUnit(units[i])) return false;
    return true;
}

}  // namespace Pellow::DisplayNameRules
