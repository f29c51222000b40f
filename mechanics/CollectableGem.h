#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshRenderer.h"
#include "mechanics/Collectable.h"

namespace vb {
class GameObject;
class Material;
class ParticleSystem;
class Rigidbody;
}  // namespace vb

namespace Pellow {

// A glass gem: spins while it waits, and when collected hides, plays its effect and shatters into pieces
// that fall and fade out. The reset makes it whole again, and stops a fade still running so that a gem
// collected again soon after keeps its pieces for its own whole fade.
class CollectableGem : public Collectable {
public:
    static constexpr float cSpinDegreesPerSecond = 100.0f;
    static constexpr float cFadeDelay = 1.0f;
    static constexpr float cFadeDuration = 1.0f;

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Collect() override;
    void OnReset() override;

    // The pieces' own material (a copy of the template); its "_Alpha" fades them.
    vb::Material* FragmentMaterial() const { return _fragmentMat.get(); }
    vb::GameObject* GlassFragments() const { return _glassFragments.get(); }
    vb::GameObject* Model() const { return _model.get(); }
    const std::vector<vb::Ref<vb::Rigidbody>>& Fragments() const { return _fragments; }

private:
    void Shatter();
    void SetAlpha(float alpha);

    vb::Ref<vb::GameObject> _model;
    vb::Ref<vb::ParticleSystem> _collectedVFX;
    vb::Ref<vb::ParticleSystem> _glowVFX;
    vb::Ref<vb::GameObject> _glassFragments;
    vb::MaterialDescription _fragmentMatOriginal{"Transparent"};
    std::vector<vb::Ref<vb::Rigidbody>> _fragments;

    std::vector<vb::Vector3> _initalFragmentPositions;
    std::shared_ptr<vb::Material> _fragmentMat;
};

}  // namespace Pellow
