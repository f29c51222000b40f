#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace vb {

class Shader;
class Texture;

// Which faces of a surface are not drawn: the ones turned away from the camera (the default), the
// ones turned towards it, or none (both sides drawn, as for a tunnel seen from inside).
enum class CullMode { Off = 0, Front = 1, Back = 2 };
VB_ENUM_NAMES(CullMode, {CullMode::Off, "Off"}, {CullMode::Front, "Front"}, {CullMode::Back, "Back"})

// A shader with property values. Properties are set by name; floats (and ints, stored as floats),
// vectors (and colours) and textures are separate tables. Shared between renderers with
// std::shared_ptr; Clone() makes a per-object copy.
class Material : public Object, public std::enable_shared_from_this<Material> {
public:
    explicit Material(Shader* shader);
    // By shader name ("Unlit/Color", "Standard", ...); an unknown name falls back to "Unlit/Color".
    explicit Material(const std::string& shaderName);
    std::shared_ptr<Material> Clone() const;

    Shader* shader() const { return _shader; }
    void SetShader(Shader* shader);

    // "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    // "_MainTex" and its offset/scale "_MainTex_ST" (x, y scale; z, w offset).
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureScale() const;
    Vector2 mainTextureOffset() const;
    void SetMainTextureScale(const Vector2& s);
    void SetMainTextureOffset(const Vector2& o);

    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetInt(const std::string& name, int v) { SetFloat(name, static_cast<float>(v)); }
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    void SetColor(const std::string& name, const Color& c) { SetVector(name, {c.r, c.g, c.b, c.a}); }
    Color GetColor(const std::string& name) const;
    void SetVector(const std::string& name, const Vector4& v);
    Vector4 GetVector(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    bool HasProperty(const std::string& name) const;

    // "_Cull" (a CullMode number): which faces are left out; Back unless set.
    CullMode cullMode() const;
    void SetCullMode(CullMode mode) { SetFloat("_Cull", static_cast<float>(mode)); }

    // Drawing order: lower first; 2000 opaque (default), 3000 and up transparent (back to front).
    int renderQueue() const;
    void SetRenderQueue(int queue) { _renderQueue = queue; }

    // Whether drawing marks the stencil instead of colouring: under a camera drawing masked by the
    // stencil (Camera::SetStencilLevel) the material writes depth and raises the stencil by one where
    // it is drawn, no colour; an opaque surface drawn in front of it later takes those pixels back.
    // Elsewhere it draws as it would without the mark. Off by default.
    bool marksStencil() const { return _marksStencil; }
    void SetMarksStencil(bool marks);

    const std::map<std::string, float>& floats() const { return _floats; }
    const std::map<std::string, Vector4>& vectors() const { return _vectors; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return _textures; }
    // Grows with every change.
    uint64_t version() const { return _version; }

private:
    Shader* _shader = nullptr;
    int _renderQueue = -1;  // -1: the shader's
    bool _marksStencil = false;
    std::map<std::string, float> _floats;
    std::map<std::string, Vector4> _vectors;
    std::map<std::string, std::shared_ptr<Texture>> _textures;
    uint64_t _version = 1;
};

}  // namespace vb
