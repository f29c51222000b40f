/*
 * Puts a shine on the materials of an object and its children and drives its strength from the
 * distance to the player's ragdoll pelvis. Awake gathers the player, hoop and configuration, which
 * the later steps depend on. Each enable collects the materials through OwnMaterials and prepares
 * them in SetupMaterial. Update then asks IntensityFor for a value and, if it gets one, writes it
 * to the whole collected list.
 */
#include "mechanics/MeshShineControl.h"

#include <algorithm>

#include "character/Character.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/Application.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/PlayerController.h"
#include "mechanics/BasketballHoop.h"

namespace Pellow {

VB_COMPONENT(MeshShineControl);

void MeshShineControl::Serialize(vb::FieldIO& io) { io("_shineBehaviourType", _shineBehaviourType); }

void MeshShineControl::Awake() {
    _playerController = ServiceLocator::Service<PlayerController>::Get();
    _basketballHoop = GetComponent<BasketballHoop>();
    if (ConfigFinder* configs = ConfigFinder::Instance()) _gameConfig = configs->GameConfig();
}

void MeshShineControl::OnEnable() {
    SetupShineMaterials();
    _active = true;
}

void MeshShineControl::OnDisable() { _active = false; }

std::vector<std::shared_ptr<vb::Material>> MeshShineControl::OwnMaterials(vb::RenderComponent* renderer) {
    auto* mesh = dynamic_cast<vb::MeshRenderer*>(renderer);
    auto* skinned = dynamic_cast<vb::SkinnedMeshRenderer*>(renderer);
    // The renderer must be one of the two kinds cast to above, as those gathered in
    // SetupShineMaterials are.
    std::vector<std::shared_ptr<vb::Material>> materials = mesh ? mesh->materials() : skinned->materials();
    // What is remembered is the renderer, not its materials: on a later enable it already holds
    // its own copies, which are returned instead of being cloned again.
    bool copied = std::any_of(_ownCopies.begin(), _ownCopies.end(), [&](const auto& r) { return r.get() == renderer; });
    if (copied) return materials;
    // Shared materials would carry the shine to every other object drawn with them.
    for (auto& m : materials)
        if (m) m = m->Clone();
    if (mesh) mesh->SetMaterials(materials);
    if (skinned) skinned->SetMaterials(materials);
    _ownCopies.emplace_back(renderer);
    return materials;
}

void MeshShineControl::SetupShineMaterials() {
    _rendererMaterials.clear();
    if (_gameConfig && _gameConfig->HoopShineShader.empty())
        vb::Log::Error("Shine shader not found! The name or location may have changed");
    if (_gameConfig && _gameConfig->HoopShineTexture.empty()) vb::Log::Error("Shine texture not set!");
    std::vector<vb::RenderComponent*> renderers;
    if (auto* own = GetComponent<vb::MeshRenderer>()) renderers.push_back(own);
    for (auto* r : gameObject()->GetComponentsInChildren<vb::MeshRenderer>(true)) renderers.push_back(r);
    for (auto* r : gameObject()->GetComponentsInChildren<vb::SkinnedMeshRenderer>(true)) renderers.push_back(r);
    for (vb::RenderComponent* r : renderers)
        for (const auto& m : OwnMaterials(r))
            if (m) SetupMaterial(m);
    // SetupMaterial has just applied the starting intensity, so Off has to take it back to 0,
    // while AlwaysOn simply keeps it.
    if (_shineBehaviourType == ShineBehaviourType::Off) SetIntensity(0);
}

void MeshShineControl::SetupMaterial(const std::shared_ptr<vb::Material>& material) {
    // Two renderers or slots can yield the same material, so it is listed once. Listing comes
    // before the checks below, so a material that is not converted still receives intensity
    // writes.
    if (std::find(_rendererMaterials.begin(), _rendererMaterials.end(), material) == _rendererMaterials.end())
        _rendererMaterials.push_back(material);
    if (!material->shader() || !material->shader()->HasProperty("_MainTex") || !_gameConfig) return;
    const GameConfig& config = *_gameConfig;
    vb::Shader* shine = config.HoopShineShader.empty() ? nullptr : vb::Shader::Find(config.HoopShineShader);
    if (auto texture = material->mainTexture()) {
        if (shine) material->SetShader(shine);
        // The texture was fetched before the shader switch and is set again after it, so the
        // object's picture does not depend on what the switch keeps.
        material->SetMainTexture(texture);
        material->SetFloat("_ShineIntensity", config.HoopShineStartingIntensity);
    } else if (material->HasProperty("_Color")) {
        // Read before the shader changes, because the colour moves from the old shader's property
        // to _Albedo. An alpha of 0.5 gives mode 2 and queue 3000; an alpha of 1 gives mode 0 and
        // queue 2000.
        vb::Color colour = material->color();
        bool seeThrough = colour.a < 1.0f;
        if (shine) material->SetShader(shine);
        material->SetFloat("_RenderingMode", seeThrough ? 2.0f : 0.0f);
        material->SetRenderQueue(seeThrough ? 3000 : 2000);
        material->SetFloat("_ShineIntensity", config.HoopShineStartingIntensity);
        material->SetColor("_Albedo", colour);
    } else {
        // With neither texture nor colour the material keeps its shader and gets none of the
        // shared shine values below.
        return;
    }
    material->SetMainTextureScale(config.HoopShineTiling);
    material->SetVector("_ShineTexture_ST", {config.HoopShineSpeed.x, config.HoopShineSpeed.y, 0, 0});
    material->SetColor("_HologramColor", config.HoopShineColour);
    if (!config.HoopShineTexture.empty())
        material->SetTexture("_ShineTexture", vb::Texture2D::Load(vb::Application::dataPath() + "/" + config.HoopShineTexture));
}

void MeshShineControl::SetIntensity(float value) {
    for (auto& m : _rendererMaterials) m->SetFloat("_ShineIntensity", value);
}

std::optional<float> MeshShineControl::IntensityFor(ShineBehaviourType type, float d, float p, bool hoopDunked) {
    switch (type) {
        case ShineBehaviourType::FadeUpOnPlayerApproach: {
            // At or beyond the proximity the last intensity stays. A distance is not negative, so
            // passing this test also means p is above 0 and can be divided by. With p = 10, d = 4
            // gives 0.6, while d = 9 gives 0.1, which is under the threshold and becomes 0.
            if (!(d < p)) return std::nullopt;
            float v = 1.0f - d / p;
            return v < cLowestIntensity ? 0.0f : v;
        }
        case ShineBehaviourType::FadeDownOnPlayerApproach: {
            // Capped at 1 from the proximity outwards, and a proximity of 0 or less counts as far
            // away. With p = 10, d = 5 gives 0.5 and d = 1 gives 0.1, so 0; a dunked hoop gives 0
            // at any distance.
            float v = p > 0 ? std::min(d / p, 1.0f) : 1.0f;
            return v < cLowestIntensity || hoopDunked ? 0.0f : v;
        }
        case ShineBehaviourType::Off:
        case ShineBehaviourType::AlwaysOn: break;
    }
    return std::nullopt;
}

void MeshShineControl::Update() {
    PlayerController* player = _playerController.get();
    Character* figure = player ? player->Character() : nullptr;
    HumanoidOutfit* rig = figure ? figure->Rig() : nullptr;
    BasketballHoop* hoop = _basketballHoop.get();
    if (!rig || !rig->RagdollPelvis() || !_active || !hoop || !_gameConfig || _rendererMaterials.empty()) return;
    float d = vb::Vector3::Distance(rig->RagdollPelvis()->transform()->position(), transform()->position());
    // An empty result is not the same as 0: it skips the write and leaves the materials as they
    // are.
    if (auto v = IntensityFor(_shineBehaviourType, d, _gameConfig->HoopShineProximityToPlayer, hoop->IsDunked()))
        SetIntensity(*v);
}

}  // namespace Pellow
