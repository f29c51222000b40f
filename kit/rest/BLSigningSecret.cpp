/*
 * Keeps the signing secret in one function-local state, filled from the environment on first use
 * or by Override.
 */
#include "kit/rest/BLSigningSecret.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace Brightloop {

namespace {

struct State {
    std::optional<std::string> value;
    bool reported = false;
};
State& S() {
    static State s;
    return s;
}

}  // namespace

const std::string& BLSigningSecret::Get() {
    // An unset variable is cached as an empty string, so the environment is not asked again until
    // Reset.
    if (!S().value) {
        const char* given = std::getenv(SETTING);
        S().value = given ? std::string(given) : std::string();
    }
    return *S().value;
}

void BLSigningSecret::ReportMissing() {
    if (S().reported) return;
    S().reported = true;
    vb::Log::Error(std::string("[BL REST] ") + SETTING +
                   " is not set in the environment: signed requests to the backend are not sent");
}

void BLSigningSecret::Override(const std::string& secret) {
    S().value = secret;
    // Lets a missing secret be reported again after the change.
    S().reported = false;
}

void BLSigningSecret::Reset() { S() = State{}; }

}  // namespace Brightloop
