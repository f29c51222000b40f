#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/math/Color.h"

namespace vb {

class Camera;
class RenderBackend;
class RenderComponent;
class RenderTexture;
class Texture;

enum class BackendKind { Null, OpenGL };

struct RendererOptions {
    BackendKind backend = BackendKind::Null;
    int width = 0;   // 0: Screen's current size
    int height = 0;
    bool visibleWindow = false;  // false: hidden window (with SDL_VIDEODRIVER=offscreen, no display at all)
    std::string title = "Velbrook";
    bool vsync = false;
};

// What the last frame drew.
struct RenderStats {
    int cameras = 0;       // camera passes, on-demand ones included
    int drawCalls = 0;     // mesh draws sent to the backend
    int culled = 0;        // renderers skipped by frustum culling
    int maskedOut = 0;     // renderers skipped by a camera's culling mask
    int shadowMaps = 0;    // sun shadow maps drawn
    int shadowCasters = 0; // mesh draws into them
    int targets = 0;       // distinct images camera passes drew into (the screen is one; shadow maps are not)
    int triangles = 0;     // in the mesh draws camera passes sent
    int coarser = 0;       // mesh draws that took one of the mesh's coarser versions (Mesh::lods)
    int coarserCasters = 0;  // shadow-caster draws that did
    int instanced = 0;     // mesh draws that drew a mesh at several placements at once, in drawCalls
    int instances = 0;     // the placements those drew
    int instancedCasters = 0;  // shadow-caster draws that did, in shadowCasters
    int casterTriangles = 0;  // in the shadow-caster draws
    int batched = 0;       // mesh draws of merged static scenery (StaticBatching), in drawCalls
    int batchedCasters = 0;  // of those, into the shadow map, in shadowCasters
    int spriteDraws = 0;   // draws of interface and overlay sprites (one per run of a texture and clip)
    // Changes of state the backend made: shader program, texture bound, image drawn into.
    int programChanges = 0;
    int textureChanges = 0;
    int targetChanges = 0;
    // While fragments are counted (Renderer::SetCountFragments): fragments that passed the depth and
    // stencil tests in the frame's camera and overlay passes over the screen's pixels; else 0.
    double overdraw = 0;
    // Every draw the driver was asked for: meshes, sprites and shadow casters.
    int draws() const { return drawCalls + spriteDraws + shadowCasters; }
};

// The drawing module (Render phase): each frame draws every enabled camera in depth order, then the
// overlay sprite batch, then shows the image. Starts on the null backend, which draws nothing but
// still runs every camera's hooks (pre-cull, OnPreRender, pre-render, post-render), so game logic hung
// on them works headless; it makes no shadow map and no draw lists (culling, renderers' collection,
// sorting) unless asked to with SetDrawListsWithoutPixels. Initialize() switches to OpenGL.
// When the sun casts shadows, a shadow map fitted to the main camera's view (RenderSettings::
// shadowDistance) is drawn once a frame before the cameras; every camera's lit surfaces use it, so a
// camera drawn on demand between frames reuses the last one.
class Renderer : public EngineModule {
public:
    int Order() const override { return 1000; }
    void BeginFrame() override;
    void Render() override;
    void OnEngineReset() override;

