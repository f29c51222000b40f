#include "engine/render/RendererState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw.h"
#include "engine/render/DrawLists.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/ShadowFrustum.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/StaticBatching.h"

namespace vb {
namespace render_internal {

Light* ShadowingSun() {
    Light* sun = RenderSettings::sun();
    return sun && sun->isActiveAndEnabled() && sun->shadows() != LightShadows::None ? sun : nullptr;
}

bool CastsShadow(const Material& m) {
    return m.shader() && m.shader()->kind() == ShaderKind::Lit && !m.shader()->transparent() && m.renderQueue() < 2500;
}

void DrawShadowMap(State& s, Camera& camera, Light& sun) {
    ShadowFrustum box = ShadowFrustum::Fit(camera, sun.direction(), RenderSettings::shadowDistance(),
                                           Renderer::ShadowMapSize(camera));
    // A caster matters when its box, swept along the light through the map's depth, reaches into
    // the view nearer than the shadow distance.
    Matrix4x4 view = camera.worldToCameraMatrix();
    auto planes = GeometryUtility::CalculateFrustumPlanes(camera.projectionMatrix() * view);
    Matrix4x4 toWorld = view.inverse();
    Vector3 eye = toWorld.MultiplyPoint3x4(Vector3::zero());
    Vector3 ahead = toWorld.MultiplyVector({0, 0, -1}).normalized();
    planes[5] = Plane(-ahead, eye + ahead * RenderSettings::shadowDistance());
    Vector3 sweep = box.forward * (box.farZ - box.nearZ);
    auto reachesView = [&](const Bounds& b) {
        for (const Plane& p : planes) {
            const Vector3& n = p.normal();
            const Vector3& e = b.extents();
            float r = std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z;
            float d = p.GetDistanceToPoint(b.center());
            if (std::max(d, d + Vector3::Dot(n, sweep)) + r < 0) return false;
        }
        return true;
    };
    s.casters.clear();
    int32_t mask = camera.cullingMask();
    for (RenderComponent* rc : RenderComponent::all()) {
        if (!rc->isActiveAndEnabled() || !rc->castShadows() || rc->staticBatch()) continue;
        if (!Layers::MaskContains(mask, rc->gameObject()->layer())) continue;
        Bounds bounds = rc->worldBounds();
        if (!reachesView(bounds) || !box.AddCaster(bounds)) continue;
        s.casterScratch.clear();
        rc->Collect(camera, s.casterScratch);
        for (auto& c : s.casterScratch)
            if (c.mesh && c.material && CastsShadow(*c.material)) s.casters.push_back(c);
    }
    // Merged scenery casts piece by piece: only the pieces that reach the view go in (and stretch
    // the map's depth), each from its coarsest version within the texels allowed below.
    struct BatchCaster {
        const StaticBatch* batch;
        std::vector<bool> reaches;  // by piece
    };
    std::vector<BatchCaster> batchCasters;
    for (const auto& batch : StaticBatching::batches()) {
        if (batch->empty() || !batch->castShadows() || !Layers::MaskContains(mask, batch->layer())) continue;
        if (!CastsShadow(*batch->Command().material) || !reachesView(batch->bounds())) continue;
        const Transform* anchor = batch->anchor();
        const Matrix4x4 toWorld = anchor ? anchor->localToWorldMatrix() : Matrix4x4::identity();
        BatchCaster caster{batch.get(), std::vector<bool>(batch->pieces().size(), false)};
        bool any = false;
        for (size_t i = 0; i < batch->pieces().size(); ++i) {
            const StaticBatch::Piece& p = batch->pieces()[i];
            if (p.versions.empty()) continue;
            const Bounds b = anchor ? GeometryUtility::TransformBounds(p.box, toWorld) : p.box;
            if (!reachesView(b) || !box.AddCaster(b)) continue;
            caster.reaches[i] = any = true;
        }
        if (any) batchCasters.push_back(std::move(caster));
    }
    // Casters drawn from their coarser versions where those stand within a small part of a texel of
    // the shape (the plane's two triangles always): the map cannot hold what lies inside a texel, and
    // each triangle a software rasteriser bins into the map costs the submitting thread about the same
    // whatever its size (the figure's round limbs were three quarters of the map's triangles).
    const float allowedInMap = s.shadowLodTexels * box.texelSize();
    s.casterRanges.resize(batchCasters.size());
    for (size_t k = 0; k < batchCasters.size(); ++k) {
        const BatchCaster& bc = batchCasters[k];
        const StaticBatch& batch = *bc.batch;
        DrawCommand c = batch.Command();
        std::vector<IndexRange>& ranges = s.casterRanges[k];
        ranges.clear();
        const bool coarser = batch.SelectCasting(bc.reaches, s.shadowLodTexels < 0 ? -1.0f : allowedInMap, ranges);
        if (ranges.empty()) continue;
        c.ranges = ranges.data();
        c.rangeCount = static_cast<int>(ranges.size());
        s.casters.push_back(c);
        ++s.stats.batchedCasters;
        if (coarser) ++s.stats.coarserCasters;
    }
    if (s.shadowLodTexels >= 0) {
        const float allowed = allowedInMap;
        for (DrawCommand& c : s.casters) {
            if (c.ranges) continue;  // merged scenery took its pieces' versions above
            if (!c.mesh || c.mesh->lods().empty()) continue;
            const float scale = LargestScale(c.model);
            const std::vector<Mesh::Lod>& lods = c.mesh->lods();
            for (auto it = lods.rbegin(); it != lods.rend(); ++it)
                if (it->mesh && c.submesh < it->mesh->subMeshCount() && it->departure * scale <= allowed) {
                    c.mesh = it->mesh.get();
                    ++s.stats.coarserCasters;
                    break;
                }
        }
    }
    std::vector<Matrix4x4> placements;
    if (s.instancing && s.casters.size() > 1) {
        std::vector<Sorted> list;
        list.reserve(s.casters.size());
        for (const DrawCommand& c : s.casters) list.push_back({c, 0, 0});
        GatherInstances(list, true, [](const Sorted& item) { return !item.cmd.ranges; }, placements);
        if (list.size() != s.casters.size()) {
            s.casters.clear();
            for (const Sorted& item : list) s.casters.push_back(item.cmd);
        }
    }
    ShadowMapPass pass;
    pass.resolution = box.resolution;
    pass.viewProjection = box.viewProjection();
    pass.lean = s.leanShadowMap;
    s.backend->DrawShadowMap(pass, s.casters);
    ++s.stats.shadowMaps;
    s.stats.shadowCasters += static_cast<int>(s.casters.size());
    for (const DrawCommand& c : s.casters) {
        const int copies = c.instanced() ? c.instanceCount : 1;
        if (c.instanced()) s.stats.instancedCasters += 1;
        if (c.mesh && c.mesh->GetTopology(c.submesh) == MeshTopology::Triangles)
            s.stats.casterTriangles += TrianglesOf(c) * copies;
    }
    s.shadowMapDrawn = true;
    s.shadowGeneration = s.generation;
    s.shadowMatrix = pass.viewProjection;
    s.shadowTexel = box.texelSize();
}

}  // namespace render_internal

int Renderer::ShadowMapSize(const Camera& camera) {
    // The map spans the view's width out to the shadow distance: about one texel per pixel along the
    // view's longer side (at the quality level's render scale) keeps the shadows' edges as sharp as
    // the image shows them, twice that where the level asks for shadows; soft shadows of small views
    // still need 1024. Never above the settings' map.
    const QualityLevel& quality = QualitySettings::current();
    Rect view = camera.pixelRect();
    float pixels = std::max(view.width, view.height) * std::max(quality.renderScale, 0.1f) * (quality.shadows ? 2.0f : 1.0f);
    int size = 1024;
    while (size < pixels && size < 8192) size *= 2;
    return std::min(size, RenderSettings::shadowResolution());
}

}  // namespace vb
