/*
 * Splits the price text at each '+' into one optional amount per medal position and falls back to
 * the map's award where a position holds none.
 */
#include "ui/screens/RewardPrices.h"

#include <charconv>

#include "foundation/config/MapConfig.h"

namespace Pellow {

static std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

RewardPrices RewardPrices::Parse(const std::string& text) {
    RewardPrices prices;
    // Blank text has to leave the list empty: the loop below would add one unusable entry, and
    // TripleShare would then pay the map's award instead of 0.
    if (Trim(text).empty()) return prices;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('+', start);
        std::string entry = Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        int value = 0;
        auto [ptr, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
        // "50+100x+-5" gives 50 and two empty entries: the 'x' stops the parse before the end, and
        // -5 is negative. Empty entries keep their place, so later medals do not shift.
        bool whole = !entry.empty() && ec == std::errc() && ptr == entry.data() + entry.size() && value >= 0;
        prices._entries.push_back(whole ? std::optional<int>(value) : std::nullopt);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return prices;
}

int RewardPrices::MapAward(int medal, const MapConfig* map) {
    if (!map) return 0;
    return medal == 0 ? map->BronzeCurrencyAward : (medal == 1 ? map->SilverCurrencyAward : map->GoldCurrencyAward);
}

int RewardPrices::MedalCoins(int medal, const MapConfig* map) const {
    if (medal >= 0 && medal < Count() && _entries[static_cast<size_t>(medal)])
        return *_entries[static_cast<size_t>(medal)];
    return MapAward(medal, map);
}

int RewardPrices::TripleShare(int medal, const MapConfig* map) const { return Empty() ? 0 : MedalCoins(medal, map); }

}  // namespace Pellow
