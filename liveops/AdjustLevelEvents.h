#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "kit/core/tools/CurrentPlatform.h"

namespace Pellow {

// One completed level and the attribution service's event tokens for it.
struct AdjustLevelEvent {
    int level = 0;
    std::string androidToken;
    std::string iosToken;

    void Serialize(vb::FieldIO& io);
};

// Sends the attribution event the scene lists for a completed level, so that level milestones become
// attribution events. One per scene: a second instance removes its object.
class AdjustLevelEvents : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDestroy() override;

    static AdjustLevelEvents* Instance() { return _instance; }

    static void SendLevelEvent(int level);
    void SendLevelEventLocal(int level);
    // The token of the first row for `level` on the running platform; nothing without a row, or on a
    // platform that has no token column.
    std::optional<std::string> GetToken(int level) const;

    std::vector<AdjustLevelEvent> levelEvents;

    // Another platform than the build's own (tests); nothing: the build's own.
    static void SetPlatformForTests(std::optional<Brightloop::Platform> platform) { _platformForTests = platform; }

private:
    static inline AdjustLevelEvents* _instance = nullptr;
    static inline std::optional<Brightloop::Platform> _platformForTests;
};

}  // namespace Pellow
