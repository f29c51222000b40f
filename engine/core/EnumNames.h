/*
 * Turns enum values into text and back, using the name table that VB_ENUM_NAMES places beside each
 * enumeration. EnumToString tries an exact name, then a list of single-bit flags, then digits.
 * TryParseEnum accepts those same three forms, trying digits first.
 */
#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Declares the names of an enumeration's members, beside the enumeration (found by argument lookup):
//   enum class CurrencyType { Unknown = 0, SC = 1, HC = 2 };
//   VB_ENUM_NAMES(CurrencyType, {CurrencyType::Unknown, "Unknown"}, {CurrencyType::SC, "SC"}, ...)
#define VB_ENUM_NAMES(E, ...)                                                              \
    [[maybe_unused]] inline const std::vector<std::pair<E, std::string_view>>& VbEnumNames(E) { \
        static const std::vector<std::pair<E, std::string_view>> names{__VA_ARGS__};       \
        return names;                                                                      \
    }

namespace vb {

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { VbEnumNames(e); };

template <NamedEnum E> const std::vector<std::pair<E, std::string_view>>& EnumNamesOf() {
    // The value E{} only selects the overload by argument lookup; the table is the same for every
    // value of E.
    return VbEnumNames(E{});
}

// The member's name; a combination of flags as "A, B"; otherwise the number.
template <NamedEnum E> std::string EnumToString(E value) {
    using U = std::underlying_type_t<E>;
    for (auto& [v, n] : EnumNamesOf<E>())
        if (v == value) return std::string(n);
    U bits = static_cast<U>(value);
    if (bits != 0) {
        std::string joined;
        U covered = 0;
        for (auto& [v, n] : EnumNamesOf<E>()) {
            U b = static_cast<U>(v);
            // Only single-bit members join the list: for 4, 4 & 3 is 0, but for 6, 6 & 5 is 4, so
            // a named combination is skipped.
            if (b != 0 && (bits & b) == b && (b & (b - 1)) == 0) {
                if (!joined.empty()) joined += ", ";
                joined += n;
                covered |= b;
            }
        }
        // A bit without a name makes the list incomplete: with names for 1 and 2, the value 7
        // covers only 3 and is written as "7".
        if (covered == bits) return joined;
    }
    return std::to_string(static_cast<long long>(bits));
}

bool EnumNameEquals(std::string_view a, std::string_view b, bool ignoreCase);
bool ParseEnumInteger(std::string_view text, long long& out);

// Accepts a member's name, "A, B" for flags, or a number. False when the text matches nothing.
template <NamedEnum E> bool TryParseEnum(std::string_view text, E& out, bool ignoreCase = false) {
    using U = std::underlying_type_t<E>;
    auto trim = [](std::string_view s) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return s;
    };
    text = trim(text);
    long long number;
    if (ParseEnumInteger(text, number)) {
        // A number needs no matching member, so digits written by EnumToString can be read back.
        out = static_cast<E>(static_cast<U>(number));
        return true;
    }
    U bits = 0;
    size_t start = 0;
    // The test is <= so that the empty part after a trailing comma is still looked up: "A," has
    // size 2, and its second part starts at 2.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string_view part = trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                       : comma - start));
        bool found = false;
        for (auto& [v, n] : EnumNamesOf<E>())
            if (EnumNameEquals(n, part, ignoreCase)) {
                bits |= static_cast<U>(v);
                found = true;
                break;
            }
        if (!found) return false;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // Written only after every part has matched, so a failed parse leaves out unchanged.
    out = static_cast<E>(bits);
    return true;
}

}  // namespace vb
