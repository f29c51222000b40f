#pragma once
// The renderer's state and the steps its source files share (Renderer.cpp, RendererShadows.cpp):
// not for other code.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatch.h"

namespace vb {

class Light;
class Material;

namespace render_internal {

constexpr float kLodPixelError = 1.0f;  // Renderer::SetLodPixelError
constexpr float kShadowLodTexels = 0.2f;  // Renderer::SetShadowLodTexels

struct State {
    std::unique_ptr<RenderBackend> backend = std::make_unique<NullBackend>();
    int generation = 1;
    RenderStats stats;
    std::set<int64_t> warnedFeedback;  // materials warned about sampling their own camera's target
    std::vector<DrawCommand> commands;
    std::shared_ptr<Material> lineMaterial;
    SpriteBatch labels;
    // The last shadow map drawn, for the backend generation it was drawn on.
    bool shadowMapDrawn = false;
    int shadowGeneration = 0;
    Matrix4x4 shadowMatrix;
    float shadowTexel = 0;
    std::vector<DrawCommand> casters, casterScratch;
    // The runs of merged scenery's indices the shadow map's casters draw (one list a batch).
    std::vector<std::vector<IndexRange>> casterRanges;
    bool listsWithoutPixels = false;
    bool countFragments = false;
    float lodPixelError = kLodPixelError;
    float shadowLodTexels = kShadowLodTexels;
    bool instancing = true;
    bool leanShadowMap = true;
    std::vector<const RenderTexture*> targetsDrawn;  // this frame's, for RenderStats::targets (nothing: the screen)
    Camera* culling = nullptr;  // the camera whose pre-cull hooks run
    // The camera whose image is being drawn in steps before its own pass (Renderer::BeginComposing).
    struct Composed {
        Ref<Camera> camera;
        RenderTexture* target = nullptr;  // its target, or its image before effects
        std::shared_ptr<RenderTexture> image;  // that image, when it has effects
        int viewport[4] = {0, 0, 1, 1};
        std::vector<Ref<RenderComponent>> marked;  // drawn by the steps, left out of its pass
        // The view the marked renderers' depth was put back from (RestoreDepth), if it was.
        bool restored = false;
        Matrix4x4 view, projection;
    } composed;
};
State& S();

// Whether the frame's shadow map and draw lists are made: only where they are drawn, unless asked for.
bool MakesDrawLists(const State& s);
// The sun whose shadows are drawn, if any.
Light* ShadowingSun();
// Only opaque lit surfaces stop the light: unlit, transparent, particle and line materials do not.
bool CastsShadow(const Material& m);
// The sun's shadow map fitted to `camera`'s view.
void DrawShadowMap(State& s, Camera& camera, Light& sun);

}  // namespace render_internal
}  // namespace vb
