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
class ClanCellViewData;

// A cell of the find-clans list: the clan's badge, name, description and members; pressing it opens
// the clan's information popup.
class ClanCellView : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    void SetData(const ClanCellViewData& data);
    void OnPressed();

    const PellowClanPtr& Clan() const { return _pellowClan; }
    vb::Text* NameText() const { return _clanName.get(); }
    vb::Text* DescriptionText() const { return _clanDescription.get(); }
    vb::Text* MemberCountText() const { return _clanMemberCount.get(); }
    ClanBadge* Badge() const { return _clanBadge.get(); }

private:
    vb::Ref<vb::Text> _clanName;
    vb::Ref<vb::Text> _clanDescription;
    vb::Ref<vb::Text> _clanMemberCount;
    vb::Ref<ClanBadge> _clanBadge;
    vb::Ref<vb::Button> _button;
    PellowClanPtr _pellowClan;
};

}  // namespace Pellow
