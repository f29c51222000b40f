/*
 * Keeps the currency counters visible, hidden or dimmed to suit what is on screen. The object
 * registers as a service in Awake; Start applies the feature switches and shows the container.
 * LateUpdate then checks each frame whether something covers the counters, and touches the alpha
 * only when the answer changes. Showing works on _container and dimming on a canvas group of this
 * object, so neither disturbs the other.
 */
#include "ui/currency/CurrencyDisplay.h"

#include "economy/wallet/CurrencyService.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"
#include "foundation/titledata/TitleDataService.h"
#include "economy/shop/StoreManager.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/GenericPopup.h"
#include "ui/Popup.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/screens/SettingsViewModel.h"
#include "ui/currency/CurrencyUI.h"

namespace Pellow {

VB_COMPONENT(CurrencyDisplay);

using ServiceLocator::Service;

void CurrencyDisplay::Awake() { Service<CurrencyDisplay>::Register(this, true); }

void CurrencyDisplay::OnDestroy() { Service<CurrencyDisplay>::Unregister(this); }

void CurrencyDisplay::Serialize(vb::FieldIO& io) {
    io("_container", _container);
    io("_currencyUISoft", _currencyUISoft);
    io("_currencyUIHard", _currencyUIHard);
}

void CurrencyDisplay::Start() {
    _uiManager = Service<UIService>::Get();
    ApplyFeatures();
    Show();
}

void CurrencyDisplay::ApplyFeatures() {
    const auto& economy = TitleDataService::PellowTitleData().Features.EconomyFeatures;
    if (CurrencyUI* soft = _currencyUISoft.get()) soft->gameObject()->SetActive(economy.HasSoftCurrency);
    // Hard currency that is owned is shown even where the title data leaves the counter off: rewards
    // (daily days, pinatas, the social-login reward) pay it, and what is paid must be seen.
    auto* wallet = Service<CurrencyService>::Get();
    // A missing wallet counts as owning none. With the feature off, a balance of 5 shows the
    // counter and 0 hides it; a later change of balance takes effect at the next call.
    const bool ownsHard = wallet && wallet->HardCurrency() > 0;
    if (CurrencyUI* hard = _currencyUIHard.get()) hard->gameObject()->SetActive(economy.HasHardCurrency || ownsHard);
}

void CurrencyDisplay::LateUpdate() {
    bool covered = GenericPopup::IsOpen;
    // The shop marks settings open too, and shows prices against the counters: it does not dim them.
    StoreManager* shop = StoreManager::Instance();
    if (SettingsViewModel::IsOpen && !(shop && shop->IsOpen())) covered = true;
    // The screens are searched only when the flags above have not already settled it. A popup
    // counts only while it is both showing and active in the hierarchy.
    if (!covered && _uiManager && _uiManager->ViewStack())
        for (ViewModel* screen : _uiManager->ViewStack()->viewModels())
            if (auto* popup = dynamic_cast<Popup*>(screen); popup && popup->Showing() && popup->gameObject()->activeInHierarchy()) {
                covered = true;
                break;
            }
    // _dimmed starts false, so the group is looked up or added only once something first covers
    // the counters.
    if (covered == _dimmed) return;
    _dimmed = covered;
    vb::CanvasGroup* group = GetComponent<vb::CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<vb::CanvasGroup>();
    group->SetAlpha(covered ? 0.35f : 1.0f);
}

void CurrencyDisplay::Show() {
    if (vb::GameObject* c = _container.get()) c->SetActive(true);
}

void CurrencyDisplay::Hide() {
    if (vb::GameObject* c = _container.get()) c->SetActive(false);
}

// Reads the container's own switch, so an inactive parent does not make this false.
bool CurrencyDisplay::IsShown() const { return _container && _container->activeSelf(); }

// Can be null for a known currency too, when its counter is not assigned.
CurrencyUI* CurrencyDisplay::CurrencyUIFor(CurrencyType type) const {
    switch (type) {
        case CurrencyType::SC: return _currencyUISoft.get();
        case CurrencyType::HC: return _currencyUIHard.get();
        default: return nullptr;
    }
}

}  // namespace Pellow
