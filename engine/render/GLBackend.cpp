#include "engine/render/GLBackend.h"

#include "engine/core/Time.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture2D.h"

namespace vb {

namespace {

// What the frame asked of the driver (RenderBackend::counts): changes of program, texture and target.
BackendCounts g_counts;
GLuint g_program = 0, g_framebuffer = 0;
GLuint g_textures[8] = {};
int g_unit = 0;
bool g_countFragments = false;
GLuint g_fragmentQuery = 0;

void UseProgramCounted(GLuint program) {
    if (program != g_program) ++g_counts.programChanges;
    g_program = program;
    glUseProgram(program);
}
void ActiveTextureCounted(GLenum unit) {
    g_unit = std::clamp(static_cast<int>(unit - GL_TEXTURE0), 0, 7);
    glActiveTexture(unit);
}
void BindTextureCounted(GLuint texture) {
    if (texture != g_textures[g_unit]) ++g_counts.textureChanges;
    g_textures[g_unit] = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
}
void BindFramebufferCounted(GLuint fbo) {
    if (fbo != g_framebuffer) ++g_counts.targetChanges;
    g_framebuffer = fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

// One program per shader kind and per combination of the features a draw needs (see Features):
// a software rasteriser runs both sides of every branch, so what a draw does not use is compiled out
// rather than switched off by a uniform. HAS_TEXTURE: _MainTex is sampled (else it reads white);
// HAS_SLICE: the cut's discard (without it the depth test runs before shading); SHADOW_MODE 0 none,
// 1 hard, 2 soft; FOG_MODE 0 off, 1 linear, 2 exp, 3 exp2.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uProj;
uniform vec4 _MainTex_ST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vEye;
#if defined(KIND_LIT) && SHADOW_MODE > 0
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vShadowPos;
#endif
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vec4 eye = uView * world;
    vEye = eye.xyz;
    vNormal = uNormalMatrix * aNormal;
#if defined(KIND_LIT) && SHADOW_MODE > 0
    // Pushed off the surface along its normal so a surface never shadows itself (no acne).
    vec3 offsetWorld = world.xyz + normalize(vNormal) * uShadowNormalOffset;
    vShadowPos = (uShadowMatrix * vec4(offsetWorld, 1.0)).xyz * 0.5 + 0.5;
#endif
    vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor;
    gl_Position = uProj * eye;
}
)";

const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vEye;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 sliceCentre;
uniform vec4 sliceNormal;
uniform float displayMask;
uniform vec4 uFogColor;
uniform vec3 uFogParams;  // density, start, end
uniform vec3 uAmbient;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec4 uViewport;
out vec4 fragColor;
#if defined(KIND_SHINE)
uniform vec4 _Albedo;
uniform float _RenderingMode;
uniform sampler2D _ShineTexture;
uniform vec4 _ShineTexture_ST;
uniform vec4 _HologramColor;
uniform float _ShineIntensity;
uniform float uTime;
#endif
vec4 MainTexture(vec2 uv) {
#if HAS_TEXTURE
    return texture(_MainTex, uv);
#else
    return vec4(1.0);
#endif
}
#if defined(KIND_LIT) && SHADOW_MODE > 0
in vec3 vShadowPos;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowDistance;
uniform vec2 uShadowTexel;
// 1 in the light, 0 in full shadow; the strength and the fade toward the shadow distance applied.
float ShadowFactor() {
    vec3 p = vShadowPos;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
#if SHADOW_MODE == 1
    float lit = texture(uShadowMap, p);
#else
    // Four filtered comparisons around the point: an edge about three texels wide.
    vec2 o = uShadowTexel;
    float lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), p.z)));
#endif
    float fade = clamp((uShadowDistance - length(vEye)) / (0.1 * uShadowDistance), 0.0, 1.0);
    return mix(1.0, lit, uShadowStrength * fade);
}
#endif
float FogFactor(float d) {
#if FOG_MODE == 1
    float range = uFogParams.z - uFogParams.y;
    return range <= 0.0 ? (d >= uFogParams.z ? 0.0 : 1.0) : clamp((uFogParams.z - d) / range, 0.0, 1.0);
#elif FOG_MODE == 2
    return clamp(exp(-uFogParams.x * d), 0.0, 1.0);
#elif FOG_MODE == 3
    float x = uFogParams.x * d;
    return clamp(exp(-x * x), 0.0, 1.0);
#else
    return 1.0;
#endif
}
void main() {
#if HAS_SLICE
    if (dot(vWorld - sliceCentre.xyz, sliceNormal.xyz) > 0.0) discard;
#endif
    vec4 c;
#if TINTED
    vec4 tint = _Color * vColor;  // pieces of several colours merged into one mesh
#else
    vec4 tint = _Color;
#endif
#if defined(KIND_UNLIT_COLOR)
    c = tint;
#elif defined(KIND_LIT)
    vec4 base = MainTexture(vUV) * tint;
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);  // a two-sided surface's back is lit as its own side
    float diffuse = max(dot(n, -uLightDir), 0.0);
#if SHADOW_MODE > 0
    if (diffuse > 0.0) diffuse *= ShadowFactor();
#endif
    c = vec4(base.rgb * (uAmbient + uLightColor * diffuse), base.a);
#elif defined(KIND_SHINE)
    vec4 base = MainTexture(vUV) * _Albedo;
    float lit = max(dot(normalize(vNormal), -uLightDir), 0.0);
    c = vec4(base.rgb * (uAmbient + uLightColor * lit), _RenderingMode > 1.5 ? base.a : 1.0);
    vec4 shine = texture(_ShineTexture, vUV + _ShineTexture_ST.xy * uTime);
    c.rgb += shine.rgb * shine.a * _HologramColor.rgb * _ShineIntensity;
#elif defined(KIND_SCREEN)
    vec2 screenUV = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw;
    c = displayMask > 0.5 ? texture(_MainTex, screenUV) : _Color;
#elif defined(KIND_PARTICLES)
    c = MainTexture(vUV) * vColor * _Color;
#elif defined(KIND_LINES)
    c = vColor * _Color;
#else
    c = MainTexture(vUV) * tint;
#endif
#if !defined(KIND_LINES) && FOG_MODE > 0
    c.rgb = mix(uFogColor.rgb, c.rgb, FogFactor(length(vEye)));
#endif
    fragColor = c;
}
)";

// The sun's depth: casters only, no colour.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    gl_Position = uLightViewProj * world;
}
)";
// HAS_SLICE as for the mesh programs: without a cut the fragment shader does nothing at all.
const char* kDepthFragment = R"(
in vec3 vWorld;
uniform vec4 sliceCentre;
uniform vec4 sliceNormal;
void main() {
#if HAS_SLICE
    if (dot(vWorld - sliceCentre.xyz, sliceNormal.xyz) > 0.0) discard;  // the cut part casts nothing
#endif
}
)";

