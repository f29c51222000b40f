#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class GameObject;
}

namespace Brightloop {

// An older update panel: one kept for the whole run; it shows itself and stops the game when the
// application is older than a given version.
class ForceUpdate : public vb::Component {
public:
    vb::Ref<vb::GameObject> BackGround;
    std::string UrlAndroid;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OpenPanel(const std::string& newVersion);
    void OpenLink();
    // Whether `current` is older than `available` at the first major, minor or patch part that differs.
    static bool IsOlder(const std::string& current, const std::string& available);
};

}  // namespace Brightloop
