#pragma once
#include "engine/core/DateTime.h"
#include "engine/core/Routine.h"
#include "kit/core/BLSingleton.h"

namespace Brightloop {

// The total time the game has been in the foreground, for the life of the installation, stored as
// invariant text under "bl_total_playtime" every 10 s and at focus loss, pause and quit.
class BLPlaytimeMeasurement : public BLSingleton<BLPlaytimeMeasurement> {
public:
    static constexpr const char* PP_TOTAL_PLAYTIME = "bl_total_playtime";

    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Adds the time since the last count and answers the total in whole seconds; -1 when the stored
    // total cannot be read (nothing is written then).
    int StoreTime();
    int GetTotalPlaytime() { return StoreTime(); }

private:
    vb::Routine Count();
    vb::DateTime _lastStoredDate;
};

}  // namespace Brightloop