const char* kSkyVertex = R"(
out float vHeight;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: behind everything drawn
}
)";
const char* kSkyFragment = R"(
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() { fragColor = mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0)); }
)";

// A masked pass's clear: where the stencil lets it through, the background colour (when the pass
// clears colour) and the far plane's depth.
const char* kMaskedClearFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

const char* kSpriteVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGray;
uniform vec2 uSize;
out vec2 vUV;
out vec4 vColor;
out float vGray;
void main() {
    vUV = aUV;
    vColor = aColor;
    vGray = aGray;
    gl_Position = vec4(aPos.x / uSize.x * 2.0 - 1.0, 1.0 - aPos.y / uSize.y * 2.0, 0.0, 1.0);
}
)";
const char* kSpriteFragment = R"(
in vec2 vUV;
in vec4 vColor;
in float vGray;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUV) * vColor;
    float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(mix(c.rgb, vec3(l), vGray), c.a);
}
)";

// Full-screen passes (PostProcess::Blit): one triangle over the viewport.
const char* kImageVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUV = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* kImageCopyFragment = R"(
in vec2 vUV;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV); }
)";
// A band of colour just inside the wave's distance from the camera, fading towards the camera.
const char* kDepthWaveFragment = R"(
in vec2 vUV;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform int uHasDepth;
uniform mat4 uInverseProjection;
uniform float _WaveDistance;
uniform float _WaveWidth;
uniform vec4 _WaveColor;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUV);
    if (uHasDepth == 1) {
        float depth = texture(_CameraDepthTexture, vUV).r;
        if (depth < 1.0) {
            vec4 p = uInverseProjection * vec4(vUV * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
            float distance = length(p.xyz / p.w);
            float passed = _WaveDistance - distance;  // how far the front has gone beyond this point
            float width = max(_WaveWidth, 1e-4);
            if (passed >= 0.0 && passed < width) c.rgb = mix(c.rgb, _WaveColor.rgb, (1.0 - passed / width) * _WaveColor.a);
        }
    }
    fragColor = c;
}
)";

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

std::string ProgramDefines(const char* kindDefine, uint32_t features) {
    return std::string("#define ") + kindDefine + "\n#define HAS_TEXTURE " + ((features & kTextured) ? "1" : "0") +
           "\n#define HAS_SLICE " + ((features & kSliced) ? "1" : "0") + "\n#define SHADOW_MODE " +
           std::to_string((features >> kShadowShift) & 3) + "\n#define FOG_MODE " +
           std::to_string((features >> kFogShift) & 3) + "\n#define TINTED " + ((features & kTinted) ? "1" : "0") + "\n";
}

// Whether the material's cut (its own or the global one) has a normal: a zero normal cuts nothing.
bool CutsSomething(const Material& m) {
    auto it = m.vectors().find("sliceNormal");
    Vector4 n;
    if (it != m.vectors().end()) n = it->second;
    else if (!Shader::TryGetGlobalVector("sliceNormal", n)) return false;
    return n.x != 0.0f || n.y != 0.0f || n.z != 0.0f;
}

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

struct GLMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    struct Range {
        int first, count;
        GLenum mode;
    };
    std::vector<Range> ranges;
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

GLuint Compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const std::string& vs, const std::string& fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

const char* KindDefine(ShaderKind k) {
    switch (k) {
        case ShaderKind::UnlitColor: return "KIND_UNLIT_COLOR";
        case ShaderKind::UnlitTexture: return "KIND_UNLIT_TEXTURE";
        case ShaderKind::Lit: return "KIND_LIT";
        case ShaderKind::Transparent: return "KIND_TRANSPARENT";
        case ShaderKind::ScreenTexture: return "KIND_SCREEN";
        case ShaderKind::Particles: return "KIND_PARTICLES";
        case ShaderKind::Lines: return "KIND_LINES";
        case ShaderKind::Shine: return "KIND_SHINE";
        case ShaderKind::ImageCopy: return "KIND_IMAGE_COPY";
        case ShaderKind::DepthWave: return "KIND_DEPTH_WAVE";
        case ShaderKind::Count: break;
    }
    return "KIND_UNLIT_TEXTURE";
}

