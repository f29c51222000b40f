#pragma once
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/Popup.h"

namespace vb {
class Button;
class Transform;
}  // namespace vb

namespace Pellow {

class ClanBadge;
class ClanBadgeConfig;
class ClanBadgesConfig;

// The badge chooser of the clan creation form: one badge per configured badge, built once when the
// popup is created; OK hands the chosen one to the form, closing keeps the form's badge.
class ClanBadgeSelectPopup : public Popup {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    using Popup::Show;
    void Show(std::function<void(ClanBadge*)> onBadgeSelected, ClanBadgeConfig* current);
    void OnBadgeSelected(ClanBadge* badge);
    void OnClosePressed();
    void OnOKPressed();

    ClanBadgesConfig* BadgesConfig() const { return _badgesConfig; }
    const std::vector<vb::Ref<ClanBadge>>& Badges() const { return _clanBadges; }
    ClanBadge* ActiveBadge() const { return _activeBadge.get(); }

private:
    ClanBadgesConfig* _badgesConfig = nullptr;
    vb::Ref<ClanBadge> _clanBadge;
    vb::Ref<vb::Transform> _scrollContent;
    std::vector<vb::Ref<ClanBadge>> _clanBadges;
    vb::Ref<ClanBadge> _activeBadge;
    std::function<void(ClanBadge*)> _onBadgeSelected;
    vb::Ref<vb::Button> _closeButton;
    vb::Ref<vb::Button> _okButton;
    bool _hasInitialied = false;
};

}  // namespace Pellow
