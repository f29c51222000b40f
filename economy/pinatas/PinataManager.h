#pragma once
#include <memory>

#include "engine/core/Routine.h"
#include "foundation/inventory/InventoryItem.h"

namespace Pellow {

class EconomyService;
class PinataEnvironment;

// Opens the pinata containers the player owns: through the upgrade offer when the container can be
// upgraded, else straight onto the pinata screen. The pinata scene and the pinata screens are loaded
// on the first opening, before any pinata screen shows. Created by the economy service, which owns
// its routines.
class PinataManager {
public:
    static constexpr int cEnvironmentWaitFrames = 300;

    explicit PinataManager(EconomyService& economy) : _economy(economy) {}

    // A pinata container: the upgrade offer when it is upgradable, else UnlockPinata; anything else is
    // logged and opens nothing.
    void TryOpenPinata(const InventoryItem& item);
    // Uses one of the container (spinner shown meanwhile) and shows the pinata screen with what it
    // held; a failure hides the spinner and shows the error.
    void UnlockPinata(const InventoryItem& item);

    // The pinata scene's environment, once that scene has loaded; else nothing.
    static PinataEnvironment* Environment();
    // The pinata screens are in the interface's view stack.
    static bool ScreensLoaded();

private:
    enum class Step { Offer, Unlock };
    // Runs the step once the pinata scene is there, loading it first when needed.
    void WithEnvironment(const InventoryItem& item, Step step);
    vb::Routine LoadEnvironmentThen(InventoryItem item, Step step);
    void Run(const InventoryItem& item, Step step);
    void Unlock(const InventoryItem& item);

    EconomyService& _economy;
    std::shared_ptr<bool> _unlocking = std::make_shared<bool>(false);
};

}  // namespace Pellow
