#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "ui/Popup.h"

namespace vb {
class Button;
class CanvasGroup;
class Sequence;
class Text;
class Transform;
}  // namespace vb

namespace Pellow {

class DailyRewardTile;
class DailyRewardsService;
struct PlayerDataDailyReward;
struct PlayerDataDailyRewardEvent;

// The daily-rewards popup: the player's daily-reward event as a row of day tiles, the day streak
// counted up tile by tile with rising notes, the time left until the next day unlocks, and the claims.
// It opens when the daily rewards service asks for it (the main menu's button, or a day unlocking).
class DailyRewardsViewModel : public Popup {
public:
    static constexpr float cHolderStartX = -1500.0f;
    // The popup slides in once the welcome box has gone by.
    static constexpr float cSlideDelaySeconds = 1.5f;
    static constexpr float cSlideSeconds = 0.5f;
    static constexpr float cTileSeconds = 0.4f;
    // The count-up never goes past this many tiles.
    static constexpr int cMaxCountedTiles = 10;
    // One semitone up per tile.
    static constexpr float cPitchSemitoneIncrease = 0.0594f;
    static constexpr float cTutorialAlpha = 0.9f;
    static constexpr float cTutorialFadeSeconds = 1.0f;
    static constexpr const char* cTutorialMark = "DailyRewardsTutorial";
    static constexpr const char* cStreakTweenId = "daystreaktitle";
    static constexpr const char* cHourGlassTweenId = "hourglasswiggle";

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDestroy() override;
    void CheckData(std::vector<std::string>& problems) const override;

    // Listens to the service: its show requests open this popup, its replays rerun the count-up.
    void Bind(DailyRewardsService* service);

    void Show(PlayerDataDailyRewardEvent& rewardEvent);
    void Show() override;
    void Hide() override;
    void StartRewardCountdownRoutine();
    void StartStreakCountUpRoutine();
    void ShowRewardsTutorial();
    // A currency day claimed on its tile: credits it (coins fly from the tile), completes the event
    // when it was the last day and saves the record. False, with nothing changed, for a currency the
    // wallet does not hold.
    bool RewardClaimed(PlayerDataDailyReward& reward, const vb::Vector3& tilePosition);
    void WiggleHourGlass();
    void SetRewardTiles();

    PlayerDataDailyRewardEvent* DailyRewardEvent() const { return _dailyRewardEvent; }
    const std::vector<vb::Ref<DailyRewardTile>>& Tiles() const { return _dailyRewardSquares; }
    vb::Text* DayStreakNumber() const { return _dayStreakNumber.get(); }
    vb::Text* TimeRemaining() const { return _timeRemaining.get(); }
    vb::GameObject* ComebackTomorrow() const { return _comebackTomorrow.get(); }
    vb::CanvasGroup* TutorialGreyOut() const { return _tutorialGreyOut.get(); }
    vb::Transform* HourGlass() const;
    float TilePitchIncrease() const { return _tilePitchIncrease; }
    bool TutorialActive() const { return _tutorialActive; }
    bool CountingUp() const;

    // "hh:mm:ss" of a time span: hours of the day, minutes, seconds, without a sign.
    static std::string FormatCountdown(int64_t ticks);

private:
    vb::Routine CountdownRoutine();
    vb::Routine StreakCountUpRoutine();
    void StopRoutines();

    vb::Ref<vb::Text> _dayStreakNumber;
    vb::Ref<vb::Text> _timeRemaining;
    vb::Ref<vb::GameObject> _hourGlass;
    vb::Ref<vb::CanvasGroup> _tutorialGreyOut;
    vb::Ref<vb::GameObject> _comebackTomorrow;
    vb::Ref<vb::Button> _closeButton;
    std::vector<vb::Ref<DailyRewardTile>> _dailyRewardSquares;

    vb::Vector3 _hourGlassScale = vb::Vector3::one();
    vb::Vector3 _hourGlassRotation;
    PlayerDataDailyRewardEvent* _dailyRewardEvent = nullptr;
    bool _tutorialActive = false;
    float _tilePitchIncrease = 1.0f;
    vb::RoutineHandle _countdown;
    vb::RoutineHandle _countUp;
    std::shared_ptr<vb::Sequence> _slide;
    vb::Ref<DailyRewardsService> _service;
    int _showSubscription = 0;
    int _replaySubscription = 0;
};

}  // namespace Pellow
