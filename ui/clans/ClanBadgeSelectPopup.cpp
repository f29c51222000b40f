/*
 * Builds the chooser's badges from the configuration in Awake and tracks the chosen one in
 * _activeBadge. Presses on a badge and the preselection in Show both go through OnBadgeSelected,
 * which moves the marker. The choice reaches the caller only through OnOKPressed; OnClosePressed
 * just hides the popup.
 */
#include "ui/clans/ClanBadgeSelectPopup.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "foundation/config/ClanBadgesConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "ui/UISounds.h"
#include "ui/clans/ClanBadge.h"

namespace Pellow {

VB_COMPONENT(ClanBadgeSelectPopup);

void ClanBadgeSelectPopup::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_clanBadge", _clanBadge);
    io("_scrollContent", _scrollContent);
    io("_closeButton", _closeButton);
    io("_okButton", _okButton);
}

void ClanBadgeSelectPopup::Awake() {
    Popup::Awake();
    if (_closeButton) _closeButton->onClick.AddListener([this] { OnClosePressed(); });
    if (_okButton) _okButton->onClick.AddListener([this] { OnOKPressed(); });
    if (_holder) _holder->SetActive(false);
    if (ConfigFinder* finder = ConfigFinder::Instance()) _badgesConfig = finder->ClanBadgesConfig();
    if (_badgesConfig && _clanBadge && _scrollContent) {
        vb::Ref<ClanBadgeSelectPopup> self(this);
        for (ClanBadgeConfig* config : _badgesConfig->ClanBadges) {
            vb::GameObject* made = vb::Instantiate(_clanBadge->gameObject(), _scrollContent.get());
            made->SetActive(true);
            auto* badge = made->GetComponent<ClanBadge>();
            if (!badge) continue;
            badge->Init(config, [self](ClanBadge* b) {
                if (self) self->OnBadgeSelected(b);
            });
            _clanBadges.emplace_back(badge);
        }
    }
    // Preselects the first badge, so that OK has something to report. _hasInitialied is still
    // false here, which keeps the sound silent.
    if (!_clanBadges.empty()) OnBadgeSelected(_clanBadges.front().get());
    _hasInitialied = true;
}

void ClanBadgeSelectPopup::OnBadgeSelected(ClanBadge* badge) {
    // Clears the markers on all badges first, so at most one stays on; a null badge leaves none
    // chosen.
    for (auto& b : _clanBadges)
        if (b && b->ActiveMarker()) b->ActiveMarker()->SetActive(false);
    if (badge && badge->ActiveMarker()) badge->ActiveMarker()->SetActive(true);
    _activeBadge = badge;
    if (_hasInitialied) UISounds::Play("GenericOK");
    UISounds::ButtonVibration();
}

void ClanBadgeSelectPopup::Show(std::function<void(ClanBadge*)> onBadgeSelected, ClanBadgeConfig* current) {
    Popup::Show();
    // With no match for current, the previous choice stays.
    for (auto& b : _clanBadges)
        if (b && b->ClanBadgeConfig() == current) OnBadgeSelected(b.get());
    // An empty callback does not replace the one from an earlier Show.
    if (onBadgeSelected) _onBadgeSelected = std::move(onBadgeSelected);
}

void ClanBadgeSelectPopup::OnClosePressed() { Hide(); }

void ClanBadgeSelectPopup::OnOKPressed() {
    Hide();
    // Passes null if no badge was built, so the callback must check.
    if (_onBadgeSelected) _onBadgeSelected(_activeBadge.get());
}

}  // namespace Pellow
