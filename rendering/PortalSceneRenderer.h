#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Pellow {

// Settings for drawing a portal in an editor's scene view: the texture, the portal, how deep it
// recurses and how its near plane is clipped. The game does not read them.
class PortalSceneRenderer : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;

    int RecursionLimit() const { return _recursionLimit; }
    float NearClipOffset() const { return _nearClipOffset; }
    float NearClipLimit() const { return _nearClipLimit; }

private:
    std::string _sceneViewTexture;
    vb::Ref<vb::GameObject> _portal;
    int _recursionLimit = 5;
    float _nearClipOffset = 0.05f;
    float _nearClipLimit = 0.2f;
    std::string _scenePortalRenderMaterial;
};

}  // namespace Pellow
