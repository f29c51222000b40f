#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Pellow {

// A remote price list: a '+'-separated text such as "4500+9000+15000", one entry per locked card in
// list order. Entries are taken as they stand (no trimming, empty entries kept). The text comes from
// outside the game, so every entry is checked: a price is a whole number from 0 to 2147483647,
// optionally with spaces around it; anything else is no price.
class StorePriceList {
public:
    explicit StorePriceList(const std::string& text);

    const std::string& text() const { return _text; }
    size_t size() const { return _entries.size(); }
    const std::vector<std::string>& entries() const { return _entries; }

    // The price of the entry at `position`; nothing when the list is too short or the entry is not a
    // price, with the reason in *problem ("is missing", "is empty", "is not a whole number", "is
    // beyond 32 bits", "is negative").
    std::optional<int> PriceAt(size_t position, std::string* problem = nullptr) const;

    // One entry read as a price (see PriceAt).
    static std::optional<int> Parse(const std::string& entry, std::string* problem = nullptr);

private:
    std::string _text;
    std::vector<std::string> _entries;
};

}  // namespace Pellow
