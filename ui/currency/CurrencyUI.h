#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/titledata/CurrencyType.h"

namespace vb {
class Graphic;
class ParticleSystem;
class Text;
}  // namespace vb

namespace Pellow {

class CurrencyVFX;

// One currency counter: a number beside the currency's icon. An award sends a burst of coins from
// where it was earned to the icon, and the number climbs by each coin's share as it lands, the icon
// punching and a rising note playing each time. The wallet drives it.
class CurrencyUI : public vb::Component {
public:
    static constexpr float cPitchIncrement = 0.05f;
    static constexpr float cCountDuration = 0.05f;
    static constexpr float cIconPunchScale = 1.2f;
    static constexpr float cIconPunchDuration = 0.1f;

    void Serialize(vb::FieldIO& io) override;
    void OnDestroy() override;

    // Stands at `newValue` and shows it, without animation.
    void InstantUpdateValue(int newValue);
    // Plays one award: `newValue` the new balance, `gained` the amount (negative for spending), the coins
    // starting at `worldPositionStart`. A counter that is not shown takes the new balance at once.
    void EarnCurrency(int newValue, int gained, const vb::Vector3& worldPositionStart);
    // Stands at `newValue` and counts the shown number up (or down) to it.
    void UpdateValue(int newValue);
    // A coin of a burst has landed carrying `incrementValue`.
    void OnParticleComplete(int incrementValue);
    // A burst is over; the number shows the final balance unless a later award carried it further.
    void OnAllParticlesComplete(int newValue);
    // One counting note, each a little higher than the one before within an award.
    void PlaySFX();
    // Shows the final balance at once.
    void T();

    CurrencyType currencyType() const { return _currencyType; }
    void SetCurrencyType(CurrencyType type) { _currencyType = type; }
    vb::Text* currencyText() const { return _currencyText.get(); }
    void SetCurrencyText(vb::Text* text);
    // The counter's picture (an icon text or an image): where the coins fly to, punched as each lands.
    vb::Graphic* icon() const { return _icon.get(); }
    void SetIcon(vb::Graphic* icon);
    CurrencyVFX* vfxTemplate() const { return _vfxTemplate.get(); }
    void SetVfxTemplate(CurrencyVFX* vfxTemplate);

    int currentValue() const { return _currentValue; }
    int finalValue() const { return _finalValue; }
    float pitch() const { return _pitch; }
    // The number the text shows (0 when it does not read as one).
    int ShownValue() const;
    // The id of the counting tween of this currency.
    std::string CountTweenId() const;
    // Bursts made so far, and how many of them are in flight.
    int pooledBursts() const { return static_cast<int>(_pool.size()); }
    int activeBursts() const;

private:
    CurrencyVFX* TakeBurst();
    void ShowNumber(int value);

    CurrencyType _currencyType = CurrencyType::SC;
    vb::Ref<vb::Text> _currencyText;
    vb::Ref<vb::Graphic> _icon;
    vb::Ref<vb::ParticleSystem> _iconVFX;
    vb::Ref<CurrencyVFX> _vfxTemplate;
    int _currentValue = 0;
    int _finalValue = 0;
    float _pitch = 1.0f;
    std::vector<vb::Ref<CurrencyVFX>> _pool;
};

}  // namespace Pellow
