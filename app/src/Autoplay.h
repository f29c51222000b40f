#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Pellow {
class Character;
}
namespace vb {
class GameObject;
}

namespace Velbrook {

// What the bot did on one level.
struct LevelReport {
    int level = 0;           // the campaign level (1-based) it played
    std::string campaign;    // the campaign's id
    bool bonus = false;      // a level of the bonus campaign (taken from an offer)
    std::string key;         // the level's unique key
    bool won = false;
    int attempts = 0;        // attempts until the win it kept (or until it gave up)
    int flips = 0;           // flips of the winning attempt
    std::string medal;       // "none", "bronze", "silver", "gold"
    std::string required;    // the medal the level asks for before the next one opens
    int coins = 0;           // soft currency gained on this level
    std::string ToLine() const;
};

// A player for headless runs: it plays through the same touches a person gives (press, hold,
// release on the screen; presses on the screens' buttons), reading only what a player sees or could
// judge: the figure's state, the flips counted, where the figure is heading and what lies there, and
// whether the game has slowed down to coach it.
//
// On the ground it taps (or, in the lean-to-jump configuration, holds for the lean to reach the
// level's angle and lets go). In the air it holds to tuck and spin while it still wants flips and
// there is time left before the figure meets something, and lets go to stretch out in time to land,
// bounce or dunk. When the game slows time to coach it, it does what the coaching waits for (holds
// when it stopped time with the finger up, lets go when it stopped time with the finger down). After
// a win it presses continue on the level-complete screen (retry when the medal does not open the next
// level), after a failure retry, and restart when the figure has come to rest without either.
class Autoplay {
public:
    // `medal`: "bronze", "silver" or "gold" — the flips it aims for on each level. `levels`: how many
    // levels of the tutorial and main campaigns to finish, bonus levels taken on the way not counted
    // (-1: until the campaigns come round to a level it has already finished).
    // `maxAttempts`: attempts on one level before it gives up.
    Autoplay(std::string medal, int levels, int maxAttempts = 20);

    // Reads the game and queues this frame's touches. Call once before every engine frame.
    void BeforeFrame();

    bool finished() const { return _finished; }
    // True when it stopped because a level could not be finished.
    bool gaveUp() const { return _gaveUp; }
    const std::vector<LevelReport>& reports() const { return _reports; }
    // Bonus levels finished on the way (they do not count towards the levels asked for).
    int detourLevels() const { return static_cast<int>(_reports.size()) - _campaignLevelsFinished; }
    // On the bonus screen: take the offer (the default) or decline it.
    void SetTakeBonus(bool take) { _takeBonus = take; }
    // Prints the figure's flight to the log (for tuning levels).
    void SetTrace(bool on) { _trace = on; }

    // Seconds the bot expects the free-flying figure to need before it meets a collider, from its
    // centre of mass and velocity under gravity (the first hit of a stepped ballistic sweep); -1 when
    // nothing is met within `horizon` seconds.
    static float TimeToContact(const vb::Vector3& position, const vb::Vector3& velocity, float radius,
                               float horizon = 4.0f);

    // Whether what the flight meets next is a whole sliceable that the figure's blade (when it carries
    // one) cuts: the figure then arrives tucked instead of stretching out to land on it.
    static bool BladeMeetsWhole(vb::GameObject* met, bool carriesBlade);

private:
    // The sweep, also naming the object met.
    static float Sweep(const vb::Vector3& position, const vb::Vector3& velocity, float radius, float horizon,
                       vb::GameObject** met);
    enum class Phase { WaitingForPlay, OnGround, Leaning, InAir, AfterAttempt };

    void Press(const vb::Vector2& at);
    void Release();
    bool PressButton(const char* screen, const char* buttonName);
    // Taps a shown house advert's close button once its watch time is over; false when none is up.
    bool CloseHouseAd();
    void StartLevel();
    void FinishLevel();
    int FlipTarget() const;
    int RequiredFlips() const;
    void AirControl(Pellow::Character* figure);
    bool Resting(Pellow::Character* figure);

    std::string _medal;
    int _levelsToPlay;
    int _maxAttempts;
    bool _finished = false;
    bool _gaveUp = false;
    bool _stopAtNextLevel = false;
    bool _trace = false;
    bool _takeBonus = true;
    int _framesOnBonusScreen = 0;
    bool _down = false;
    bool _playBegun = false;
    vb::InputEvent _pendingRelease;
    bool _hasPendingRelease = false;
    Phase _phase = Phase::WaitingForPlay;
    int _framesInPhase = 0;
    float _leanHold = 0;
    // Coaching: real time of the last change of finger made for it, and whether it asked to let go.
    double _lastCoachedToggle = -10;
    bool _coachedRelease = false;
    double _restingSince = -1;
    // The spin rates (degrees a second) the figure has shown stretched and tucked.
    float _stretchedRate = 120;
    float _tuckedRate = 170;
    float _lastWind = -1;
    bool _inCannon = false;
    double _firedAt = -10;
    double _lastTrace = -1;
    bool _pendingReport = false;
    int _coinsAtLevelStart = 0;
    int _campaignLevelsFinished = 0;
    std::vector<LevelReport> _reports;
    LevelReport _current;
};

}  // namespace Velbrook
