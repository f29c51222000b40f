/*
 * Declares a popup that is opened with a clan and keeps it for the later join.
 */
#pragma once
#include "engine/core/Ref.h"
#include "online/social/PellowClan.h"
#include "ui/Popup.h"

namespace vb {
class Button;
class Text;
}  // namespace vb

namespace Pellow {

class ClanBadge;
class ClansService;
class UIService;

// A suggested clan's information, with the button that joins it.
class ClanViewModel : public Popup {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    using Popup::Show;
    // This overload would hide the inherited Show, which the using-declaration keeps callable.
    void Show(PellowClanPtr clan);
    void OnJoinClan();

    // Null until a clan has been passed to Show.
    const PellowClanPtr& Clan() const { return _pellowClan; }
    vb::Text* NameText() const { return _clanName.get(); }
    vb::Text* DescriptionText() const { return _clanDescription.get(); }
    ClanBadge* Badge() const { return _clanBadge.get(); }

private:
    vb::Ref<vb::Text> _clanName;
    vb::Ref<vb::Text> _clanDescription;
    vb::Ref<ClanBadge> _clanBadge;
    vb::Ref<vb::Button> _joinButton;
    vb::Ref<vb::Button> _closeButton;
    // Both services are filled by Show(clan) only; after the inherited Show alone they can still
    // be null, and OnJoinClan then does nothing.
    ClansService* _clansService = nullptr;
    UIService* _uiManager = nullptr;
    PellowClanPtr _pellowClan;
};

}  // namespace Pellow
