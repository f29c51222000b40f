#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Pellow {

// A coin image that bursts out from a point and then flies to a target, calling back when it lands.
// Positions are interface world positions; under a canvas the coin moves through its rectangle so
// that layout passes keep it where it flies.
class DooberCoin : public vb::Component {
public:
    static constexpr float cSpreadDistance = 150.0f;
    static constexpr float cSpreadMinDuration = 0.5f;
    static constexpr float cSpreadMaxDuration = 1.2f;
    static constexpr float cMoveDelay = 0.25f;
    static constexpr float cMoveDuration = 0.6f;

    // Places the coin at `start`, switches it on, spreads it out within 150 x canvasScale of the start
    // and then flies it to `end`; on arrival the coin switches off and `onComplete` runs.
    void Doober(const vb::Vector3& start, const vb::Vector3& end, float canvasScale,
                std::function<void()> onComplete = nullptr);

    // A flight is under way.
    bool Doobering() const { return _doobering; }
    // Where the spread-out ends (set when a flight starts).
    const vb::Vector3& spreadPoint() const { return _spreadPoint; }

private:
    void SpreadOut(float canvasScale);
    void MoveToEnd();
    vb::Vector3 WorldPosition() const;
    void SetWorldPosition(const vb::Vector3& world);

    bool _doobering = false;
    vb::Vector3 _end;
    vb::Vector3 _spreadPoint;
    std::function<void()> _onComplete;
};

}  // namespace Pellow
