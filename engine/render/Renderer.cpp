#include "engine/render/Renderer.h"
#include "engine/render/RendererState.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw.h"
#include "engine/render/DrawLists.h"
#include "engine/render/GLBackend.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullBackend.h"
#include "engine/render/PostProcess.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/ShadowFrustum.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/StaticBatching.h"

namespace vb {

namespace render_internal {

State& S() {
    static State* s = new State;  // never destroyed: meshes in static caches outlive everything
    return *s;
}

bool MakesDrawLists(const State& s) { return s.listsWithoutPixels || s.backend->drawsPixels(); }

}  // namespace render_internal

using namespace render_internal;

namespace {

// The camera the frame's shadow map is fitted to: the main one, else the first drawing to the screen.
Camera* ShadowViewer(const std::vector<Ref<Camera>>& cameras) {
    if (Camera* main = Camera::main(); main && main->isActiveAndEnabled()) return main;
    Camera* first = nullptr;
    for (auto& c : cameras)
        if (c && c->isActiveAndEnabled()) {
            if (!c->targetTexture()) return c.get();
            if (!first) first = c.get();
        }
    return first;
}

bool IsMarked(const State::Composed& c, const RenderComponent* rc) {
    for (auto& m : c.marked)
        if (m.get() == rc) return true;
    return false;
}

// Ends a composed image that was never drawn by its camera's pass (the pass ended early).
void DropComposed(State& s) {
    if (s.composed.image) {
        if (PostProcess::image() == s.composed.image) PostProcess::Resume(nullptr);
        RenderTexture::ReleaseTemporary(s.composed.image);
    }
    s.composed = State::Composed{};
}

void CountDraw(State& s, const DrawCommand& cmd) {
    ++s.stats.drawCalls;
    if (cmd.tinted) ++s.stats.batched;
    const int copies = cmd.instanced() ? cmd.instanceCount : 1;
    if (cmd.instanced()) {
        ++s.stats.instanced;
        s.stats.instances += copies;
    }
    if (cmd.mesh && cmd.mesh->GetTopology(cmd.submesh) == MeshTopology::Triangles)
        s.stats.triangles += TrianglesOf(cmd) * copies;
}

// One step of a composed image: the renderers from the camera's view, marking the stencil or putting
// their depth back (where marked, or everywhere they cover).
enum class Step { Mark, RestoreDepth, RestoreDepthEverywhere };
void DrawComposedStep(State& s, Camera& camera, const std::vector<RenderComponent*>& renderers, Step step) {
    State::Composed& c = s.composed;
    if (c.camera.get() != &camera) return;
    RenderPass pass;
    pass.target = c.target;
    std::copy(c.viewport, c.viewport + 4, pass.viewport);
    pass.clearDepth = false;
    if (step == Step::Mark) {
        pass.stencilMasked = true;
        pass.stencilLevel = 0;
        pass.stencilUnmarked = true;
        pass.marksOnly = true;
    } else {
        pass.restoresDepth = true;
        pass.stencilUnmarked = step == Step::RestoreDepthEverywhere;
    }
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.cameraPosition = camera.transform()->position();
    pass.lightColor = Color::black();
    if (step == Step::RestoreDepth) {
        c.restored = true;
        c.view = pass.view;
        c.projection = pass.projection;
    }
    std::vector<DrawCommand> cmds;
    for (RenderComponent* rc : renderers) {
        if (!rc || !rc->isActiveAndEnabled()) continue;
        if (!Layers::MaskContains(camera.cullingMask(), rc->gameObject()->layer())) continue;
        rc->Collect(camera, cmds);
        if (step == Step::Mark && !IsMarked(c, rc)) c.marked.emplace_back(rc);
    }
    if (cmds.empty()) return;
    s.backend->BeginPass(pass);
    for (const DrawCommand& cmd : cmds) {
        if (!cmd.mesh || !cmd.material) continue;
        s.backend->Draw(cmd);
        CountDraw(s, cmd);
    }
    s.backend->EndPass();
}

void CountTarget(State& s, const RenderTexture* target) {
    if (std::find(s.targetsDrawn.begin(), s.targetsDrawn.end(), target) != s.targetsDrawn.end()) return;
    s.targetsDrawn.push_back(target);
    s.stats.targets = static_cast<int>(s.targetsDrawn.size());
}

}  // namespace

void Renderer::BeginFrame() {
    SpriteBatch::Overlay().Clear();
    Draw::Expire();
}

void Renderer::Render() { RenderFrame(); }

void Renderer::OnEngineReset() {
    SpriteBatch::Overlay().Clear();
    Draw::Clear();
    RenderSettings::Reset();
    Camera::onPreCull.Clear();
    Camera::onPreRender.Clear();
    Camera::onPostRender.Clear();
    S().warnedFeedback.clear();
    S().shadowMapDrawn = false;
    S().casters.clear();
    S().casterScratch.clear();
    S().listsWithoutPixels = false;
    S().lodPixelError = kLodPixelError;
    S().shadowLodTexels = kShadowLodTexels;
    S().instancing = true;
    S().leanShadowMap = true;
    S().countFragments = false;
    S().backend->SetCountFragments(false);
    StaticBatching::Clear();
    DropComposed(S());
}

bool Renderer::Initialize(const RendererOptions& options) {
    int w = options.width > 0 ? options.width : Screen::width();
    int h = options.height > 0 ? options.height : Screen::height();
    std::unique_ptr<RenderBackend> next;
    if (options.backend == BackendKind::OpenGL) {
        std::string error;
        auto gl = GLBackend::Create(w, h, options.visibleWindow, options.title, options.vsync, error);
        if (!gl) {
            Log::Error("OpenGL renderer unavailable: " + error);
            return false;
        }
        next = std::move(gl);
    } else {
        next = std::make_unique<NullBackend>();
    }
    S().backend = std::move(next);
    ++S().generation;
    Screen::SetSize(w, h);
    Engine::Module<Renderer>();
    return true;
}

void Renderer::Shutdown() {
    S().backend = std::make_unique<NullBackend>();
    ++S().generation;
}

RenderBackend& Renderer::backend() { return *S().backend; }
bool Renderer::drawsPixels() { return S().backend->drawsPixels(); }
int Renderer::backendGeneration() { return S().generation; }
void Renderer::SetLodPixelError(float pixels) { S().lodPixelError = std::max(0.0f, pixels); }
float Renderer::lodPixelError() { return S().lodPixelError; }
void Renderer::SetShadowLodTexels(float texels) { S().shadowLodTexels = texels; }
float Renderer::shadowLodTexels() { return S().shadowLodTexels; }
void Renderer::SetInstancing(bool on) { S().instancing = on; }
bool Renderer::instancing() { return S().instancing; }
void Renderer::SetLeanShadowMap(bool on) { S().leanShadowMap = on; }
bool Renderer::leanShadowMap() { return S().leanShadowMap; }
void Renderer::SetDrawListsWithoutPixels(bool on) { S().listsWithoutPixels = on; }
void Renderer::SetCountFragments(bool on) {
    S().countFragments = on;
    S().backend->SetCountFragments(on);
}
bool Renderer::drawListsWithoutPixels() { return S().listsWithoutPixels; }
RenderStats& Renderer::stats() { return S().stats; }

void Renderer::ForgetResource(int64_t id) { S().backend->Forget(id); }

bool Renderer::BeginComposing(Camera& camera) {
    State& s = S();
    if (s.composed.camera.get() == &camera) return true;
    if (s.culling != &camera || !s.backend->drawsPixels() || s.composed.camera) return false;
    if (camera.hostCamera() || camera.stencilLevel() || camera.drawsNothing() ||
        camera.clearFlags() == CameraClearFlags::Nothing)
        return false;
    RenderTexture* target = camera.targetTexture().get();
    const bool postProcessed = PostProcess::Wanted(camera, PostProcess::EffectsOf(camera));
    // The image of its own has 24 bits of depth, and so a stencil.
    if (!postProcessed && target && !target->hasStencil()) return false;
    if (target && !target->IsCreated()) target->Create();
    State::Composed& c = s.composed;
    c.camera = &camera;
    camera.PixelViewport(c.viewport);
    if (postProcessed) {
        c.target = PostProcess::Begin(camera);
        c.image = PostProcess::image();
        c.viewport[0] = c.viewport[1] = 0;
    } else {
        c.target = target;
    }
    // The clear the camera's pass would have made.
    RenderPass pass;
    pass.target = c.target;
    std::copy(c.viewport, c.viewport + 4, pass.viewport);
    if (camera.clearFlags() == CameraClearFlags::Skybox) {
        pass.clearColor = true;
        pass.background = RenderSettings::skyBottomColor();
    } else if (camera.clearFlags() == CameraClearFlags::SolidColor) {
        pass.clearColor = true;
        pass.background = camera.backgroundColor();
    }
    s.backend->BeginPass(pass);
    s.backend->EndPass();
    return true;
}

bool Renderer::composing(const Camera& camera) { return S().composed.camera.get() == &camera; }

void Renderer::DrawStencilMarks(Camera& camera, const std::vector<RenderComponent*>& renderers) {
    DrawComposedStep(S(), camera, renderers, Step::Mark);
}

void Renderer::RestoreDepth(Camera& camera, const std::vector<RenderComponent*>& renderers) {
    DrawComposedStep(S(), camera, renderers, Step::RestoreDepth);
}

void Renderer::RenderFrame() {
    State& s = S();
    DropComposed(s);
    s.stats = RenderStats{};
    s.targetsDrawn.clear();
    s.backend->ResetCounts();
    PostProcess::ResetCounts();
    if (MakesDrawLists(s)) StaticBatching::Update();
    std::vector<Ref<Camera>> cameras;
    for (Camera* c : Camera::allCameras()) cameras.emplace_back(c);
    if (Light* sun = MakesDrawLists(s) ? ShadowingSun() : nullptr)
        if (Camera* viewer = ShadowViewer(cameras)) DrawShadowMap(s, *viewer, *sun);
    for (auto& c : cameras)
        if (c && c->isActiveAndEnabled()) RenderCamera(*c);

    // The overlay and the labels go over the whole screen after every camera.
    s.labels.Clear();
    if (Draw::visible() && Draw::labelCount() > 0) {
        if (Camera* main = Camera::main() ? Camera::main() : (cameras.empty() ? nullptr : cameras.front().get()))
            Draw::AddLabels(*main, s.labels);
    }
    RenderPass screen;
    screen.viewport[2] = Screen::width();
    screen.viewport[3] = Screen::height();
    screen.clearDepth = false;
    if (cameras.empty()) {
        screen.clearColor = true;  // nothing drew the screen this frame
        screen.background = Color::black();
    }
    s.backend->BeginPass(screen);
    if (s.labels.quadCount()) s.backend->DrawSprites(s.labels);
    if (SpriteBatch::Overlay().quadCount()) s.backend->DrawSprites(SpriteBatch::Overlay());
    s.backend->EndPass();
    const BackendCounts& counts = s.backend->counts();
    s.stats.spriteDraws = counts.spriteDraws;
    s.stats.programChanges = counts.programChanges;
    s.stats.textureChanges = counts.textureChanges;
    s.stats.targetChanges = counts.targetChanges;
    const double pixels = static_cast<double>(Screen::width()) * Screen::height();
    s.stats.overdraw = s.countFragments && pixels > 0 ? static_cast<double>(counts.fragments) / pixels : 0.0;
    s.backend->Present();
}

void Renderer::RenderCamera(Camera& camera) {
    // An offscreen camera whose target is unset or destroyed (one drawing into another camera's
    // image has none of its own to need).
    Camera* host = camera.hostCamera();
    if (camera.drawsNothing() && !host) return;
    State& s = S();
    Ref<Camera> alive(&camera);
    ++s.stats.cameras;
    Camera* outerCulling = s.culling;
    s.culling = &camera;
    Camera::onPreCull.Invoke(&camera);
    s.culling = outerCulling;
    // The steps of this camera's image end with its pass, whatever happens to it.
    struct EndComposed {
        State& s;
        const Camera* camera;
        ~EndComposed() {
            if (s.composed.camera.get() == camera || !s.composed.camera) DropComposed(s);
        }
    } endComposed{s, &camera};
    if (!alive) return;
    if (GameObject* go = camera.gameObject()) {
        std::vector<Ref<Component>> comps;
        for (auto& c : go->components())
            if (c.get() != &camera) comps.emplace_back(c.get());
        for (auto& rc : comps)
            if (Component* c = rc.get(); c && c->isActiveAndEnabled())
                Engine::Guarded(c, "OnPreRender", [c] { c->OnPreRender(); });
    }
    if (!alive) return;
    Camera::onPreRender.Invoke(&camera);
    if (!alive) return;

    // Drawing into another camera's image: only while that image is drawn in steps.
    const bool hosted = host != nullptr;
    State::Composed* hostImage = hosted && s.composed.camera.get() == host ? &s.composed : nullptr;
    State::Composed* composed = !hosted && s.composed.camera.get() == &camera ? &s.composed : nullptr;
    RenderTexture* target = hosted ? (hostImage ? hostImage->target : nullptr)
                                   : (composed ? composed->target : camera.targetTexture().get());
    if (!hosted && target && !target->IsCreated()) target->Create();
    if (!MakesDrawLists(s) || (hosted ? !hostImage : camera.drawsNothing())) {
        // Nothing is drawn: the hooks have run, there is nothing to cull, collect or sort for.
        Camera::onPostRender.Invoke(&camera);
        return;
    }

    RenderPass pass;
    pass.target = target;
    camera.PixelViewport(pass.viewport);
    if (const State::Composed* into = hostImage ? hostImage : composed) std::copy(into->viewport, into->viewport + 4, pass.viewport);
    // Image effects (or a depth texture) take the camera's drawing into an image of its own first.
    // A camera masked by the stencil draws straight into its target: an image of its own has no
    // stencil. A composed image already is the one its effects read (or the target, without any).
    const std::optional<int>& stencilLevel = camera.stencilLevel();
    std::vector<ImageEffect*> effects;
    if (!stencilLevel && !hosted) effects = PostProcess::EffectsOf(camera);
    const bool postProcessed = composed ? composed->image != nullptr
                                        : !stencilLevel && !hosted && PostProcess::Wanted(camera, effects);
    if (composed && postProcessed) {
        PostProcess::Resume(composed->image);
        composed->image.reset();  // Finish gives it back
    } else if (postProcessed) {
        pass.target = PostProcess::Begin(camera);
        pass.viewport[0] = pass.viewport[1] = 0;
    }
    switch (composed ? CameraClearFlags::Nothing : camera.clearFlags()) {
        case CameraClearFlags::Skybox:
            pass.drawSky = true;
            pass.clearColor = true;
            pass.background = RenderSettings::skyBottomColor();
            break;
        case CameraClearFlags::SolidColor:
            pass.clearColor = true;
            pass.background = camera.backgroundColor();
            break;
        case CameraClearFlags::Depth: break;
        case CameraClearFlags::Nothing: pass.clearDepth = false; break;
    }
    // Over a composed image, the sky where no surface is, as the camera's own clear would give it.
    if (composed && camera.clearFlags() == CameraClearFlags::Skybox) pass.drawSky = true;
    if (stencilLevel) {
        pass.stencilMasked = true;
        pass.stencilLevel = std::clamp(*stencilLevel, 0, 255);
    }
    pass.skyTop = RenderSettings::skyTopColor();
    pass.skyBottom = RenderSettings::skyBottomColor();
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.cameraPosition = camera.transform()->position();
    pass.fog = RenderSettings::fog();
    pass.fogMode = static_cast<int>(RenderSettings::fogMode());
    pass.fogColor = RenderSettings::fogColor();
    pass.fogDensity = RenderSettings::fogDensity();
    pass.fogStart = RenderSettings::fogStartDistance();
    pass.fogEnd = RenderSettings::fogEndDistance();
    pass.ambient = RenderSettings::ambientLight();
    if (Light* sun = RenderSettings::sun(); sun && sun->isActiveAndEnabled()) {
        pass.lightDirection = sun->direction();
        pass.lightColor = sun->color() * sun->intensity();
        pass.lightColor.a = 1;
        if (sun->shadows() != LightShadows::None) {
            // Between frames (a camera drawn on demand) the last map serves, or one made for this view.
            if (!s.shadowMapDrawn || s.shadowGeneration != s.generation) DrawShadowMap(s, camera, *sun);
            pass.shadows = true;
            pass.softShadows = sun->shadows() == LightShadows::Soft;
            pass.shadowStrength = sun->shadowStrength();
            pass.shadowMatrix = s.shadowMatrix;
            pass.shadowNormalOffset = s.shadowTexel * 1.5f;
            pass.shadowDistance = RenderSettings::shadowDistance();
        }
    } else {
        pass.lightColor = Color::black();
    }

    // Cull and collect; a camera drawing part of its view culls with the frustum through that part.
    Matrix4x4 cullMatrix = pass.projection * pass.view;
    if (const std::optional<Rect>& region = camera.drawnRegion()) {
        const float x0 = std::clamp(region->x, 0.0f, 1.0f), x1 = std::clamp(region->xMax(), x0, 1.0f);
        const float y0 = std::clamp(region->y, 0.0f, 1.0f), y1 = std::clamp(region->yMax(), y0, 1.0f);
        const int* v = pass.viewport;
        const int px0 = std::max(v[0], static_cast<int>(std::floor(v[0] + x0 * v[2])) - 1);
        const int py0 = std::max(v[1], static_cast<int>(std::floor(v[1] + y0 * v[3])) - 1);
        const int px1 = std::min(v[0] + v[2], static_cast<int>(std::ceil(v[0] + x1 * v[2])) + 1);
        const int py1 = std::min(v[1] + v[3], static_cast<int>(std::ceil(v[1] + y1 * v[3])) + 1);
        pass.scissored = true;
        pass.scissor[0] = px0;
        pass.scissor[1] = py0;
        pass.scissor[2] = std::max(0, px1 - px0);
        pass.scissor[3] = std::max(0, py1 - py0);
        // The scissor in clip space, stretched onto -1..1: the planes of the narrower frustum.
        const float nx0 = 2.0f * (px0 - v[0]) / v[2] - 1.0f, nx1 = 2.0f * (px1 - v[0]) / v[2] - 1.0f;
        const float ny0 = 2.0f * (py0 - v[1]) / v[3] - 1.0f, ny1 = 2.0f * (py1 - v[1]) / v[3] - 1.0f;
        Matrix4x4 crop;
        const float hx = std::max(0.5f * (nx1 - nx0), 1e-6f), hy = std::max(0.5f * (ny1 - ny0), 1e-6f);
        crop(0, 0) = 1.0f / hx;
        crop(0, 3) = -0.5f * (nx0 + nx1) / hx;
        crop(1, 1) = 1.0f / hy;
        crop(1, 3) = -0.5f * (ny0 + ny1) / hy;
        cullMatrix = crop * cullMatrix;
    }
    auto planes = GeometryUtility::CalculateFrustumPlanes(cullMatrix);
    auto& cmds = s.commands;
    cmds.clear();
    int32_t mask = camera.cullingMask();
    std::vector<RenderComponent*> renderers = RenderComponent::all();
    for (RenderComponent* rc : renderers) {
        if (!rc->isActiveAndEnabled() || rc->staticBatch()) continue;
        if (!Layers::MaskContains(mask, rc->gameObject()->layer())) {
            ++s.stats.maskedOut;
            continue;
        }
        if (!GeometryUtility::TestPlanesAABB(planes, rc->worldBounds())) {
            ++s.stats.culled;
            continue;
        }
        if (composed && IsMarked(*composed, rc)) continue;  // what shows there is in the image already
        size_t before = cmds.size();
        rc->Collect(camera, cmds);
        if (!rc->receiveShadows())
            for (size_t i = before; i < cmds.size(); ++i) cmds[i].receiveShadows = false;
    }
    // Meshes drawn small from their coarser versions: at clip w of 1 a unit spans this many pixels.
    const Matrix4x4& proj = pass.projection;
    const float pixelsPerUnit = 0.5f * std::max(std::fabs(proj(0, 0)) * static_cast<float>(pass.viewport[2]),
                                                std::fabs(proj(1, 1)) * static_cast<float>(pass.viewport[3]));
    const Matrix4x4 viewProjection = pass.projection * pass.view;
    // Merged scenery draws the pieces in view, each in the version it would take drawn alone, in
    // one draw of runs of its indices.
    std::vector<std::vector<IndexRange>> batchRanges(StaticBatching::batches().size());
    size_t batchIndex = 0;
    for (const auto& batch : StaticBatching::batches()) {
        std::vector<IndexRange>& ranges = batchRanges[batchIndex++];
        if (batch->empty()) continue;
        if (!Layers::MaskContains(mask, batch->layer())) {
            ++s.stats.maskedOut;
            continue;
        }
        if (!GeometryUtility::TestPlanesAABB(planes, batch->bounds())) {
            ++s.stats.culled;
            continue;
        }
        DrawCommand c = batch->Command();
        const bool coarser =
            batch->SelectInView(planes, viewProjection, pixelsPerUnit, s.lodPixelError, ranges, s.stats.culled);
        if (ranges.empty()) continue;
        c.ranges = ranges.data();
        c.rangeCount = static_cast<int>(ranges.size());
        if (coarser) ++s.stats.coarser;
        cmds.push_back(c);
    }
    if (s.lodPixelError > 0) {
        for (DrawCommand& c : cmds) {
            if (!c.mesh || c.mesh->lods().empty() || c.ranges) continue;
            const float scale = LargestScale(c.model);
            if (const Mesh::Lod* lod =
                    CoarserVersion(*c.mesh, c.submesh, c.model, scale, viewProjection, pixelsPerUnit, s.lodPixelError)) {
                c.mesh = lod->mesh.get();
                c.inset = lod->departure * scale;
                ++s.stats.coarser;
            }
        }
    }

    // Opaque front to back, so that a software rasteriser's depth test skips the shading of what is
    // hidden (material changes cost far less than shading a pixel twice), grouped by material at equal
    // distance; transparent back to front.
    std::vector<Sorted> sorted;
    sorted.reserve(cmds.size());
    Vector3 eye = pass.cameraPosition;
    for (auto& c : cmds) {
        if (!c.mesh || !c.material) continue;
        sorted.push_back({c, c.material->renderQueue(), Vector3::Distance(c.hasSortPoint ? c.sortPoint : c.model.GetPosition(), eye)});
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue >= 2500) return a.distance > b.distance;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.cmd.material < b.cmd.material;
    });

    // Identical opaque meshes (coins, shards, props) in one instanced draw each; not in a pass
    // masked by the stencil, where a surface takes back the pixels of the marks behind it in order.
    std::vector<Matrix4x4> placements;
    if (s.instancing && !pass.stencilMasked)
        GatherInstances(sorted, false, [](const Sorted& item) {
            const DrawCommand& c = item.cmd;
            return item.queue < 2500 && !c.hasSortPoint && !c.material->marksStencil() &&
                   !c.material->shader()->transparent() && c.mesh->GetTopology(c.submesh) == MeshTopology::Triangles;
        }, placements);

    // A camera never samples the image it draws into: the backend binds black there instead.
    if (target) {
        for (auto& item : sorted)
            for (auto& [name, tex] : item.cmd.material->textures())
                if (tex.get() == target && s.warnedFeedback.insert(item.cmd.material->GetInstanceID()).second)
                    Log::Warning("Material '" + item.cmd.material->name() + "' samples the texture camera '" +
                                 camera.name() + "' draws into; it reads black there");
    }

    // A camera whose view or projection changed after the steps (its pre-render hooks set its far
    // plane) puts the marked renderers' depth back from its view as it now draws; where the marks
    // were is no longer known, so where they cover.
    if (composed && composed->restored &&
        (!std::equal(pass.view.data(), pass.view.data() + 16, composed->view.data()) ||
         !std::equal(pass.projection.data(), pass.projection.data() + 16, composed->projection.data())))
    {
        std::vector<RenderComponent*> marked;
        for (auto& rc : composed->marked)
            if (rc) marked.push_back(rc.get());
        DrawComposedStep(s, camera, marked, Step::RestoreDepthEverywhere);
    }

    CountTarget(s, pass.target);
    s.backend->BeginPass(pass);
    bool linesDrawn = false;
    auto drawLines = [&] {
        linesDrawn = true;
        if (!Draw::visible() || Draw::lineCount() == 0) return;
        if (!s.lineMaterial) s.lineMaterial = std::make_shared<Material>("Lines");
        DrawCommand c;
        c.mesh = Draw::LineMesh();
        c.material = s.lineMaterial.get();
        s.backend->Draw(c);
        CountDraw(s, c);
    };
    for (auto& item : sorted) {
        if (!linesDrawn && item.queue >= 2500) drawLines();
        s.backend->Draw(item.cmd);
        CountDraw(s, item.cmd);
    }
    if (!linesDrawn) drawLines();
    if (SpriteBatch* overlay = camera.overlay(); overlay && overlay->quadCount()) s.backend->DrawSprites(*overlay);
    s.backend->EndPass();
    if (postProcessed) PostProcess::Finish(camera, effects, pass.scissored ? pass.scissor : nullptr);

    if (alive) Camera::onPostRender.Invoke(&camera);
}

