#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Pellow {

class MapConfig;

// The coins of the bronze, silver and gold medals from the remote price list ("50+100+150"). The list
// is outside input: an entry that is missing or not a whole number of zero or more is replaced by the
// map's award for that medal.
class RewardPrices {
public:
    static RewardPrices Parse(const std::string& text);

    bool Empty() const { return _entries.empty(); }
    int Count() const { return static_cast<int>(_entries.size()); }
    // What the progress bar pays for medal i (0 bronze, 1 silver, 2 gold): the list's entry, or the
    // map's award when the list is empty or the entry unusable.
    int MedalCoins(int medal, const MapConfig* map) const;
    // One medal's share of the triple reward: nothing when the list is empty, else as MedalCoins.
    int TripleShare(int medal, const MapConfig* map) const;

    static int MapAward(int medal, const MapConfig* map);

private:
    std::vector<std::optional<int>> _entries;
};

}  // namespace Pellow
