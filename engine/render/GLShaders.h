#pragma once
// The OpenGL backend's GLSL programs: their sources, the defines a mesh program is compiled with, and
// compiling and linking them. Included by the GLBackend sources only.
#include <cstdint>
#include <string>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "engine/render/Shader.h"

namespace vb {
class Material;
}

namespace vb::gl {

// The mesh programs (every kind but the image effects), the sun's depth, the sky's gradient and a
// masked pass's clear, the sprites, and the full-screen image passes.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kMaskedClearFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kImageVertex;
extern const char* const kImageCopyFragment;
extern const char* const kDepthWaveFragment;

struct ImageProgram {
    GLuint id = 0;
    GLint mainTex = -1, depthTex = -1, hasDepth = -1, inverseProjection = -1;
    GLint waveDistance = -1, waveWidth = -1, waveColor = -1;
};

// What a mesh program is compiled with besides its kind (the defines of kMeshFragment).
constexpr uint32_t kTextured = 1;    // HAS_TEXTURE
constexpr uint32_t kSliced = 2;      // HAS_SLICE
constexpr int kShadowShift = 2;      // SHADOW_MODE in bits 2-3
constexpr int kFogShift = 4;         // FOG_MODE in bits 4-5
constexpr uint32_t kTinted = 64;     // TINTED
constexpr uint32_t kInstanced = 128; // INSTANCED: placements per instance (DrawCommand::instances)
// Floats per instance: the model matrix (4 columns) and the normal matrix (3 columns).
constexpr int kInstanceFloats = 25;

struct DepthProgram {
    GLuint id = 0;
    GLint model = -1, lightViewProj = -1, sliceCentre = -1, sliceNormal = -1;
};

struct MeshProgram {
    GLuint id = 0;
    GLint model, normalMatrix, view, proj, st, color, mainTex, sliceCentre, sliceNormal, displayMask;
    GLint fogColor, fogParams, ambient, lightDir, lightColor, viewport;
    GLint shadowMatrix, shadowNormalOffset, shadowMap, shadowStrength, shadowDistance, shadowTexel;
    // The shine kind's own (-1 in the other programs).
    GLint albedo, renderingMode, shineTexture, shineST, hologramColor, shineIntensity, time;
    int passStamp = -1;  // the pass whose frame uniforms are loaded
    float shadowOffset = 0;  // uShadowNormalOffset as loaded
    const Material* lastMaterial = nullptr;
    uint64_t lastMaterialVersion = 0;
    uint64_t lastGlobals = 0;
};

// The #defines a mesh program of that kind and features starts with.
std::string ProgramDefines(const char* kindDefine, uint32_t features);
// Whether the material's cut (its own or the global one) has a normal: a zero normal cuts nothing.
bool CutsSomething(const Material& m);
// The linked program, or 0 with the driver's log in `error`.
GLuint Link(const std::string& vs, const std::string& fs, std::string& error);
// The KIND_ define of a shader kind.
const char* KindDefine(ShaderKind k);

}  // namespace vb::gl
