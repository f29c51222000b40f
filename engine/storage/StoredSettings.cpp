/*
 * Holds the one store shared by the whole process, built on first use.
 */
#include "engine/storage/StoredSettings.h"

namespace vb {

SettingsStore& StoredSettings::Store() {
    static SettingsStore store;
    return store;
}

}  // namespace vb
