#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/render/QualityLevels.h"

namespace vb {

// The current quality level, by index into QualityLevels.
class QualitySettings {
public:
    static int GetQualityLevel();
    // Clamped to the levels there are; calls the listeners when it changes.
    static void SetQualityLevel(int level);
    static std::vector<std::string> names();
    static int count();
    static const QualityLevel& current();
    // Called with the new level index.
    static int AddListener(std::function<void(int)> listener);
    static void RemoveListener(int id);
    // Reads the levels again (tests, data reload) and returns to the default level.
    static void Reload();
};

}  // namespace vb