void SetSampling(const Texture& t) {
    GLint filter = t.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = t.wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

struct GLBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool visible = false;
    std::string header;  // the GLSL version line every program starts with
    // By kind (high bits) and features; a failed compilation is kept (id 0) and not tried again.
    std::unordered_map<uint32_t, MeshProgram> programs;
    GLuint skyProgram = 0, spriteProgram = 0, maskedClearProgram = 0;
    GLint maskedClearColor = -1;
    DepthProgram depthPrograms[2];  // without and with the cut
    ImageProgram imageCopy, depthWave;
    GLTarget shadowMap;                        // the sun's depth, compared through a sampler
    GLuint shadowSampler = 0;                  // filtered depth comparisons
    bool shadowMapHasCasters = false;  // false: nothing to sample, every lit surface is in the light
    GLint skyTop = -1, skyBottom = -1, spriteSize = -1, spriteTex = -1;
    GLuint emptyVao = 0, spriteVao = 0, spriteVbo = 0, spriteIbo = 0;
    size_t spriteQuadCapacity = 0;
    GLuint white = 0, black = 0;
    std::unordered_map<int64_t, GLMesh> meshes;
    std::unordered_map<int64_t, GLTexture> textures;
    std::unordered_map<int64_t, GLTarget> targets;
    GLTarget screen;
    RenderPass pass;
    int passStamp = 0;
    const RenderTexture* currentTarget = nullptr;
    bool frontFaceFlipped = false;
    bool skyPending = false;  // the pass's sky is still to be drawn
    // How a masked pass's draws use the stencil (see SetStencilUse).
    enum class StencilUse { Off, Mark, Cover, Keep, Restore };
    StencilUse stencilUse = StencilUse::Off;
    std::vector<float> spriteVerts;

    // The sky at the far plane where nothing has been drawn: depth tested, never written.
    // In a pass masked at level L, the pixels of the pass's region hold L or less, and the ones this
    // level has marked L + 1. Mark: a marking material, where the stencil holds L, raises it to L + 1
    // and writes no colour. Cover: an opaque surface draws over L and L + 1 and sets L (whatever
    // stands in front of a mark takes its pixels back). Keep: drawn over L and L + 1, the stencil
    // kept (transparent surfaces, the sky, sprites). Off: no stencil test (unmasked passes).
    // Restore: where the stencil is marked (not 0), no colour, the stencil back to 0 (a pass that
    // puts a surface's depth back, RenderPass::restoresDepth).
    void SetStencilUse(StencilUse use) {
        if (use == stencilUse) return;
        if (use == StencilUse::Off || stencilUse == StencilUse::Off) {
            if (use == StencilUse::Off) glDisable(GL_STENCIL_TEST);
            else glEnable(GL_STENCIL_TEST);
        }
        auto colourless = [](StencilUse u) { return u == StencilUse::Mark || u == StencilUse::Restore; };
        if (colourless(use) != colourless(stencilUse)) {
            const GLboolean colour = colourless(use) ? GL_FALSE : GL_TRUE;
            glColorMask(colour, colour, colour, colour);
        }
        stencilUse = use;
        if (use == StencilUse::Off) return;
        if (use == StencilUse::Restore) {
            glStencilFunc(GL_NOTEQUAL, 0, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
            return;
        }
        glStencilFunc(use == StencilUse::Mark ? GL_EQUAL : GL_LEQUAL, pass.stencilLevel, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, use == StencilUse::Mark ? GL_INCR : (use == StencilUse::Cover ? GL_REPLACE : GL_KEEP));
    }
    void KeepStencil() {
        if (stencilUse != StencilUse::Off && stencilUse != StencilUse::Restore) SetStencilUse(StencilUse::Keep);
    }
    void DrawPendingSky() {
        if (!skyPending) return;
        skyPending = false;
        KeepStencil();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        UseProgramCounted(skyProgram);
        glUniform4f(skyTop, pass.skyTop.r, pass.skyTop.g, pass.skyTop.b, pass.skyTop.a);
        glUniform4f(skyBottom, pass.skyBottom.r, pass.skyBottom.g, pass.skyBottom.b, pass.skyBottom.a);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    GLuint SolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        GLuint id;
        glGenTextures(1, &id);
        BindTextureCounted(id);
        uint8_t px[4] = {r, g, b, a};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return id;
    }

    bool MakeTarget(GLTarget& t, int w, int h, int depthBits, RenderTextureFormat format, bool depthReadable = false) {
        t.width = w;
        t.height = h;
        glGenFramebuffers(1, &t.fbo);
        BindFramebufferCounted(t.fbo);
        if (format == RenderTextureFormat::Depth) {
            glGenTextures(1, &t.color);
            BindTextureCounted(t.color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.color, 0);
            glDrawBuffer(GL_NONE);
            glReadBuffer(GL_NONE);
            t.depthTexture = true;
        } else {
            glGenTextures(1, &t.color);
            BindTextureCounted(t.color);
            if (format == RenderTextureFormat::RGB565)
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, w, h, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr);
            else
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
            if (depthBits > 0 && depthReadable) {
                glGenTextures(1, &t.depthTex);
                BindTextureCounted(t.depthTex);
                // 24 bits: with a stencil in the same word, sampled as depth alone.
                if (depthBits <= 24)
                    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
                else
                    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                glFramebufferTexture2D(GL_FRAMEBUFFER, depthBits <= 24 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                       GL_TEXTURE_2D, t.depthTex, 0);
            } else if (depthBits > 0) {
                glGenRenderbuffers(1, &t.depth);
                glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
                // 24 and 32 bits: 24 of depth and a stencil in the same word.
                GLenum fmt = depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8;
                glRenderbufferStorage(GL_RENDERBUFFER, fmt, w, h);
                GLenum attach = fmt == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, attach, GL_RENDERBUFFER, t.depth);
            }
        }
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        BindFramebufferCounted(0);
        return ok;
    }

    void FreeTarget(GLTarget& t) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        if (t.depthTex) glDeleteTextures(1, &t.depthTex);
        t = GLTarget{};
    }

    GLTarget* TargetOf(const RenderTexture& rt) {
        auto it = targets.find(rt.GetInstanceID());
        if (it == targets.end() || !rt.IsCreated()) {
            const_cast<RenderTexture&>(rt).Create();
            it = targets.find(rt.GetInstanceID());
            if (it == targets.end()) return nullptr;
        }
        return &it->second;
    }

    // The GL texture to sample for an engine texture (uploading or creating it when needed).
    GLuint TextureOf(const Texture* t) {
        if (!t) return white;
        if (t == currentTarget) return black;  // never sample the image being drawn
        if (auto* rt = dynamic_cast<const RenderTexture*>(t)) {
            GLTarget* target = TargetOf(*rt);
            if (!target) return black;
            if (target->samplerVersion != rt->version() && !target->depthTexture) {
                BindTextureCounted(target->color);
                SetSampling(*rt);
                target->samplerVersion = rt->version();
            }
            return target->color;
        }
        auto* t2 = dynamic_cast<const Texture2D*>(t);
        if (!t2) return white;
        GLTexture& g = textures[t2->GetInstanceID()];
        if (!g.id) glGenTextures(1, &g.id);
        if (g.version != t2->version()) {
            BindTextureCounted(g.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width(), t2->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t2->pixels32().data());
            SetSampling(*t2);
            g.version = t2->version();
        }
        return g.id;
    }

    GLMesh* MeshOf(const Mesh& m) {
        GLMesh& g = meshes[m.GetInstanceID()];
        if (g.version == m.version()) return &g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            const GLsizei stride = 12 * sizeof(float);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        }
        size_t n = m.vertices().size();
        std::vector<float> data(n * 12);
        bool hasN = m.normals().size() == n, hasUV = m.uv().size() == n, hasC = m.colors().size() == n;
        for (size_t i = 0; i < n; ++i) {
            float* d = &data[i * 12];
            const Vector3& p = m.vertices()[i];
            d[0] = p.x, d[1] = p.y, d[2] = p.z;
            Vector3 nn = hasN ? m.normals()[i] : Vector3::up();
            d[3] = nn.x, d[4] = nn.y, d[5] = nn.z;
            Vector2 uv = hasUV ? m.uv()[i] : Vector2();
            d[6] = uv.x, d[7] = uv.y;
            Color c = hasC ? m.colors()[i] : Color::white();
            d[8] = c.r, d[9] = c.g, d[10] = c.b, d[11] = c.a;
        }
        std::vector<uint32_t> indices;
        g.ranges.clear();
        for (int s = 0; s < m.subMeshCount(); ++s) {
            const auto& idx = m.GetIndices(s);
            g.ranges.push_back({static_cast<int>(indices.size()), static_cast<int>(idx.size()),
                                m.GetTopology(s) == MeshTopology::Lines ? GLenum(GL_LINES) : GLenum(GL_TRIANGLES)});
            indices.insert(indices.end(), idx.begin(), idx.end());
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, data.size() * sizeof(float), data.data(), GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(), GL_DYNAMIC_DRAW);
        g.version = m.version();
        return &g;
    }

    // The program of that kind and features, compiled on first use; nothing when it does not compile.
    MeshProgram* ProgramFor(ShaderKind kind, uint32_t features, std::string* failure = nullptr) {
        const uint32_t key = static_cast<uint32_t>(kind) << 8 | features;
        auto found = programs.find(key);
        if (found != programs.end()) return found->second.id ? &found->second : nullptr;
        MeshProgram& p = programs[key];
        std::string error;
        const std::string def = ProgramDefines(KindDefine(kind), features);
        GLuint id = Link(header + def + kMeshVertex, header + def + kMeshFragment, error);
        if (!id) {
            Log::Error(std::string("Shader ") + KindDefine(kind) + " (features " + std::to_string(features) +
                       ") did not compile: " + error);
            if (failure) *failure = error;
            return nullptr;
        }
        p.id = id;
        auto loc = [id](const char* n) { return glGetUniformLocation(id, n); };
        p.model = loc("uModel");
        p.normalMatrix = loc("uNormalMatrix");
        p.view = loc("uView");
        p.proj = loc("uProj");
        p.st = loc("_MainTex_ST");
        p.color = loc("_Color");
        p.mainTex = loc("_MainTex");
        p.sliceCentre = loc("sliceCentre");
        p.sliceNormal = loc("sliceNormal");
        p.displayMask = loc("displayMask");
        p.fogColor = loc("uFogColor");
        p.fogParams = loc("uFogParams");
        p.ambient = loc("uAmbient");
        p.lightDir = loc("uLightDir");
        p.lightColor = loc("uLightColor");
        p.viewport = loc("uViewport");
        p.shadowMatrix = loc("uShadowMatrix");
        p.shadowNormalOffset = loc("uShadowNormalOffset");
        p.shadowMap = loc("uShadowMap");
        p.shadowStrength = loc("uShadowStrength");
        p.shadowDistance = loc("uShadowDistance");
        p.shadowTexel = loc("uShadowTexel");
        p.albedo = loc("_Albedo");
        p.renderingMode = loc("_RenderingMode");
        p.shineTexture = loc("_ShineTexture");
        p.shineST = loc("_ShineTexture_ST");
        p.hologramColor = loc("_HologramColor");
        p.shineIntensity = loc("_ShineIntensity");
        p.time = loc("uTime");
        return &p;
    }

    void LoadFrameUniforms(MeshProgram& p) {
        const RenderPass& r = pass;
        glUniformMatrix4fv(p.view, 1, GL_FALSE, r.view.data());
        glUniformMatrix4fv(p.proj, 1, GL_FALSE, r.projection.data());
        glUniform4f(p.fogColor, r.fogColor.r, r.fogColor.g, r.fogColor.b, r.fogColor.a);
        glUniform3f(p.fogParams, r.fogDensity, r.fogStart, r.fogEnd);
        glUniform3f(p.ambient, r.ambient.r, r.ambient.g, r.ambient.b);
        Vector3 l = r.lightDirection.normalized();
        glUniform3f(p.lightDir, l.x, l.y, l.z);
        glUniform3f(p.lightColor, r.lightColor.r, r.lightColor.g, r.lightColor.b);
        glUniform4f(p.viewport, float(r.viewport[0]), float(r.viewport[1]), float(r.viewport[2]), float(r.viewport[3]));
        glUniform1i(p.mainTex, 0);
        if (p.time >= 0) {
            glUniform1f(p.time, Time::time());
            glUniform1i(p.shineTexture, 2);
        }
        if (p.shadowMatrix >= 0) {
            // Bias from clip space to the map's 0..1 texture and depth range happens in the shader.
            glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, r.shadowMatrix.data());
            p.shadowOffset = r.shadows ? r.shadowNormalOffset : 0.0f;
            glUniform1f(p.shadowNormalOffset, p.shadowOffset);
            glUniform1i(p.shadowMap, 1);
            glUniform1f(p.shadowStrength, r.shadowStrength);
            glUniform1f(p.shadowDistance, std::max(r.shadowDistance, 1e-3f));
            float texel = 1.0f / static_cast<float>(std::max(shadowMap.width, 1));
            glUniform2f(p.shadowTexel, texel, texel);
        }
        p.passStamp = passStamp;
        p.lastMaterial = nullptr;
    }

    void LoadMaterial(MeshProgram& p, const Material& m) {
        auto vec = [&](const char* name, const Vector4& fallback) {
            auto it = m.vectors().find(name);
            if (it != m.vectors().end()) return it->second;
            Vector4 g;
            return Shader::TryGetGlobalVector(name, g) ? g : fallback;
        };
        Vector4 c = vec("_Color", {1, 1, 1, 1});
        glUniform4f(p.color, c.x, c.y, c.z, c.w);
        Vector4 st = vec("_MainTex_ST", {1, 1, 0, 0});
        glUniform4f(p.st, st.x, st.y, st.z, st.w);
        Vector4 sc = vec("sliceCentre", {0, 0, 0, 0}), sn = vec("sliceNormal", {0, 0, 0, 0});
        glUniform4f(p.sliceCentre, sc.x, sc.y, sc.z, sc.w);
        glUniform4f(p.sliceNormal, sn.x, sn.y, sn.z, sn.w);
        auto f = m.floats().find("displayMask");
        glUniform1f(p.displayMask, f != m.floats().end() ? f->second : Shader::GetGlobalFloat("displayMask", 1.0f));
        if (p.albedo >= 0) {
            // A textured surface keeps its colour as the albedo.
            Vector4 a = vec("_Albedo", c);
            glUniform4f(p.albedo, a.x, a.y, a.z, a.w);
            Vector4 sst = vec("_ShineTexture_ST", {0, 0, 0, 0}), h = vec("_HologramColor", {0, 0, 0, 0});
            glUniform4f(p.shineST, sst.x, sst.y, sst.z, sst.w);
            glUniform4f(p.hologramColor, h.x, h.y, h.z, h.w);
            auto number = [&](const char* name) {
                auto it = m.floats().find(name);
                return it != m.floats().end() ? it->second : Shader::GetGlobalFloat(name, 0.0f);
            };
            glUniform1f(p.renderingMode, number("_RenderingMode"));
            glUniform1f(p.shineIntensity, number("_ShineIntensity"));
        }
        p.lastMaterial = &m;
        p.lastMaterialVersion = m.version();
        p.lastGlobals = Shader::globalsVersion();
    }
};

