#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vb {
class Vector3;
}

namespace Pellow {

class CampaignLevelsConfig;
class CampaignService;
class Character;
class GameController;
class Level;
class LevelController;
class Map;
class MonetizationService;
class UIService;

// What the screens read of the game flow and ask of it, in one place: the attempt's level, figure and
// flips, and the flow's operations (continue, restart, set a level). Every operation asked is also
// kept in a record, in order, so that a screen's choice can be checked without running a level.
class ScreenFlow {
public:
    static GameController* Game();
    static LevelController* Levels();
    static CampaignService* Campaigns();
    static MonetizationService* Monetization();
    static UIService* UI();
    static Level* ActiveLevel();
    static Map* ActiveMap();
    static CampaignLevelsConfig* ActiveCampaign();
    static bool InBonusCampaign();
    // The player's figure (nothing between loads).
    static Character* PlayerCharacter();
    // Flips registered in this attempt, and whether the figure has jumped.
    static int Flips();
    static bool Jumped();
    // Reads the attempt from elsewhere than the player's figure (tools, scripted runs, tests); empty
    // functions go back to the figure.
    static void SetAttemptSource(std::function<int()> flips, std::function<bool()> jumped) {
        _flipsSource = std::move(flips);
        _jumpedSource = std::move(jumped);
    }
    // The active campaign's 1-based current level (-1 without a game controller).
    static int CurrentLevel();
    // The stored key of the active level's best flips.
    static std::string BestFlipsKey();
    // The best flips stored for the active level before this attempt's high-score check (0: none).
    static int StoredBest();
    // The active level's tutorial component exists (the first levels' guided play).
    static bool ActiveLevelHasTutorial();

    static void ContinueNextLevel(bool showMenu);
    static void RestartGame(bool showMenu);
    static void SetLevelAndRestart(int level);
    static void SetLevel(int level);
    static void CheckIfNewHighScore();
    static bool IsNewHighScore();
    static void SetGameInProgress(bool inProgress);
    // Shows or hides the currency counters.
    static void ShowCurrencyCounters(bool show);
    // Pays soft currency into the wallet, the coins flying from the world position.
    static void AwardSoftCurrency(int coins, const vb::Vector3& worldPosition);
    // Pays coins into the wallet and its stored record without playing them (recorded as "Award(n)");
    // ShowSoftCurrency then plays them on the counter, ShowStoredCurrency sets the counters at once.
    static void CreditSoftCurrency(int coins);
    static void ShowSoftCurrency(int coins, const vb::Vector3& worldPosition);
    static void ShowStoredCurrency();

    // "ContinueNextLevel(false)", "RestartGame(false)", "SetLevelAndRestart(4)", "Award(150)", ...
    static const std::vector<std::string>& Requests() { return _requests; }
    static int CountRequests(const std::string& request);
    static void ClearRequests() { _requests.clear(); }

private:
    static inline std::vector<std::string> _requests;
    static inline std::function<int()> _flipsSource;
    static inline std::function<bool()> _jumpedSource;
};

}  // namespace Pellow
