/*
 * Gives the screens static access to the game flow without their holding any service. A read looks
 * the service up at the time of the call and falls back to null, 0, false, -1 or an empty text
 * when it is not there. Continuing, restarting, setting a level, checking the high score and
 * paying first write a line into the shared request list, then pass the call on if the service
 * exists. Flips and Jumped read the player's figure unless SetAttemptSource has put functions in
 * its place.
 */
#include "ui/screens/ScreenFlow.h"

#include <algorithm>

#include "character/Character.h"
#include "character/CharacterFlipCounter.h"
#include "economy/wallet/CurrencyService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/CampaignService.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/Map.h"
#include "gameflow/PlayerController.h"
#include "gameflow/tutorial/TutorialLevel.h"
#include "liveops/MonetizationService.h"
#include "ui/UIService.h"
#include "ui/currency/CurrencyDisplay.h"

namespace Pellow {

using ServiceLocator::Service;

GameController* ScreenFlow::Game() { return Service<GameController>::Get(); }
LevelController* ScreenFlow::Levels() { return Service<LevelController>::Get(); }
CampaignService* ScreenFlow::Campaigns() { return Service<CampaignService>::Get(); }
MonetizationService* ScreenFlow::Monetization() { return Service<MonetizationService>::Get(); }
UIService* ScreenFlow::UI() { return Service<UIService>::Get(); }

Level* ScreenFlow::ActiveLevel() {
    auto* levels = Levels();
    return levels ? levels->ActiveLevel() : nullptr;
}

Map* ScreenFlow::ActiveMap() {
    auto* levels = Levels();
    return levels ? levels->ActiveMap() : nullptr;
}

CampaignLevelsConfig* ScreenFlow::ActiveCampaign() {
    auto* levels = Levels();
    return levels ? levels->ActiveCampaign() : nullptr;
}

bool ScreenFlow::InBonusCampaign() {
    auto* campaign = ActiveCampaign();
    return campaign && campaign->IsBonusCampaign;
}

// The player controller's figure comes first. Without one, the first Character the search returns
// stands in, so the choice among several rests on the search order.
Character* ScreenFlow::PlayerCharacter() {
    if (Character* c = PlayerController::PlayerFigure()) return c;
    auto figures = vb::GameObject::FindObjectsOfType<Character>();
    return figures.empty() ? nullptr : figures.front();
}

// A set source replaces the figure entirely, so its value is returned even when there is no
// character. Otherwise a missing figure or counter counts as 0 flips.
int ScreenFlow::Flips() {
    if (_flipsSource) return _flipsSource();
    Character* c = PlayerCharacter();
    CharacterFlipCounter* counter = c ? c->FlipCounter() : nullptr;
    return counter ? counter->Flips() : 0;
}

bool ScreenFlow::Jumped() {
    if (_jumpedSource) return _jumpedSource();
    Character* c = PlayerCharacter();
    return c && c->Jumped();
}

int ScreenFlow::CurrentLevel() {
    auto* game = Game();
    return game ? game->Level() : -1;
}

// The controller's own key wins. Without a controller the key is built from the level's unique key
// and the award suffix, and with neither it is empty.
std::string ScreenFlow::BestFlipsKey() {
    if (auto* game = Game()) return game->ActiveLevelKeyAwardStringWithPlaycount();
    Level* level = ActiveLevel();
    return level ? level->UniqueLevelKey() + GameController::cLevelAwardSuffix : std::string();
}

int ScreenFlow::StoredBest() {
    Level* level = ActiveLevel();
    return level ? level->GetPreviousHighScore(BestFlipsKey()).first : 0;
}

bool ScreenFlow::ActiveLevelHasTutorial() {
    Level* level = ActiveLevel();
    return level && level->GetComponent<TutorialLevel>() != nullptr;
}

static void Record(std::vector<std::string>& requests, std::string what) {
    // The log line comes first because the text is moved into the list afterwards and must not be
    // read after that.
    vb::Log::Info("[Screens] " + what);
    requests.push_back(std::move(what));
}

void ScreenFlow::ContinueNextLevel(bool showMenu) {
    // Recorded before the controller is looked up, so the request counts even when there is
    // nothing to carry it out. The text has to keep this exact form, because CountRequests
    // compares whole strings.
    Record(_requests, std::string("ContinueNextLevel(") + (showMenu ? "true" : "false") + ")");
    if (auto* game = Game()) game->ContinueNextLevel(showMenu);
}

void ScreenFlow::RestartGame(bool showMenu) {
    Record(_requests, std::string("RestartGame(") + (showMenu ? "true" : "false") + ")");
    if (auto* game = Game()) game->RestartGame(showMenu);
}

void ScreenFlow::SetLevelAndRestart(int level) {
    Record(_requests, "SetLevelAndRestart(" + std::to_string(level) + ")");
    if (auto* game = Game()) game->SetLevelAndRestart(level);
}

void ScreenFlow::SetLevel(int level) {
    Record(_requests, "SetLevel(" + std::to_string(level) + ")");
    if (auto* game = Game()) game->SetLevel(level);
}

void ScreenFlow::CheckIfNewHighScore() {
    Record(_requests, "CheckIfNewHighScore");
    if (auto* game = Game()) game->CheckIfNewHighScore();
}

bool ScreenFlow::IsNewHighScore() {
    auto* game = Game();
    return game && game->IsNewHighScore();
}

// Passed on without an entry in the request list, as is the query above.
void ScreenFlow::SetGameInProgress(bool inProgress) {
    if (auto* game = Game()) game->SetGameInProgress(inProgress);
}

void ScreenFlow::ShowCurrencyCounters(bool show) {
    for (CurrencyDisplay* display : vb::GameObject::FindObjectsOfType<CurrencyDisplay>(true)) {
        if (show)
            display->Show();
        else
            display->Hide();
    }
}

void ScreenFlow::AwardSoftCurrency(int coins, const vb::Vector3& worldPosition) {
    Record(_requests, "Award(" + std::to_string(coins) + ")");
    if (auto* wallet = Service<CurrencyService>::Get())
        wallet->AwardCurrency(CurrencyType::SC, coins, worldPosition);
    else
        vb::Log::Error("[Screens] No wallet to pay " + std::to_string(coins) + " coins into");
}

void ScreenFlow::CreditSoftCurrency(int coins) {
    // The same text as in AwardSoftCurrency, so CountRequests("Award(150)") counts coins paid
    // either way.
    Record(_requests, "Award(" + std::to_string(coins) + ")");
    if (auto* wallet = Service<CurrencyService>::Get())
        wallet->Credit(CurrencyType::SC, coins);
    else
        vb::Log::Error("[Screens] No wallet to pay " + std::to_string(coins) + " coins into");
}

// Leaves no entry of its own: a credit of 150 followed by this call still counts as one award.
void ScreenFlow::ShowSoftCurrency(int coins, const vb::Vector3& worldPosition) {
    if (auto* wallet = Service<CurrencyService>::Get()) wallet->ShowCredited(CurrencyType::SC, coins, worldPosition);
}

void ScreenFlow::ShowStoredCurrency() {
    if (auto* wallet = Service<CurrencyService>::Get()) wallet->ShowBalances();
}

int ScreenFlow::CountRequests(const std::string& request) {
    return static_cast<int>(std::count(_requests.begin(), _requests.end(), request));
}

}  // namespace Pellow
