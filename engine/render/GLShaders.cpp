/*
 * Holds the GLSL sources and builds programs from them. KindDefine and ProgramDefines produce the
 * #define lines that choose the branches of the mesh sources, and Link compiles a vertex and a
 * fragment text and joins them into a program. Neither the sources nor the defines contain a
 * #version line, so the text handed to Link needs one ahead of everything else. CutsSomething
 * answers from a material and the global shader values whether a slice plane has any effect, which
 * is what HAS_SLICE is about.
 */
#include "engine/render/GLShaders.h"

#include <string>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace vb::gl {

// One program per shader kind and per combination of the features a draw needs (see Features):
// a software rasteriser runs both sides of every branch, so what a draw does not use is compiled out
// rather than switched off by a uniform. HAS_TEXTURE: _MainTex is sampled (else it reads white);
// HAS_SLICE: the cut's discard (without it the depth test runs before shading); SHADOW_MODE 0 none,
// 1 hard, 2 soft; FOG_MODE 0 off, 1 linear, 2 exp, 3 exp2.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
#if INSTANCED
// One placement per instance (DrawCommand::instances): the model matrix's columns, then the
// normal matrix's.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
#define uModel aModel
#define uNormalMatrix aNormalMatrix
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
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

// The slice discard comes first, then the branch of the kind, then fog. UnlitTexture and
// Transparent have no branch of their own and use the final #else. Lit looks up the shadow map
// only where the surface faces the light, since elsewhere diffuse is already 0. Fog goes by
// distance from the eye, not by depth, and leaves alpha alone: linear fog from 10 to 50 at
// distance 30 gives (50 - 30) / 40 = 0.5, half fog colour. An empty or reversed range becomes a
// hard step at the end distance instead of a division by zero.
const char* const kMeshFragment = R"(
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
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
#if INSTANCED
layout(location = 4) in mat4 aModel;
#define uModel aModel
#else
uniform mat4 uModel;
#endif
uniform mat4 uLightViewProj;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    gl_Position = uLightViewProj * world;
}
)";
// HAS_SLICE as for the mesh programs: without a cut the fragment shader does nothing at all.
const char* const kDepthFragment = R"(
in vec3 vWorld;
uniform vec4 sliceCentre;
uniform vec4 sliceNormal;
void main() {
#if HAS_SLICE
    if (dot(vWorld - sliceCentre.xyz, sliceNormal.xyz) > 0.0) discard;  // the cut part casts nothing
#endif
}
)";

// Three vertices made from gl_VertexID, (-1,-1), (3,-1) and (-1,3), cover the whole viewport
// without a vertex buffer. vHeight is 0 at the bottom edge and 1 at the top; it reaches 2 only at
// the corner outside the view. The depth comes out as exactly 1.0, so a depth test against a
// buffer cleared to 1.0 must accept equal values for the sky to appear.
const char* const kSkyVertex = R"(
out float vHeight;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: behind everything drawn
}
)";
// A height of 0.25 gives three quarters uBottom and one quarter uTop. The gradient follows the
// viewport, not the camera's pitch.
const char* const kSkyFragment = R"(
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() { fragColor = mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0)); }
)";

// A masked pass's clear: where the stencil lets it through, the background colour (when the pass
// clears colour) and the far plane's depth.
const char* const kMaskedClearFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Positions are pixels from the viewport's top-left corner with y downwards, hence the flipped y.
// In an 800 by 600 viewport, (400, 150) becomes (0, 0.5) in clip space. uSize must not be zero.
// The input locations have to agree with the nine floats per vertex that DrawSprites writes.
const char* const kSpriteVertex = R"(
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
// The tint is applied before the grey is computed, so at vGray 1 the tint's hue disappears too:
// white tinted pure red ends as grey 0.299. The weights add up to 1, which keeps white white, and
// alpha is never changed.
const char* const kSpriteFragment = R"(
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
const char* const kImageVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUV = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
// vUV runs from 0 to 1 over the viewport, not over the scissor. A scissored copy therefore writes
// its part of the image in place rather than squeezing the whole image into it, and a viewport of
// another size rescales the image.
const char* const kImageCopyFragment = R"(
in vec2 vUV;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV); }
)";
// A band of colour just inside the wave's distance from the camera, fading towards the camera.
const char* const kDepthWaveFragment = R"(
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

// Each feature macro is written out even when it is 0, because the sources test its value with #if
// and GLSL does not treat an undefined name there as 0. The kind needs no value, being tested with
// defined(). Features 41 (1 + 8 + 32) give HAS_TEXTURE 1, SHADOW_MODE 2 and FOG_MODE 2, with the
// rest 0.
std::string ProgramDefines(const char* kindDefine, uint32_t features) {
    return std::string("#define ") + kindDefine + "\n#define HAS_TEXTURE " + ((features & kTextured) ? "1" : "0") +
           "\n#define HAS_SLICE " + ((features & kSliced) ? "1" : "0") + "\n#define SHADOW_MODE " +
           std::to_string((features >> kShadowShift) & 3) + "\n#define FOG_MODE " +
           std::to_string((features >> kFogShift) & 3) + "\n#define TINTED " + ((features & kTinted) ? "1" : "0") +
           "\n#define INSTANCED " + ((features & kInstanced) ? "1" : "0") + "\n";
}

// Whether the material's cut (its own or the global one) has a normal: a zero normal cuts nothing.
bool CutsSomething(const Material& m) {
    // The material's own entry wins even when it is zero, so a material can opt out of a global
    // cut by setting a zero normal.
    auto it = m.vectors().find("sliceNormal");
    Vector4 n;
    if (it != m.vectors().end()) n = it->second;
    else if (!Shader::TryGetGlobalVector("sliceNormal", n)) return false;
    // w is ignored because the shaders use only xyz. With a zero normal their dot product is 0,
    // never above it, so nothing would be discarded.
    return n.x != 0.0f || n.y != 0.0f || n.z != 0.0f;
}

namespace {

// Returns a shader the caller must delete, or 0 after deleting it here. `error` is written only on
// failure, so success is judged by the return value, not by an empty string.
GLuint Compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to fit, and OpenGL still ends it with a null character.
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// The first failing stage ends the work, so `error` holds one log. Each failure path deletes what
// was created before it, and on success the caller owns the program.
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
    // Deleting an attached shader only marks it; OpenGL frees it together with the program. Doing
    // it before the status check covers both outcomes.
    glDeleteShader(v);
    glDeleteShader(f);
    // Linking can fail although both stages compiled, for instance when a fragment input's type
    // differs from the vertex output of that name.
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

// The names must match the defined() tests in the mesh sources exactly; a misspelt one would still
// compile, but silently take the #else branch. The results are string literals, so callers may
// keep the pointers.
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
        // Count is not a real kind. Without a default case, a compiler with switch warnings
        // enabled can report a kind missing here.
        case ShaderKind::Count: break;
    }
    // Reached for Count or a value outside the enum, which then draws as plain textured geometry.
    return "KIND_UNLIT_TEXTURE";
}

}  // namespace vb::gl
