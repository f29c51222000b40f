#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"

namespace vb {
class Material;
class RenderComponent;
}  // namespace vb

namespace Pellow {

class BasketballHoop;
class GameConfig;
class PlayerController;

// A moving shine on the hoop's meshes that brightens or dims as the player's figure comes near.
class MeshShineControl : public vb::Component {
public:
    enum class ShineBehaviourType { Off = 0, AlwaysOn = 1, FadeUpOnPlayerApproach = 2, FadeDownOnPlayerApproach = 3 };
    // Intensities below this show no shine at all.
    static constexpr float cLowestIntensity = 0.2f;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Switches every material of the object's renderers (and its children's) to the shine shader with
    // the configuration's shine values.
    void SetupShineMaterials();
    // The intensity a behaviour gives at distance `d` for proximity `p`; nothing when it leaves the
    // intensity as it is.
    static std::optional<float> IntensityFor(ShineBehaviourType type, float d, float p, bool hoopDunked);

    ShineBehaviourType Behaviour() const { return _shineBehaviourType; }
    void SetBehaviour(ShineBehaviourType type) { _shineBehaviourType = type; }
    const std::vector<std::shared_ptr<vb::Material>>& RendererMaterials() const { return _rendererMaterials; }
    bool Active() const { return _active; }

private:
    void SetupMaterial(const std::shared_ptr<vb::Material>& material);
    void SetIntensity(float value);
    // The renderer's materials as its own copies (made once per renderer).
    std::vector<std::shared_ptr<vb::Material>> OwnMaterials(vb::RenderComponent* renderer);

    ShineBehaviourType _shineBehaviourType = ShineBehaviourType::Off;
    std::vector<std::shared_ptr<vb::Material>> _rendererMaterials;
    vb::Ref<BasketballHoop> _basketballHoop;
    vb::Ref<PlayerController> _playerController;
    bool _active = false;
    GameConfig* _gameConfig = nullptr;
    std::vector<vb::Ref<vb::RenderComponent>> _ownCopies;
};

VB_ENUM_NAMES(MeshShineControl::ShineBehaviourType, {MeshShineControl::ShineBehaviourType::Off, "Off"},
              {MeshShineControl::ShineBehaviourType::AlwaysOn, "AlwaysOn"},
              {MeshShineControl::ShineBehaviourType::FadeUpOnPlayerApproach, "FadeUpOnPlayerApproach"},
              {MeshShineControl::ShineBehaviourType::FadeDownOnPlayerApproach, "FadeDownOnPlayerApproach"})

}  // namespace Pellow
