#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace vb {

class Material;
class Mesh;
class RenderTexture;
class SpriteBatch;
class Texture;

// Everything that stays fixed during one camera's drawing: where, how to clear, the matrices and
// the look (fog, ambient, light, sky) as they stood after the camera's pre-render hooks.
struct RenderPass {
    RenderTexture* target = nullptr;  // nothing: the screen
    int viewport[4] = {0, 0, 1, 1};   // x, y (from the bottom), width, height in pixels
    bool scissored = false;           // only `scissor` is cleared and drawn (else all of the viewport)
    int scissor[4] = {0, 0, 1, 1};    // x, y, width, height in pixels, within the viewport
    bool clearColor = false;
    bool clearDepth = true;
    // Masked by the target's stencil (Camera::stencilLevel): every draw passes only where the stencil
    // holds `stencilLevel`; above level 0 the clears are made there alone and the stencil is kept.
    // Draws whose material marks the stencil raise it by one and write no colour; an opaque draw in
    // front of a mark takes the pixel back to the level.
    bool stencilMasked = false;
    int stencilLevel = 0;
    // A masked pass at level 0 that finds the stencil unmarked already: it is not cleared. With
    // restoresDepth: the depth is put back wherever the draws cover, marked or not.
    bool stencilUnmarked = false;
    // In a masked pass, every draw marks the stencil as a marking material does (no colour).
    bool marksOnly = false;
    // The draws write their depth alone, whatever depth was there, only where the stencil is marked
    // (not 0), and unmark it: a surface's own depth put back over what was drawn through it.
    bool restoresDepth = false;
    bool drawSky = false;
    Color background;
    Color skyTop, skyBottom;
    Matrix4x4 view, projection;
    Vector3 cameraPosition;
    bool fog = false;
    int fogMode = 0;  // FogMode
    Color fogColor;
    float fogDensity = 0, fogStart = 0, fogEnd = 0;
    Color ambient;
    Vector3 lightDirection{0, -1, 0};  // the way light travels
    Color lightColor;                   // colour x intensity; black when there is no light
    // Sun shadows: lit surfaces sample the frame's shadow map (see ShadowMapPass) when `shadows`.
    bool shadows = false;
    bool softShadows = false;
    float shadowStrength = 0;
    Matrix4x4 shadowMatrix;       // world to the shadow map's clip space
    float shadowNormalOffset = 0;  // world units receivers are pushed along their normal before the test
    float shadowDistance = 0;      // shadows fade out toward this distance from the camera
};

// The sun's depth from its side, drawn once a frame before the cameras that use it.
struct ShadowMapPass {
    int resolution = 2048;    // square, in texels
    Matrix4x4 viewProjection; // world to the map's clip space (orthographic)
    // Closed solids draw only their faces turned to the light (Mesh::closedTriangles), and settled
    // meshes from their positions' welded indices (Renderer::SetLeanShadowMap).
    bool lean = true;
};

// A run of a submesh's indices (from the submesh's first), whether its triangles close solids
// (Mesh::closedTriangles), and how far inside the shape they may lie (DrawCommand::inset).
struct IndexRange {
    int first = 0, count = 0;
    bool closed = false;
    float inset = 0;
};

// One mesh submesh with a material and a placement. The texture a camera draws into is replaced by
// `excludedTexture` checks in the renderer before it gets here.
struct DrawCommand {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    Matrix4x4 model;
    bool receiveShadows = true;
    // How far inside the shape's surface the mesh may lie, in world units: a coarser version's
    // departure (Mesh::lods). Its shadow lookups are pushed out that much more, so that the shadow
    // the whole mesh casts does not fall on the coarser one drawn within it.
    float inset = 0;
    // The mesh's vertex colours multiply the material's colour (pieces of several colours merged
    // into one mesh, StaticBatch).
    bool tinted = false;
    // Where it is for sorting by distance, when not at its placement's origin (a merged mesh).
    bool hasSortPoint = false;
    Vector3 sortPoint;
    // With two or more: the mesh drawn once at each of these placements in one instanced draw, in
    // place of `model` (identical meshes and materials, Renderer::SetInstancing). They stay alive
    // until the draw is made.
    const Matrix4x4* instances = nullptr;
    int instanceCount = 0;
    bool instanced() const { return instances && instanceCount > 1; }
    // With any: only these runs of the submesh are drawn, in one draw for each inset among them
    // (the pieces of merged scenery a view takes, each in the version it takes, StaticBatch::Select;
    // `inset` is then the ranges'). They stay alive until the draw is made.
    const IndexRange* ranges = nullptr;
    int rangeCount = 0;
};

