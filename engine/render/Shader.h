#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector4.h"

namespace vb {

// The built-in ways of shading a surface. Each backend has one program per kind.
enum class ShaderKind {
    UnlitColor,     // "Unlit/Color": flat colour, fog
    UnlitTexture,   // "Unlit/Texture": texture x colour, fog
    Lit,            // "Standard" / "Lit": one directional light, ambient, fog
    Transparent,    // "Transparent": texture x colour, alpha blended, no depth write, fog
    ScreenTexture,  // "Portal/Screen": samples _MainTex at the fragment's screen position
    Particles,      // "Particles": texture x vertex colour x colour, alpha blended
    Lines,          // "Lines": vertex colour x colour, unlit, no fog (debug and line renderers)
    Shine,          // "Pellow/HoopShine": lit _MainTex x _Albedo with a scrolling shine texture added on top
    ImageCopy,      // "ImageEffect/Copy": a full-screen pass (PostProcess::Blit) copying _MainTex
    DepthWave,      // "ImageEffect/DepthWave": a full-screen pass drawing a wave over the camera's depth
    Count
};

// A shader, looked up by name. Every shader takes the properties _Color, _MainTex, _MainTex_ST,
// sliceCentre and sliceNormal (fragments with dot(p - centre, normal) > 0 are cut: the normal points
// into the part cut away; a zero normal cuts nothing); "Portal/Screen" also takes displayMask (0 shows _Color instead of the texture).
// "Pellow/HoopShine" also takes _Albedo (the surface colour), _RenderingMode (0 opaque, 2 faded),
// _ShineTexture, _ShineTexture_ST (xy: scroll speed in texture units a second), _HologramColor (the
// shine's colour) and _ShineIntensity (0 shows no shine).
// The image-effect shaders draw no meshes, only full-screen passes (PostProcess::Blit): they read the
// source image as _MainTex. "ImageEffect/DepthWave" also reads the camera's depth (_CameraDepthTexture)
// and draws a band of _WaveColor (alpha: how strongly) where the distance from the camera is just
// short of _WaveDistance, fading out over _WaveWidth towards the camera; the sky has no depth and no wave.
class Shader : public Object {
public:
    static bool IsImageEffect(ShaderKind kind) { return kind == ShaderKind::ImageCopy || kind == ShaderKind::DepthWave; }

    // The built-in shader of that name; nothing (and a warning) for an unknown name.
    static Shader* Find(const std::string& name);
    static std::vector<std::string> names();

    ShaderKind kind() const { return _kind; }
    bool transparent() const;
    // Whether materials with this shader take the property.
    bool HasProperty(const std::string& name) const;
    // Default queue of materials using it: 2000 opaque, 3000 transparent (drawn back to front).
    int renderQueue() const { return transparent() ? 3000 : 2000; }

    // Values every material sees unless it sets the property itself.
    static void SetGlobalFloat(const std::string& name, float value);
    static void SetGlobalVector(const std::string& name, const Vector4& value);
    static float GetGlobalFloat(const std::string& name, float fallback = 0.0f);
    static bool TryGetGlobalVector(const std::string& name, Vector4& out);
    static void ClearGlobals();
    // Grows whenever a global changes.
    static uint64_t globalsVersion();

    explicit Shader(std::string name, ShaderKind kind);

private:
    ShaderKind _kind;
};

}  // namespace vb
