#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class OpenContainerButton;
class ProfileService;

// The containers the player owns, one button each (as far as there are buttons), refreshed whenever
// the inventory is while the list is enabled.
class ContainerInventoryUI : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void RefreshContainers();

    void SetButtons(const std::vector<OpenContainerButton*>& buttons);
    vb::GameObject* EmptyText() const { return _emptyText.get(); }
    std::vector<OpenContainerButton*> Buttons() const;

private:
    std::vector<vb::Ref<OpenContainerButton>> _containerButtons;
    // Says that there are no containers yet; shown while no button is.
    vb::Ref<vb::GameObject> _emptyText;
    vb::Ref<ProfileService> _profileService;
    int _refreshedSubscription = 0;
};

}  // namespace Pellow
