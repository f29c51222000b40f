#pragma once
#include <string>

namespace Pellow {

// The shop's four tabs, and the stored settings each keeps per card (N is the card's Index): the owned
// flag (1 = owned), the rewarded adverts watched towards it, and the tab's selection.
enum class StoreTab { Characters = 0, Balls = 1, Poses = 2, Items = 3 };

// The character flag is "Item"+N and the items tab's "Items"+N: the two must not be confused.
inline std::string StoreOwnedKey(StoreTab tab, int index) {
    static const char* const prefixes[] = {"Item", "Ball", "Pos", "Items"};
    return prefixes[static_cast<int>(tab)] + std::to_string(index);
}

inline std::string StoreAdsKey(StoreTab tab, int index) {
    static const char* const prefixes[] = {"characterAds", "BallAds", "PosAds", "ItemAds"};
    return prefixes[static_cast<int>(tab)] + std::to_string(index);
}

inline const char* StoreSelectionKey(StoreTab tab) {
    static const char* const keys[] = {"selectCharacter", "selectBall", "selectPos", "selectItems"};
    return keys[static_cast<int>(tab)];
}

// The tab's name in log lines.
inline const char* StoreTabName(StoreTab tab) {
    static const char* const names[] = {"characters", "balls", "poses", "items"};
    return names[static_cast<int>(tab)];
}

}  // namespace Pellow
