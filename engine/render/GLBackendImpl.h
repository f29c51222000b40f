#pragma once
// The state the GLBackend sources share: what is bound (counted for RenderBackend::counts), the GL
// objects behind the engine's meshes, textures and targets, and GLBackend::Impl. Included by the
// GLBackend sources only.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>

#include "engine/render/GLBackend.h"
#include "engine/render/GLShaders.h"
#include "engine/render/RenderTexture.h"

namespace vb {

class Material;
class Mesh;
class Texture;

namespace gl {

// What the frame asked of the driver (RenderBackend::counts): changes of program, texture and target.
inline BackendCounts g_counts;
inline GLuint g_program = 0, g_framebuffer = 0;
inline GLuint g_textures[8] = {};
inline int g_unit = 0;
inline bool g_countFragments = false;
inline GLuint g_fragmentQuery = 0;

inline void UseProgramCounted(GLuint program) {
    if (program != g_program) ++g_counts.programChanges;
    g_program = program;
    glUseProgram(program);
}
inline void ActiveTextureCounted(GLenum unit) {
    g_unit = std::clamp(static_cast<int>(unit - GL_TEXTURE0), 0, 7);
    glActiveTexture(unit);
}
inline void BindTextureCounted(GLuint texture) {
    if (texture != g_textures[g_unit]) ++g_counts.textureChanges;
    g_textures[g_unit] = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
}
inline void BindFramebufferCounted(GLuint fbo) {
    if (fbo != g_framebuffer) ++g_counts.targetChanges;
    g_framebuffer = fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

// Fills the buffer bound at `target` with `bytes` of `data`, in pieces of a few kilobytes. A driver
// that runs the context's calls on a thread of its own copies a small piece into its queue, but stops
// and waits for everything queued before it to be carried out when one call hands it more, so a
// single large upload in the middle of a frame would undo the overlap.
constexpr size_t kQueuedUploadPiece = 4096;
inline void BufferDataQueued(GLenum target, size_t bytes, const void* data, GLenum usage) {
    glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, usage);
    const auto* from = static_cast<const unsigned char*>(data);
    for (size_t at = 0; at < bytes; at += kQueuedUploadPiece)
        glBufferSubData(target, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(std::min(kQueuedUploadPiece, bytes - at)),
                        from + at);
}

struct GLMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    struct Range {
        int first, count;
        GLenum mode;
    };
    std::vector<Range> ranges;
    // The same submeshes from welded indices (only for a settled mesh, Mesh::settled).
    std::vector<Range> depthRanges;
};

struct GLTexture {
    GLuint id = 0;
    uint64_t version = 0;
};

struct GLTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    GLuint depthTex = 0;  // a depth buffer shaders sample (RenderTexture::depthReadable)
    bool depthTexture = false;
    int width = 0, height = 0;
    uint64_t samplerVersion = 0;
};

}  // namespace gl

