#include "mechanics/CollectableGem.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweener.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"

namespace Pellow {

VB_COMPONENT(CollectableGem);

void CollectableGem::Serialize(vb::FieldIO& io) {
    io("_model", _model);
    io("_collectedVFX", _collectedVFX);
    io("_glowVFX", _glowVFX);
    io("_glassFragments", _glassFragments);
    io("_fragmentMatOriginal", _fragmentMatOriginal);
    io("_fragments", _fragments);
}

void CollectableGem::CheckData(std::vector<std::string>& problems) const {
    if (!_model) problems.push_back("field '_model': no model set");
    if (!_glassFragments) problems.push_back("field '_glassFragments': no parent of the pieces set");
    for (size_t i = 0; i < _fragments.size(); ++i)
        if (!_fragments[i]) problems.push_back("field '_fragments': entry " + std::to_string(i) + " is not a rigid body");
}

void CollectableGem::Start() {
    Collectable::Start();
    if (vb::GameObject* glass = _glassFragments.get()) glass->SetActive(false);
    _fragmentMat = _fragmentMatOriginal.Build();
    _fragmentMat->SetFloat("_Alpha", 1.0f);
    _initalFragmentPositions.clear();
    for (const auto& piece : _fragments) {
        vb::Rigidbody* body = piece.get();
        _initalFragmentPositions.push_back(body ? body->transform()->localPosition() : vb::Vector3::zero());
        if (!body) continue;
        if (auto* renderer = body->GetComponent<vb::MeshRenderer>()) renderer->SetMaterials({_fragmentMat});
    }
}

void CollectableGem::Update() {
    if (_collected) return;
    // From the game clock since the level's first attempt began, so that every gem turns in step and a
    // gem stands the same when its level is played, however long the game has run before (its pieces
    // shatter from where it stands).
    double since = vb::Time::exactTime();
    if (auto* game = ServiceLocator::Service<GameController>::Get()) since -= game->TimeOfLevelStart();
    transform()->SetLocalRotation(vb::Quaternion::Euler(0, cSpinDegreesPerSecond * static_cast<float>(since), 0));
}

void CollectableGem::OnDestroy() {
    Collectable::OnDestroy();
    vb::Tween::Kill(static_cast<const void*>(gameObject()));  // the fade calls back into this gem
}

void CollectableGem::Collect() {
    _collected = true;
    if (vb::GameObject* model = _model.get()) model->SetActive(false);
    if (vb::ParticleSystem* vfx = _collectedVFX.get()) vfx->Play();
    if (vb::ParticleSystem* glow = _glowVFX.get()) glow->Stop();
    Shatter();
}

void CollectableGem::Shatter() {
    if (vb::GameObject* glass = _glassFragments.get()) glass->SetActive(true);
    SetAlpha(1.0f);
    if (!_fragmentMat) return;
    // The fade targets the gem's object, so that the reset (which kills the gem's tweens) stops it too:
    // an old fade must not hide the pieces of the next collect early.
    auto fade = vb::Tween::To<float>([this] { return _fragmentMat->GetFloat("_Alpha"); },
                                     [this](const float& a) { SetAlpha(a); }, 0.0f, cFadeDuration);
    fade->SetDelay(cFadeDelay)
        .SetTarget(static_cast<vb::Object*>(gameObject()))
        .OnComplete([this] {
            if (vb::GameObject* glass = _glassFragments.get()) glass->SetActive(false);
        });
}

void CollectableGem::SetAlpha(float alpha) {
    if (!_fragmentMat) return;
    _fragmentMat->SetFloat("_Alpha", alpha);
    // The built-in transparent shading reads the colour's alpha.
    vb::Color c = _fragmentMatOriginal.color;
    c.a *= alpha;
    _fragmentMat->SetColor(c);
}

void CollectableGem::OnReset() {
    _collected = false;
    if (vb::GameObject* model = _model.get()) model->SetActive(true);
    if (vb::GameObject* glass = _glassFragments.get()) glass->SetActive(false);
    for (size_t i = 0; i < _fragments.size() && i < _initalFragmentPositions.size(); ++i)
        if (vb::Rigidbody* body = _fragments[i].get())
            body->transform()->SetLocalPositionAndRotation(_initalFragmentPositions[i], vb::Quaternion::identity());
    SetAlpha(1.0f);
    vb::Tween::Kill(static_cast<const void*>(gameObject()));
    vb::Tween::Kill(static_cast<const void*>(transform()));
    if (vb::ParticleSystem* glow = _glowVFX.get()) glow->Play();
}

}  // namespace Pellow
