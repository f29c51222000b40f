#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "online/social/PellowClan.h"

namespace vb {
class Button;
class Text;
}  // namespace vb

namespace Pellow {

class ClanBadge;
class ClansService;
class UIDropdownButton;
class UIService;

// The clan's header over its chat: badge, name and description, and a dropdown with the clan's info,
// report and leave entries (only leave does anything).
class ClanInfoArea : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Start() override;

    void Init(const PellowClanPtr& clan);
    void OnLeaveClanPressed();

    vb::Text* NameText() const { return _clanNameText.get(); }
    vb::Text* DescriptionText() const { return _clanDescriptionText.get(); }
    ClanBadge* Badge() const { return _clanBadge.get(); }
    UIDropdownButton* Dropdown() const { return _clanDropdown.get(); }

private:
    vb::Ref<ClanBadge> _clanBadge;
    vb::Ref<vb::Text> _clanNameText;
    vb::Ref<vb::Text> _clanDescriptionText;
    vb::Ref<UIDropdownButton> _clanDropdown;
    vb::Ref<vb::Button> _dropdownButton;
    ClansService* _clansService = nullptr;
    UIService* _uiManager = nullptr;
};

}  // namespace Pellow
