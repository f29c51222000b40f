#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/titledata/CurrencyType.h"

namespace vb {
class GameObject;
}

namespace Pellow {

class CurrencyUI;
class UIService;

// The two currency counters of the interface, in one container that is hidden while a level is played.
// Each counter shows when the title data's economy features have its currency; the hard one also
// whenever the wallet holds some. Registered as a
// service while it lives; the wallet finds its counters here.
class CurrencyDisplay : public vb::Component {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void Serialize(vb::FieldIO& io) override;

    // The container on or off.
    void Show();
    // Whether the counters are dimmed: they draw over every screen, so a popup or the settings
    // screen over the level dims them as its scrim dims what lies under it.
    bool Dimmed() const { return _dimmed; }
    void Hide();
    bool IsShown() const;

    CurrencyUI* SoftCurrencyUI() const { return _currencyUISoft.get(); }
    CurrencyUI* HardCurrencyUI() const { return _currencyUIHard.get(); }
    // The counter of a currency (nothing for Unknown).
    CurrencyUI* CurrencyUIFor(CurrencyType type) const;
    vb::GameObject* container() const { return _container.get(); }

    // Switches each counter by the title data's economy features (and the hard one by the wallet).
    void ApplyFeatures();

private:
    vb::Ref<vb::GameObject> _container;
    vb::Ref<CurrencyUI> _currencyUISoft;
    vb::Ref<CurrencyUI> _currencyUIHard;
    vb::Ref<UIService> _uiManager;
    bool _dimmed = false;
};

}  // namespace Pellow
