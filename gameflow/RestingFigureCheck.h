#pragma once
#include "engine/math/Vector3.h"

namespace Pellow {

class Character;

// Watches the player's figure during an attempt for the one way an attempt could otherwise last for
// ever: the figure comes to rest without a win or a failure (lying on a ledge or a rim, or sitting in
// a cart that has stalled, where a kill is refused). The in-level screen's buttons are hidden once the
// figure has jumped, so the player would be left with nothing to press; after the figure and whatever
// carries it have stayed in one place for a while, the attempt ends as a miss.
class RestingFigureCheck {
public:
    // How far (m) the figure's centre of mass may stray and still count as staying in one place: a
    // ragdoll lying on a rim or a ledge twitches and settles, and a finger on the screen tucks it.
    static constexpr float cRestRadius = 0.5f;
    // Game seconds in one place that end the attempt.
    static constexpr float cRestTime = 3.0f;

    // One frame of an attempt in progress: true once the figure has stayed in one place for `cRestTime`.
    bool Update(const Character* figure, float deltaTime);
    // A new attempt, or a frame outside one.
    void Clear() { _stillFor = -1; }
    // Game seconds in one place so far; negative while the figure is not watched.
    float StillFor() const { return _stillFor; }

    // Whether the figure is at a point of the flight where staying put may end it: in flight since its
    // jump, and not held by something that moves it on by itself or has its own rule (a cannon, a
    // slide, the wormhole).
    static bool MayRest(const Character* figure);

private:
    vb::Vector3 _restingAt;
    float _stillFor = -1;
};

}  // namespace Pellow
