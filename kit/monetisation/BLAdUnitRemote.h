#pragma once
#include <string>

#include "kit/monetisation/BLAdUnitOrdered.h"

namespace Brightloop {

// An advertisement unit read from a remote text "TYPE:prio:PLATFORM:unitId[:timeout]" (blanks
// ignored, letters in any case), for example "RV:1:ANDROID:abc123:5".
class BLAdUnitRemote : public BLAdUnitOrdered {
public:
    explicit BLAdUnitRemote(std::string remoteAdUnit);

    // The text matched the pattern (a priority or time-out too large to read still counts, as -1).
    bool IsValid() const { return _valid; }
    const std::string& remoteAdUnit() const { return _remoteAdUnit; }

private:
    std::string _remoteAdUnit;
    bool _valid = false;
};

}  // namespace Brightloop
