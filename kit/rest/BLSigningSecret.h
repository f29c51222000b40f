#pragma once
#include <optional>
#include <string>

namespace Brightloop {

// The secret the kit signs its backend requests with. It is a run-time setting: the environment
// variable VELBROOK_KIT_SIGNING_SECRET of the game's process, read once, when it is first needed, and
// never logged, sent, stored or compiled in. Without it nothing is signed: every signed request then
// fails before it is sent.
class BLSigningSecret {
public:
    static constexpr const char* SETTING = "VELBROOK_KIT_SIGNING_SECRET";

    // The secret; empty when the environment gives none.
    static const std::string& Get();
    static bool Available() { return !Get().empty(); }
    // Logs, once per process, that the setting is missing (by its name).
    static void ReportMissing();

    // Tests give their own secret; nothing goes back to the environment's value.
    static void Override(const std::string& secret);
    // Back to the environment's value, read again at the next use.
    static void Reset();
};

}  // namespace Brightloop
