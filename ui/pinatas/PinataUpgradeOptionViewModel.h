#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/inventory/InventoryItem.h"
#include "ui/Popup.h"

namespace vb {
class Button;
}

namespace Pellow {

class CatalogContainerConfig;
class PinataConfig;

// The offer shown before an upgradable pinata opens: upgrade it into the pinata it upgrades to (the
// upgrade scene, then the upgraded pinata's screen), or open it as it is.
class PinataUpgradeOptionViewModel : public Popup {
public:
    // How long the flow waits for the inventory to answer its refresh before it goes on with what the
    // inventory holds (the upgrade has already put the upgraded pinata there).
    static constexpr float cRefreshWaitSeconds = 5.0f;

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Awake() override;

    void Show(const InventoryItem& item);
    void OnUpgradePinata();
    void DeclineUpgrade();
    void OnUpgradeSuccess(const std::string& upgradedItemID);

    const std::string& OriginalItemID() const { return _originalItemID; }
    PinataConfig* OriginalPinataConfig() const { return _originalPinataConfig; }
    vb::Button* UpgradeButton() const { return _upgradeButton.get(); }
    vb::Button* DeclineButton() const { return _declineButton.get(); }

private:
    // After the refresh answered (or did not in time): the upgrade scene with the upgraded pinata.
    void ContinueAfterRefresh(const std::string& upgradedItemID, bool refreshed);

    vb::Ref<vb::Button> _upgradeButton;
    vb::Ref<vb::Button> _declineButton;
    std::optional<InventoryItem> _originalItem;
    std::string _originalItemID;
    PinataConfig* _originalPinataConfig = nullptr;
    CatalogContainerConfig* _containerConfig = nullptr;
    // One per upgrade: the refresh's answer and the wait's end both try to go on; the first wins.
    int _upgradeAttempt = 0;
};

}  // namespace Pellow
