#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "ui/objectives/ObjectiveDisplay.h"

namespace vb {
class Text;
}

namespace Pellow {

class CoinCountPopout;

// A medal of the level-complete screen: the flips it needs, and the coins it pays into the wallet when
// completed (with a "+n" pop-out and a rising copy of its flips text).
class Objective : public ObjectiveDisplay {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void SetData(const std::string& threshold) override;
    void ObjectiveComplete(int coins) override;
    // The completed look for coins the wallet was already paid: the coins fly to the counter, nothing
    // is paid again.
    void ObjectiveCompletePaid(int coins);
    void SetComplete(bool complete) override;
    void Reset() override;

    vb::RectTransform* KeyRectTransform() const { return _keyRectTransform.get(); }
    vb::GameObject* NextLevelRequiredLine() const { return _nextLevelRequiredLine.get(); }
    vb::Text* FlipsText() const { return _flipsText.get(); }
    vb::Text* FlipsMedalText() const { return _flipsMedalText.get(); }
    // Where the coins of this medal start their flight: the tick's world position.
    vb::Vector3 CoinDooberPosition() const;

private:
    void PlayComplete(int coins);

    vb::Ref<vb::Text> _flipsMedalText;
    vb::Ref<vb::Text> _flipsText;
    vb::Ref<vb::Text> _flipsTextDoober;
    vb::Ref<CoinCountPopout> _coinCountPopout;
    vb::Color _backgroundInActiveColor = vb::Color(0.35f, 0.38f, 0.48f, 1);
    vb::Color _backgroundActiveColor = vb::Color(1, 1, 1, 1);
    vb::Color _tickActiveColor = vb::Color(0.3f, 0.85f, 0.35f, 1);
    vb::Color _tickInactiveColor = vb::Color(0.3f, 0.3f, 0.35f, 0.6f);
    vb::Ref<vb::RectTransform> _keyRectTransform;
    vb::Ref<vb::GameObject> _nextLevelRequiredLine;
    vb::Vector2 _flipsTextDooberInitialPosition;
    vb::Vector2 _keyInitialPosition;
};

}  // namespace Pellow
