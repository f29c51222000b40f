#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Brightloop {

// The testers' QA console as the kit core sees it. QA mode needs the companion app or a developer
// switch that this build does not offer yet, so it never starts and the kit runs as for a player.
class BLQAModeConsole : public vb::Component {
public:
    static bool ShouldStartQAMode() { return false; }
    static bool IsInQAMode() { return false; }
    static std::string GetRCVariablesSetting() { return {}; }
};

}  // namespace Brightloop