    // Switches backend; for OpenGL creates the window/context (3.3 core) at the size given (the
    // Screen's size is set from it). False, with the reason logged, when OpenGL is unavailable.
    static bool Initialize(const RendererOptions& options);
    // Back to the null backend (closes the window).
    static void Shutdown();
    static RenderBackend& backend();
    static bool drawsPixels();
    // Changes whenever the backend changes (resources made for an older one are stale).
    static int backendGeneration();
    // On a backend that draws no pixels, still fit the shadow map and cull, collect and sort every
    // camera's draws (what tools and tests that count them need). Off by default and after a reset.
    // How far, in pixels, the outline of a mesh drawn from one of its coarser versions (Mesh::lods)
    // may stand from the shape's: a mesh is drawn from the coarsest whose departure, at the nearest
    // its bounds come to the camera, projects within it. 0 draws every mesh whole. Default 1.
    static void SetLodPixelError(float pixels);
    static float lodPixelError();
    // How far, in texels of the sun's shadow map, a shadow caster's coarser version may stand from
    // the shape for the map to be drawn from it: the coarsest within it is. Default 0.2 (a shadow's
    // edge moves by a fifth of a texel at most, what its filtering rounds away); 0 takes only
    // versions that depart nowhere (a plane's two triangles); below 0 every caster is drawn whole.
    static void SetShadowLodTexels(float texels);
    static float shadowLodTexels();
    // Opaque draws of one mesh, submesh and material in a camera's pass (and the shadow map's casters
    // of one mesh and material) go in one instanced draw. On by default and after a reset; off draws
    // each on its own, for comparing.
    static void SetInstancing(bool on);
    static bool instancing();
    // The sun's shadow map draws closed solids' faces turned to the light alone (Mesh::
    // closedTriangles), and settled meshes (Mesh::settled) from indices that meet wherever their
    // positions do, so that a box's corner is transformed once and not three times: the same map
    // from half the triangles and a third of the vertices. On by default and after a reset; off
    // draws both sides of everything from its own indices, for comparing.
    static void SetLeanShadowMap(bool on);
    static bool leanShadowMap();
    static void SetDrawListsWithoutPixels(bool on);
    // Counts each frame's fragments for RenderStats::overdraw: every pass then waits for its pixels,
    // so only for measuring. Off by default and after a reset.
    static void SetCountFragments(bool on);
    static bool drawListsWithoutPixels();
    // Texels a side of the sun's shadow map for a view: the power of two at or above the view's longer
    // side at the quality level's render scale (doubled when the level asks for shadows), at least 1024
    // and at most RenderSettings::shadowResolution().
    static int ShadowMapSize(const Camera& camera);

    // One whole frame: cameras, overlay, present. Render() calls it.
    static void RenderFrame();
    // One camera now (Camera::Render).
    static void RenderCamera(Camera& camera);

    // A camera's image drawn in steps before its own pass: what the portals the main camera sees do
    // to draw their views straight into its image, so that no texture is drawn and then sampled.
    // Only from that camera's pre-cull hooks (Camera::onPreCull while it is drawn), with a backend
    // that draws, into an image with a stencil, and for a camera that clears (its flags are not
    // Nothing); false otherwise, and nothing is drawn. The first call clears the image at once (its
    // colour as the clear flags say, its depth and stencil); the camera's own pass then clears
    // nothing and draws over what the steps left, its sky still only where no surface is.
    static bool BeginComposing(Camera& camera);
    static bool composing(const Camera& camera);
    // A step: the renderers as the camera sees them, where they are in front, mark the stencil (0 to
    // 1) without colour. The camera's own pass leaves them out: what shows there is drawn by cameras
    // hosted by it (Camera::SetHostCamera) at stencil level 1 and deeper.
    static void DrawStencilMarks(Camera& camera, const std::vector<RenderComponent*>& renderers);
    // A step: where the stencil is marked, the renderers' own depth as the camera sees them, and
    // the stencil unmarked; so whatever stands behind them in the camera's pass stays hidden.
    static void RestoreDepth(Camera& camera, const std::vector<RenderComponent*>& renderers);

    static const RenderStats& lastFrameStats() { return stats(); }
    static RenderStats& stats();

    // The screen image as RGBA rows from the bottom (false on the null backend).
    static bool ReadScreenPixels(std::vector<uint8_t>& rgba);
    static Color ReadScreenPixel(int x, int y);
    // Draws the current frame again offscreen and writes it as a PNG (false with a logged reason).
    static bool CaptureToPng(const std::string& path);

    // A mesh, texture or render texture of that instance id died.
    static void ForgetResource(int64_t instanceId);
};

}  // namespace vb