// A full-screen pass (PostProcess::Blit): the source image through an image-effect material.
struct BlitPass {
    const RenderTexture* source = nullptr;  // sampled as "_MainTex"
    const RenderTexture* depth = nullptr;   // its depth sampled as "_CameraDepthTexture" (nothing: none)
    RenderTexture* target = nullptr;        // nothing: the screen
    int viewport[4] = {0, 0, 1, 1};         // x, y (from the bottom), width, height in pixels
    bool scissored = false;                 // only `scissor` is written (else all of the viewport)
    int scissor[4] = {0, 0, 1, 1};
    const Material* material = nullptr;     // nothing: a plain copy
    Matrix4x4 inverseProjection;            // of the camera that drew the depth: back to camera space
};

// What the backend was asked to do since its counts were last reset.
struct BackendCounts {
    int spriteDraws = 0;     // draws of sprite quads (one per run of a texture and clip)
    int programChanges = 0;  // a different shader program bound
    int textureChanges = 0;  // a different texture bound to a unit
    int targetChanges = 0;   // a different image bound to draw into (shadow map included)
    // Only while fragments are counted: fragments that passed the depth and stencil tests in
    // camera and overlay passes (what a software rasteriser shades when opaque surfaces go front
    // to back), shadow maps left out.
    int64_t fragments = 0;
};

// Where drawing goes: the OpenGL backend or the null one that draws nothing. Scene objects never
// talk to a backend; the Renderer does, and resources (meshes, textures, render targets) are known
// to it by instance id, uploaded on first use and forgotten when their object dies.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // False for the null backend: nothing is drawn and no pixel can be read.
    virtual bool drawsPixels() const = 0;

    virtual bool CreateTarget(const RenderTexture& texture) = 0;
    virtual void ReleaseTarget(const RenderTexture& texture) = 0;
    // Any resource (mesh, texture, target) of that instance id died.
    virtual void Forget(int64_t instanceId) = 0;

    virtual void BeginPass(const RenderPass& pass) = 0;
    virtual void Draw(const DrawCommand& command) = 0;
    // The sprite batch over the current pass's viewport (pixels, top-left origin).
    virtual void DrawSprites(const SpriteBatch& batch) = 0;
    virtual void EndPass() = 0;
    // Draws the casters' depth into the shadow map later passes with `shadows` sample.
    virtual void DrawShadowMap(const ShadowMapPass& pass, const std::vector<DrawCommand>& casters) = 0;
    // One full-screen pass, outside any BeginPass/EndPass.
    virtual void Blit(const BlitPass& pass) = 0;

    // Pixels of a target (nothing: the screen image) as RGBA rows from the bottom.
    virtual bool ReadPixels(const RenderTexture* target, int x, int y, int width, int height,
                            std::vector<uint8_t>& rgba) = 0;
    // Shows the screen image in the window (no-op offscreen).
    virtual void Present() = 0;
    virtual void Resize(int width, int height) = 0;

    virtual const BackendCounts& counts() const { return _counts; }
    virtual void ResetCounts() { _counts = {}; }
    // Counting fragments makes every pass wait for its pixels: for measuring, not for play.
    virtual void SetCountFragments(bool) {}

private:
    BackendCounts _counts;
};

}  // namespace vb