struct GLBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool visible = false;
    std::string header;  // the GLSL version line every program starts with
    // By kind (high bits) and features; a failed compilation is kept (id 0) and not tried again.
    std::unordered_map<uint32_t, gl::MeshProgram> programs;
    GLuint skyProgram = 0, spriteProgram = 0, maskedClearProgram = 0;
    GLint maskedClearColor = -1;
    gl::DepthProgram depthPrograms[4];  // without and with the cut, then the same instanced
    gl::ImageProgram imageCopy, depthWave;
    gl::GLTarget shadowMap;                        // the sun's depth, compared through a sampler
    GLuint shadowSampler = 0;                  // filtered depth comparisons
    bool shadowMapHasCasters = false;  // false: nothing to sample, every lit surface is in the light
    GLint skyTop = -1, skyBottom = -1, spriteSize = -1, spriteTex = -1;
    GLuint emptyVao = 0, spriteVao = 0, spriteVbo = 0, spriteIbo = 0;
    size_t spriteQuadCapacity = 0;
    GLuint white = 0, black = 0;
    std::unordered_map<int64_t, gl::GLMesh> meshes;
    // The objects of forgotten meshes, emptied, their vertex layout kept: a new mesh takes them
    // before asking the driver for new names, which a driver running the calls on its own thread
    // answers only after carrying out everything queued (meshes made and dropped while playing).
    std::vector<gl::GLMesh> spareMeshes;
    static constexpr size_t kSpareMeshes = 32;
    std::unordered_map<int64_t, gl::GLTexture> textures;
    std::unordered_map<int64_t, gl::GLTarget> targets;
    gl::GLTarget screen;
    RenderPass pass;
    int passStamp = 0;
    const RenderTexture* currentTarget = nullptr;
    bool frontFaceFlipped = false;
    bool skyPending = false;  // the pass's sky is still to be drawn
    // A guard band for the mesh draws: a software rasteriser clips, vertex by vertex and through a
    // slower path for the whole run of the draw, every triangle that crosses the viewport's edge,
    // but only sets up and trims one that crosses the edge of a wider viewport. Mesh draws go through
    // a viewport widened on every side, their projection narrowed to match (the same pixels come
    // out); the scissor keeps them to the pass's own viewport. Sky, clears and sprites, which place
    // themselves in the viewport's own terms, draw without it.
    int guardViewport[4] = {0, 0, 0, 0};
    bool guardOn = false;
    int maxViewport[2] = {0, 0};  // the driver's largest viewport, read when the backend is made
    void UseGuardBand(bool on);
    // A viewport of the target's own (a shadow map's, a blit's, a pass's start): no guard band.
    void PlainViewport(const int* v);
    // How a masked pass's draws use the stencil (see SetStencilUse).
    enum class StencilUse { Off, Mark, Cover, Keep, Restore };
    StencilUse stencilUse = StencilUse::Off;
    std::vector<float> spriteVerts;
    GLuint instanceVbo = 0;
    std::vector<float> instanceData;

    // Binds the placements of an instanced draw to the mesh's vertex array (attributes 4 to 10, one
    // step per instance); DropInstances unbinds them after the draw.
    void LoadInstances(GLuint vao, const DrawCommand& cmd);
    void DropInstances();
    // The runs of a submesh's indices that `wanted` takes, in one draw (DrawCommand::ranges).
    void MultiDraw(GLenum mode, int submeshFirst, const IndexRange* ranges, int rangeCount,
                   const std::function<bool(const IndexRange&)>& wanted);
    std::vector<GLsizei> multiCounts;
    std::vector<const void*> multiOffsets;

    // The sky at the far plane where nothing has been drawn: depth tested, never written.
    // In a pass masked at level L, the pixels of the pass's region hold L or less, and the ones this
    // level has marked L + 1. Mark: a marking material, where the stencil holds L, raises it to L + 1
    // and writes no colour. Cover: an opaque surface draws over L and L + 1 and sets L (whatever
    // stands in front of a mark takes its pixels back). Keep: drawn over L and L + 1, the stencil
    // kept (transparent surfaces, the sky, sprites). Off: no stencil test (unmasked passes).
    // Restore: where the stencil is marked (not 0), no colour, the stencil back to 0 (a pass that
    // puts a surface's depth back, RenderPass::restoresDepth).
    void SetStencilUse(StencilUse use);
    void KeepStencil();
    void DrawPendingSky();

    GLuint SolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    bool MakeTarget(gl::GLTarget& t, int w, int h, int depthBits, RenderTextureFormat format, bool depthReadable = false);
    void FreeTarget(gl::GLTarget& t);
    gl::GLTarget* TargetOf(const RenderTexture& rt);
    // The GL texture to sample for an engine texture (uploading or creating it when needed).
    GLuint TextureOf(const Texture* t);
    gl::GLMesh* MeshOf(const Mesh& m);

    // The program of that kind and features, compiled on first use; nothing when it does not compile.
    gl::MeshProgram* ProgramFor(ShaderKind kind, uint32_t features, std::string* failure = nullptr);
    void LoadFrameUniforms(gl::MeshProgram& p);
    void LoadMaterial(gl::MeshProgram& p, const Material& m);
};

}  // namespace vb