GLBackend::GLBackend() : _impl(std::make_unique<Impl>()) {}

std::unique_ptr<GLBackend> GLBackend::Create(int width, int height, bool visible, const std::string& title,
                                             bool vsync, std::string& error) {
    // A new context starts with nothing bound and no query.
    g_counts = {};
    g_program = g_framebuffer = 0;
    std::fill(std::begin(g_textures), std::end(g_textures), 0u);
    g_unit = 0;
    g_countFragments = false;
    g_fragmentQuery = 0;
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    std::unique_ptr<GLBackend> b(new GLBackend());
    Impl& s = *b->_impl;
    s.visible = visible;
    Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    s.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!s.window) {
        error = std::string("window: ") + SDL_GetError();
        return nullptr;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        return nullptr;
    }
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);

    s.header = "#version 330 core\n";
    const std::string& header = s.header;
    // The most general variant of every kind is made now, so a driver that cannot compile them fails
    // here; the others as draws first need them.
    for (int k = 0; k < static_cast<int>(ShaderKind::Count); ++k) {
        auto kind = static_cast<ShaderKind>(k);
        if (Shader::IsImageEffect(kind)) continue;  // full-screen passes only
        uint32_t features = kTextured | kSliced | (1u << kFogShift) | (kind == ShaderKind::Lit ? 2u << kShadowShift : 0u);
        if (!s.ProgramFor(kind, features, &error)) {
            error = "shader " + std::string(KindDefine(kind)) + ": " + error;
            return nullptr;
        }
    }
    for (int sliced = 0; sliced < 2; ++sliced) {
        DepthProgram& d = s.depthPrograms[sliced];
        std::string def = std::string("#define HAS_SLICE ") + (sliced ? "1" : "0") + "\n";
        d.id = Link(header + kDepthVertex, header + def + kDepthFragment, error);
        if (!d.id) {
            error = "shadow depth shader: " + error;
            return nullptr;
        }
        d.model = glGetUniformLocation(d.id, "uModel");
        d.lightViewProj = glGetUniformLocation(d.id, "uLightViewProj");
        d.sliceCentre = glGetUniformLocation(d.id, "sliceCentre");
        d.sliceNormal = glGetUniformLocation(d.id, "sliceNormal");
    }
    // Each comparison blends the results of the 2x2 nearest texels, so even one sample gives an
    // edge a texel wide instead of stair steps.
    glGenSamplers(1, &s.shadowSampler);
    glSamplerParameteri(s.shadowSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(s.shadowSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(s.shadowSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(s.shadowSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(s.shadowSampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glSamplerParameteri(s.shadowSampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    s.skyProgram = Link(header + kSkyVertex, header + kSkyFragment, error);
    s.spriteProgram = s.skyProgram ? Link(header + kSpriteVertex, header + kSpriteFragment, error) : 0;
    s.maskedClearProgram = s.spriteProgram ? Link(header + kSkyVertex, header + kMaskedClearFragment, error) : 0;
    if (!s.skyProgram || !s.spriteProgram || !s.maskedClearProgram) {
        error = "shader: " + error;
        return nullptr;
    }
    for (auto [program, fragment] : {std::pair<ImageProgram*, const char*>{&s.imageCopy, kImageCopyFragment},
                                     std::pair<ImageProgram*, const char*>{&s.depthWave, kDepthWaveFragment}}) {
        program->id = Link(header + kImageVertex, header + fragment, error);
        if (!program->id) {
            error = "image effect shader: " + error;
            return nullptr;
        }
        auto loc = [id = program->id](const char* n) { return glGetUniformLocation(id, n); };
        program->mainTex = loc("_MainTex");
        program->depthTex = loc("_CameraDepthTexture");
        program->hasDepth = loc("uHasDepth");
        program->inverseProjection = loc("uInverseProjection");
        program->waveDistance = loc("_WaveDistance");
        program->waveWidth = loc("_WaveWidth");
        program->waveColor = loc("_WaveColor");
    }
    s.skyTop = glGetUniformLocation(s.skyProgram, "uTop");
    s.skyBottom = glGetUniformLocation(s.skyProgram, "uBottom");
    s.maskedClearColor = glGetUniformLocation(s.maskedClearProgram, "uColor");
    s.spriteSize = glGetUniformLocation(s.spriteProgram, "uSize");
    s.spriteTex = glGetUniformLocation(s.spriteProgram, "uTex");
    glGenVertexArrays(1, &s.emptyVao);
    glGenVertexArrays(1, &s.spriteVao);
    glGenBuffers(1, &s.spriteVbo);
    glGenBuffers(1, &s.spriteIbo);
    glBindVertexArray(s.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);
    s.white = s.SolidTexture(255, 255, 255, 255);
    s.black = s.SolidTexture(0, 0, 0, 255);
    if (!s.MakeTarget(s.screen, width, height, 24, RenderTextureFormat::ARGB32)) {
        error = "the screen image could not be created";
        return nullptr;
    }
    // A one-texel map until the first shadow pass, so the lit programs' shadow sampler always has a
    // depth texture behind it.
    if (!s.MakeTarget(s.shadowMap, 1, 1, 0, RenderTextureFormat::Depth)) {
        error = "the shadow map could not be created";
        return nullptr;
    }
    glFrontFace(GL_CW);  // the engine's front faces wind clockwise
    glCullFace(GL_BACK);
    return b;
}

GLBackend::~GLBackend() {
    Impl& s = *_impl;
    if (s.context) {
        SDL_GL_MakeCurrent(s.window, s.context);
        for (auto& [id, m] : s.meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (auto& [id, t] : s.textures) glDeleteTextures(1, &t.id);
        for (auto& [id, t] : s.targets) s.FreeTarget(t);
        s.FreeTarget(s.screen);
        s.FreeTarget(s.shadowMap);
        for (auto& [key, p] : s.programs)
            if (p.id) glDeleteProgram(p.id);
        for (DepthProgram& d : s.depthPrograms)
            if (d.id) glDeleteProgram(d.id);
        if (s.imageCopy.id) glDeleteProgram(s.imageCopy.id);
        if (s.depthWave.id) glDeleteProgram(s.depthWave.id);
        if (s.maskedClearProgram) glDeleteProgram(s.maskedClearProgram);
        if (s.shadowSampler) glDeleteSamplers(1, &s.shadowSampler);
        SDL_GL_DeleteContext(s.context);
    }
    if (s.window) SDL_DestroyWindow(s.window);
}

std::string GLBackend::description() const {
    return std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " | " +
           reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

bool GLBackend::CreateTarget(const RenderTexture& rt) {
    Impl& s = *_impl;
    auto it = s.targets.find(rt.GetInstanceID());
    if (it != s.targets.end()) s.FreeTarget(it->second);
    GLTarget t;
    if (!s.MakeTarget(t, rt.width(), rt.height(), rt.depth(), rt.format(), rt.depthReadable())) {
        s.FreeTarget(t);
        Log::Error("Render texture '" + rt.name() + "' could not be created");
        s.targets.erase(rt.GetInstanceID());
        return false;
    }
    s.targets[rt.GetInstanceID()] = t;
    return true;
}

void GLBackend::ReleaseTarget(const RenderTexture& rt) {
    auto it = _impl->targets.find(rt.GetInstanceID());
    if (it == _impl->targets.end()) return;
    _impl->FreeTarget(it->second);
    _impl->targets.erase(it);
}

void GLBackend::Forget(int64_t id) {
    Impl& s = *_impl;
    if (auto it = s.meshes.find(id); it != s.meshes.end()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        s.meshes.erase(it);
    }
    if (auto it = s.textures.find(id); it != s.textures.end()) {
        glDeleteTextures(1, &it->second.id);
        s.textures.erase(it);
    }
    if (auto it = s.targets.find(id); it != s.targets.end()) {
        s.FreeTarget(it->second);
        s.targets.erase(it);
    }
}

const BackendCounts& GLBackend::counts() const { return g_counts; }
void GLBackend::ResetCounts() { g_counts = {}; }
void GLBackend::SetCountFragments(bool on) {
    g_countFragments = on;
    if (on && !g_fragmentQuery) glGenQueries(1, &g_fragmentQuery);
}

void GLBackend::BeginPass(const RenderPass& pass) {
    Impl& s = *_impl;
    if (g_countFragments) glBeginQuery(GL_SAMPLES_PASSED, g_fragmentQuery);
    s.pass = pass;
    ++s.passStamp;
    s.currentTarget = pass.target;
    GLuint fbo = s.screen.fbo;
    if (pass.target) {
        GLTarget* t = s.TargetOf(*pass.target);
        fbo = t ? t->fbo : s.screen.fbo;
    }
    BindFramebufferCounted(fbo);
    const int* v = pass.viewport;
    glViewport(v[0], v[1], v[2], v[3]);
    glEnable(GL_SCISSOR_TEST);
    const int* c = pass.scissored ? pass.scissor : v;
    glScissor(c[0], c[1], c[2], c[3]);
    GLbitfield clear = 0;
    // The sky (a gradient; a clear gives its bottom colour) is drawn behind the opaque surfaces once
    // they are in, so only the pixels they leave are shaded twice.
    s.skyPending = pass.drawSky && !(pass.skyTop == pass.skyBottom);
    // A clear of part of the target is a quad of its own; the sky then colours every pixel that no
    // surface does, so clearing the colour too would only shade them twice.
    const bool clearColor = pass.clearColor && !(s.skyPending && pass.scissored && pass.clearDepth);
    s.SetStencilUse(Impl::StencilUse::Off);
    if (pass.stencilMasked) {
        s.SetStencilUse(Impl::StencilUse::Keep);
        glStencilMask(0xFF);
    }
    if (pass.stencilMasked && pass.stencilLevel > 0) {
        glStencilFunc(GL_EQUAL, pass.stencilLevel, 0xFF);  // this level's pixels only (none is marked yet)
        // Cleared only where the stencil holds the level: one triangle at the far plane over the
        // viewport, the stencil kept.
        // With the sky still to come and the depth cleared, that triangle is the sky itself: it
        // depends on nothing but the pixel's place, so the surfaces drawn next cover it as the sky
        // drawn after them would have shown around them. One draw instead of two for every level of
        // a portal's tunnel; the sky is shaded under the surfaces too, which costs far less here.
        const bool skyNow = s.skyPending && pass.clearDepth;
        if (clearColor || pass.clearDepth) {
            const GLboolean colour = clearColor || skyNow ? GL_TRUE : GL_FALSE;
            glColorMask(colour, colour, colour, colour);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_ALWAYS);
            glDepthMask(pass.clearDepth ? GL_TRUE : GL_FALSE);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            if (skyNow) {
                s.skyPending = false;
                UseProgramCounted(s.skyProgram);
                glUniform4f(s.skyTop, pass.skyTop.r, pass.skyTop.g, pass.skyTop.b, pass.skyTop.a);
                glUniform4f(s.skyBottom, pass.skyBottom.r, pass.skyBottom.g, pass.skyBottom.b, pass.skyBottom.a);
            } else {
                UseProgramCounted(s.maskedClearProgram);
                glUniform4f(s.maskedClearColor, pass.background.r, pass.background.g, pass.background.b, pass.background.a);
            }
            glBindVertexArray(s.emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
        glStencilFunc(GL_LEQUAL, pass.stencilLevel, 0xFF);  // back to what Keep tests
    } else {
        if (clearColor) {
            glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        if (pass.clearDepth) {
            // The stencil (to 0) goes with the depth: a depth buffer that shares its words with a
            // stencil is then filled outright instead of read and masked word by word.
            glDepthMask(GL_TRUE);
            glStencilMask(0xFF);
            glClearStencil(0);
            clear |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        } else if (pass.stencilMasked && !pass.stencilUnmarked) {
            glClearStencil(0);  // the outermost level of a masked drawing starts from an unmarked stencil
            clear |= GL_STENCIL_BUFFER_BIT;
        }
        if (clear) glClear(clear);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (pass.restoresDepth) {
        s.SetStencilUse(Impl::StencilUse::Restore);
        glStencilMask(0xFF);
        if (pass.stencilUnmarked) glStencilFunc(GL_ALWAYS, 0, 0xFF);  // wherever the draws cover
        glDepthFunc(GL_ALWAYS);
    }
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    s.frontFaceFlipped = false;
    // Unit 1 holds the sun's depth for the lit programs; everything else samples unit 0.
    ActiveTextureCounted(GL_TEXTURE1);
    BindTextureCounted(s.shadowMap.color);
    glBindSampler(1, s.shadowSampler);
    ActiveTextureCounted(GL_TEXTURE0);
}

void GLBackend::DrawShadowMap(const ShadowMapPass& pass, const std::vector<DrawCommand>& casters) {
    Impl& s = *_impl;
    // Nothing casts: no pass at all (each extra target costs a software rasteriser a sync).
    s.shadowMapHasCasters = !casters.empty();
    if (casters.empty()) return;
    int res = std::max(pass.resolution, 1);
    // Unbound while drawn into, so no program can read the image being written.
    ActiveTextureCounted(GL_TEXTURE1);
    BindTextureCounted(0);
    ActiveTextureCounted(GL_TEXTURE0);
    if (s.shadowMap.width != res) {
        s.FreeTarget(s.shadowMap);
        if (!s.MakeTarget(s.shadowMap, res, res, 0, RenderTextureFormat::Depth)) {
            Log::Error("The " + std::to_string(res) + " texel shadow map could not be created");
            s.FreeTarget(s.shadowMap);
            s.MakeTarget(s.shadowMap, 1, 1, 0, RenderTextureFormat::Depth);
        }
    }
    BindFramebufferCounted(s.shadowMap.fbo);
    glViewport(0, 0, s.shadowMap.width, s.shadowMap.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Both sides drawn: single-sided quads and planes cast too. The slope-scaled offset keeps
    // surfaces at a grazing angle to the light from shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    for (DepthProgram& d : s.depthPrograms) {
        UseProgramCounted(d.id);
        glUniformMatrix4fv(d.lightViewProj, 1, GL_FALSE, pass.viewProjection.data());
    }
    const DepthProgram* program = &s.depthPrograms[1];
    const Material* lastMaterial = nullptr;
    for (const DrawCommand& cmd : casters) {
        if (!cmd.mesh || !cmd.material) continue;
        GLMesh* mesh = s.MeshOf(*cmd.mesh);
        if (cmd.submesh < 0 || cmd.submesh >= static_cast<int>(mesh->ranges.size())) continue;
        const auto& range = mesh->ranges[cmd.submesh];
        if (range.count == 0 || range.mode != GL_TRIANGLES) continue;
        if (cmd.material != lastMaterial) {
            const DepthProgram* wanted = &s.depthPrograms[CutsSomething(*cmd.material) ? 1 : 0];
            if (wanted != program) {
                program = wanted;
                UseProgramCounted(program->id);
            }
            if (program->sliceNormal >= 0) {
                auto vec = [&](const char* name) {
                    auto it = cmd.material->vectors().find(name);
                    if (it != cmd.material->vectors().end()) return it->second;
                    Vector4 g;
                    return Shader::TryGetGlobalVector(name, g) ? g : Vector4(0, 0, 0, 0);
                };
                Vector4 sc = vec("sliceCentre"), sn = vec("sliceNormal");
                glUniform4f(program->sliceCentre, sc.x, sc.y, sc.z, sc.w);
                glUniform4f(program->sliceNormal, sn.x, sn.y, sn.z, sn.w);
            }
            lastMaterial = cmd.material;
        }
        glUniformMatrix4fv(program->model, 1, GL_FALSE, cmd.model.data());
        glBindVertexArray(mesh->vao);
        glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(range.first) * sizeof(uint32_t)));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    BindFramebufferCounted(s.screen.fbo);
}

void GLBackend::Draw(const DrawCommand& cmd) {
    Impl& s = *_impl;
    const Material& mat = *cmd.material;
    ShaderKind kind = mat.shader()->kind();
    if (Shader::IsImageEffect(kind)) return;  // an image-effect shader draws no meshes
    GLMesh* mesh = s.MeshOf(*cmd.mesh);
    if (cmd.submesh < 0 || cmd.submesh >= static_cast<int>(mesh->ranges.size())) return;
    const auto& range = mesh->ranges[cmd.submesh];
    if (range.count == 0) return;
    auto tex = mat.textures().find("_MainTex");
    const Texture* mainTexture = tex == mat.textures().end() ? nullptr : tex->second.get();
    uint32_t features = (mainTexture ? kTextured : 0u) | (CutsSomething(mat) ? kSliced : 0u) | (cmd.tinted ? kTinted : 0u);
    if (kind == ShaderKind::Lit && s.pass.shadows && s.shadowMapHasCasters && cmd.receiveShadows)
        features |= (s.pass.softShadows ? 2u : 1u) << kShadowShift;
    if (s.pass.fog) features |= static_cast<uint32_t>(std::clamp(s.pass.fogMode, 0, 3)) << kFogShift;
    MeshProgram* program = s.ProgramFor(kind, features);
    if (!program) return;
    MeshProgram& p = *program;
    const bool transparent = mat.shader()->transparent() || mat.renderQueue() >= 2500;
    if (transparent) s.DrawPendingSky();  // blended over what is behind it, the sky included
    if (s.pass.stencilMasked)
        s.SetStencilUse(mat.marksStencil() || s.pass.marksOnly ? Impl::StencilUse::Mark
                                           : (transparent ? Impl::StencilUse::Keep : Impl::StencilUse::Cover));
    UseProgramCounted(p.id);
    if (p.passStamp != s.passStamp) s.LoadFrameUniforms(p);
    if (p.lastMaterial != &mat || p.lastMaterialVersion != mat.version() || p.lastGlobals != Shader::globalsVersion())
        s.LoadMaterial(p, mat);
    if (p.shadowMatrix >= 0 && s.pass.shadows) {
        const float offset = s.pass.shadowNormalOffset + cmd.inset;
        if (offset != p.shadowOffset) glUniform1f(p.shadowNormalOffset, p.shadowOffset = offset);
    }
    glUniformMatrix4fv(p.model, 1, GL_FALSE, cmd.model.data());
    // Normals go through the inverse transpose so non-uniform scale keeps them perpendicular.
    Matrix4x4 inv = cmd.model.inverse();
    float nm[9] = {inv(0, 0), inv(1, 0), inv(2, 0), inv(0, 1), inv(1, 1), inv(2, 1), inv(0, 2), inv(1, 2), inv(2, 2)};
    glUniformMatrix3fv(p.normalMatrix, 1, GL_TRUE, nm);  // the inverse read row by row: its transpose
    ActiveTextureCounted(GL_TEXTURE0);
    BindTextureCounted(s.TextureOf(mainTexture));
    if (kind == ShaderKind::Shine) {
        auto shine = mat.textures().find("_ShineTexture");
        ActiveTextureCounted(GL_TEXTURE2);
        BindTextureCounted(s.TextureOf(shine == mat.textures().end() ? nullptr : shine->second.get()));
        ActiveTextureCounted(GL_TEXTURE0);
    }

    if (transparent && !s.pass.restoresDepth) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    bool lines = range.mode == GL_LINES;
    CullMode cull = lines || kind == ShaderKind::Particles ? CullMode::Off : mat.cullMode();
    if (cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == CullMode::Front ? GL_FRONT : GL_BACK);
    }
    // A mirrored placement turns the winding around.
    float det = cmd.model(0, 0) * (cmd.model(1, 1) * cmd.model(2, 2) - cmd.model(1, 2) * cmd.model(2, 1)) -
                cmd.model(0, 1) * (cmd.model(1, 0) * cmd.model(2, 2) - cmd.model(1, 2) * cmd.model(2, 0)) +
                cmd.model(0, 2) * (cmd.model(1, 0) * cmd.model(2, 1) - cmd.model(1, 1) * cmd.model(2, 0));
    bool flip = det < 0;
    if (flip != s.frontFaceFlipped) {
        glFrontFace(flip ? GL_CCW : GL_CW);
        s.frontFaceFlipped = flip;
    }
    glBindVertexArray(mesh->vao);
    glDrawElements(range.mode, range.count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(range.first) * sizeof(uint32_t)));
}

void GLBackend::DrawSprites(const SpriteBatch& batch) {
    Impl& s = *_impl;
    s.DrawPendingSky();
    s.KeepStencil();
    std::vector<size_t> order = batch.DrawOrder();
    if (order.empty()) return;
    const auto& items = batch.items();
    if (order.size() > s.spriteQuadCapacity) {
        s.spriteQuadCapacity = std::max(order.size(), s.spriteQuadCapacity * 2);
        std::vector<uint32_t> idx(s.spriteQuadCapacity * 6);
        for (size_t q = 0; q < s.spriteQuadCapacity; ++q) {
            uint32_t b = static_cast<uint32_t>(q * 4);
            uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::memcpy(&idx[q * 6], quad, sizeof quad);
        }
        glBindVertexArray(s.spriteVao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.spriteIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(uint32_t), idx.data(), GL_STATIC_DRAW);
    }
    auto& v = s.spriteVerts;
    v.clear();
    v.reserve(order.size() * 36);
    for (size_t i : order) {
        const SpriteQuad& q = items[i].quad;
        for (int c = 0; c < 4; ++c) {
            const Color& col = q.colors[c];
            v.insert(v.end(), {q.corners[c].x, q.corners[c].y, q.uvs[c].x, q.uvs[c].y, col.r, col.g, col.b, col.a,
                               items[i].grayscale});
        }
    }
    const int* vp = s.pass.viewport;
    glBindVertexArray(s.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, v.size() * sizeof(float), v.data(), GL_STREAM_DRAW);
    UseProgramCounted(s.spriteProgram);
    glUniform2f(s.spriteSize, float(vp[2]), float(vp[3]));
    glUniform1i(s.spriteTex, 0);
    ActiveTextureCounted(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    size_t start = 0;
    while (start < order.size()) {
        const auto& first = items[order[start]];
        size_t end = start + 1;
        while (end < order.size()) {
            const auto& it = items[order[end]];
            if (it.texture != first.texture || it.clipped != first.clipped || !(it.clip == first.clip)) break;
            ++end;
        }
        if (first.clipped) {
            // Clip rectangles are top-left based; GL scissors count from the bottom.
            int x = vp[0] + static_cast<int>(std::floor(first.clip.x));
            int y = vp[1] + vp[3] - static_cast<int>(std::ceil(first.clip.yMax()));
            glScissor(x, y, std::max(0, static_cast<int>(std::ceil(first.clip.width))),
                      std::max(0, static_cast<int>(std::ceil(first.clip.height))));
        } else {
            const int* c = s.pass.scissored ? s.pass.scissor : vp;
            glScissor(c[0], c[1], c[2], c[3]);
        }
        BindTextureCounted(s.TextureOf(first.texture));
        ++g_counts.spriteDraws;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(start * 6 * sizeof(uint32_t)));
        start = end;
    }
    const int* c = s.pass.scissored ? s.pass.scissor : vp;
    glScissor(c[0], c[1], c[2], c[3]);
    glEnable(GL_DEPTH_TEST);
}

void GLBackend::Blit(const BlitPass& pass) {
    Impl& s = *_impl;
    if (!pass.source || pass.source == pass.target) return;
    GLTarget* source = s.TargetOf(*pass.source);
    if (!source || source->depthTexture) return;
    GLuint fbo = s.screen.fbo;
    if (pass.target) {
        GLTarget* t = s.TargetOf(*pass.target);
        if (!t) return;
        fbo = t->fbo;
    }
    const GLuint sourceColor = source->color;
    GLuint depth = 0;
    if (pass.depth)
        if (GLTarget* d = s.TargetOf(*pass.depth)) depth = d->depthTex;
    const Material* m = pass.material;
    const bool wave = m && m->shader() && m->shader()->kind() == ShaderKind::DepthWave;
    const ImageProgram& p = wave ? s.depthWave : s.imageCopy;
    BindFramebufferCounted(fbo);
    const int* v = pass.viewport;
    glViewport(v[0], v[1], v[2], v[3]);
    glEnable(GL_SCISSOR_TEST);
    const int* written = pass.scissored ? pass.scissor : v;
    glScissor(written[0], written[1], written[2], written[3]);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    UseProgramCounted(p.id);
    ActiveTextureCounted(GL_TEXTURE0);
    BindTextureCounted(sourceColor);
    glUniform1i(p.mainTex, 0);
    if (wave) {
        // Unit 3: units 0-2 belong to the mesh programs, and unit 1 has the shadow comparison sampler.
        ActiveTextureCounted(GL_TEXTURE3);
        BindTextureCounted(depth ? depth : s.white);
        ActiveTextureCounted(GL_TEXTURE0);
        glUniform1i(p.depthTex, 3);
        glUniform1i(p.hasDepth, depth ? 1 : 0);
        glUniformMatrix4fv(p.inverseProjection, 1, GL_FALSE, pass.inverseProjection.data());
        auto number = [&](const char* name, float fallback) {
            auto it = m->floats().find(name);
            return it != m->floats().end() ? it->second : Shader::GetGlobalFloat(name, fallback);
        };
        glUniform1f(p.waveDistance, number("_WaveDistance", 0.0f));
        glUniform1f(p.waveWidth, number("_WaveWidth", 2.0f));
        auto colour = m->vectors().find("_WaveColor");
        const Vector4 c = colour != m->vectors().end() ? colour->second : Vector4(0.2f, 1.0f, 0.85f, 1.0f);
        glUniform4f(p.waveColor, c.x, c.y, c.z, c.w);
    }
    glBindVertexArray(s.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (wave) {
        ActiveTextureCounted(GL_TEXTURE3);
        BindTextureCounted(0);
        ActiveTextureCounted(GL_TEXTURE0);
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void GLBackend::EndPass() {
    Impl& s = *_impl;
    s.DrawPendingSky();
    s.SetStencilUse(Impl::StencilUse::Off);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    s.currentTarget = nullptr;
    if (g_countFragments) {
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint64 passed = 0;
        glGetQueryObjectui64v(g_fragmentQuery, GL_QUERY_RESULT, &passed);
        g_counts.fragments += static_cast<int64_t>(passed);
    }
}

bool GLBackend::ReadPixels(const RenderTexture* target, int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
    Impl& s = *_impl;
    GLTarget* t = &s.screen;
    if (target) {
        auto it = s.targets.find(target->GetInstanceID());
        if (it == s.targets.end() || it->second.depthTexture) return false;
        t = &it->second;
    }
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > t->width || y + h > t->height) return false;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

void GLBackend::Present() {
    Impl& s = *_impl;
    if (!s.visible) return;  // nothing on a display to show it
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.screen.width, s.screen.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    BindFramebufferCounted(0);
    SDL_GL_SwapWindow(s.window);
}

void GLBackend::Resize(int width, int height) {
    Impl& s = *_impl;
    if (width == s.screen.width && height == s.screen.height) return;
    s.FreeTarget(s.screen);
    s.MakeTarget(s.screen, width, height, 24, RenderTextureFormat::ARGB32);
}

}  // namespace vb
