/*
 * Splits a '+'-separated price text once, at construction, and judges an entry only when its price
 * is asked for. PriceAt checks the position and leaves the reading to Parse, which is static and
 * needs no list. A bad entry therefore costs only its own position its price.
 */
#include "economy/shop/StorePriceList.h"

#include <cstdint>
#include <limits>

namespace Pellow {

StorePriceList::StorePriceList(const std::string& text) : _text(text) {
    // Each plus sign ends an entry, so "10++20" gives "10", "" and "20": a gap keeps its position
    // and later prices do not shift. An empty text gives one empty entry.
    size_t start = 0;
    for (;;) {
        size_t plus = text.find('+', start);
        _entries.push_back(text.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
}

std::optional<int> StorePriceList::PriceAt(size_t position, std::string* problem) const {
    if (position >= _entries.size()) {
        if (problem) *problem = "is missing";
        return std::nullopt;
    }
    return Parse(_entries[position], problem);
}

std::optional<int> StorePriceList::Parse(const std::string& entry, std::string* problem) {
    auto fail = [&](const char* why) -> std::optional<int> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    size_t begin = entry.find_first_not_of(" \t");
    if (begin == std::string::npos) return fail("is empty");
    size_t end = entry.find_last_not_of(" \t") + 1;
    bool negative = false;
    size_t i = begin;
    if (entry[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == end) return fail("is not a whole number");
    int64_t value = 0;
    // Once set, the value stops growing and cannot overflow, but the scan goes on: "99999999999x"
    // fails as not a whole number, not as beyond 32 bits.
    bool tooLarge = false;
    for (; i < end; ++i) {
        char c = entry[i];
        if (c < '0' || c > '9') return fail("is not a whole number");
        if (!tooLarge) {
            value = value * 10 + (c - '0');
            // One past the largest magnitude a 32-bit integer holds (its lowest value).
            if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) tooLarge = true;
        }
    }
    if (negative) {
        if (tooLarge) return fail("is beyond 32 bits");
        // "-0" is still a price of 0.
        if (value == 0) return 0;
        // A negative price would pay the buyer.
        return fail("is negative");
    }
    if (tooLarge || value > std::numeric_limits<int32_t>::max()) return fail("is beyond 32 bits");
    return static_cast<int>(value);
}

}  // namespace Pellow