bool Renderer::ReadScreenPixels(std::vector<uint8_t>& rgba) {
    return S().backend->ReadPixels(nullptr, 0, 0, Screen::width(), Screen::height(), rgba);
}

Color Renderer::ReadScreenPixel(int x, int y) {
    std::vector<uint8_t> px;
    if (!S().backend->ReadPixels(nullptr, x, y, 1, 1, px) || px.size() < 4) return Color::black();
    return Color::FromBytes(px[0], px[1], px[2], px[3]);
}

bool Renderer::CaptureToPng(const std::string& path) {
    if (!drawsPixels()) {
        Log::Error("Cannot capture '" + path + "': the renderer draws nothing (null backend)");
        return false;
    }
    RenderFrame();
    std::vector<uint8_t> px;
    if (!ReadScreenPixels(px)) {
        Log::Error("Cannot capture '" + path + "': the screen image could not be read");
        return false;
    }
    int w = Screen::width(), h = Screen::height();
    stbi_flip_vertically_on_write(1);  // PNG rows run from the top
    // Encoded in memory, then written and closed with every step checked: the image writer does not
    // look at whether its writes reached the disk (a full one takes them and loses them).
    std::string png;
    auto append = [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); };
    if (!stbi_write_png_to_func(append, &png, w, h, 4, px.data(), w * 4)) {
        Log::Error("Cannot write '" + path + "': the image could not be encoded");
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Log::Error("Cannot write '" + path + "': " + std::strerror(errno));
        return false;
    }
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    written = std::fflush(file) == 0 && written;
    int error = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        Log::Error("Cannot write '" + path + "': " + std::strerror(error));
        return false;
    }
    return true;
}

}  // namespace vb
