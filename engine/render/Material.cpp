/*
 * Stores a shader together with named floats, vectors and textures in three separate tables. The
 * property setters write a table entry and raise the version, which lets holders of derived copies
 * notice the change; the colour and tiling helpers are views onto vector entries. Getters return a
 * default for an absent name, so HasProperty is the way to tell absent from default.
 */
#include "engine/render/Material.h"

#include <cmath>

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace vb {

// The fallback shader must exist, since its name is read right away.
Material::Material(Shader* shader) : _shader(shader ? shader : Shader::Find("Unlit/Color")) {
    SetName(_shader->name());
    _vectors["_Color"] = {1, 1, 1, 1};
    _vectors["_MainTex_ST"] = {1, 1, 0, 0};
    _floats["displayMask"] = 1.0f;
}

Material::Material(const std::string& shaderName) : Material(Shader::Find(shaderName)) {}

std::shared_ptr<Material> Material::Clone() const {
    // The constructor puts in default properties, but the whole tables are replaced below, so the
    // clone has exactly the source's entries. Textures are shared, not duplicated, and the clone
    // counts its versions from 1.
    auto m = std::make_shared<Material>(_shader);
    m->SetName(name());
    m->_renderQueue = _renderQueue;
    m->_marksStencil = _marksStencil;
    m->_floats = _floats;
    m->_vectors = _vectors;
    m->_textures = _textures;
    return m;
}

void Material::SetMarksStencil(bool marks) {
    if (marks == _marksStencil) return;
    _marksStencil = marks;
    ++_version;
}

void Material::SetShader(Shader* shader) {
    if (!shader) return;
    _shader = shader;
    ++_version;
}

Vector2 Material::mainTextureScale() const {
    Vector4 st = GetVector("_MainTex_ST");
    return {st.x, st.y};
}
Vector2 Material::mainTextureOffset() const {
    Vector4 st = GetVector("_MainTex_ST");
    return {st.z, st.w};
}
void Material::SetMainTextureScale(const Vector2& s) {
    // Scale and offset share one vector, so the other half is read and written back.
    Vector4 st = GetVector("_MainTex_ST");
    SetVector("_MainTex_ST", {s.x, s.y, st.z, st.w});
}
void Material::SetMainTextureOffset(const Vector2& o) {
    Vector4 st = GetVector("_MainTex_ST");
    SetVector("_MainTex_ST", {st.x, st.y, o.x, o.y});
}

void Material::SetFloat(const std::string& name, float v) {
    _floats[name] = v;
    ++_version;
}
float Material::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}
Color Material::GetColor(const std::string& name) const {
    Vector4 v = GetVector(name);
    return {v.x, v.y, v.z, v.w};
}
void Material::SetVector(const std::string& name, const Vector4& v) {
    _vectors[name] = v;
    ++_version;
}
Vector4 Material::GetVector(const std::string& name) const {
    auto it = _vectors.find(name);
    return it == _vectors.end() ? Vector4() : it->second;
}
void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
    _textures[name] = std::move(t);
    ++_version;
}
std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}
bool Material::HasProperty(const std::string& name) const {
    return _floats.count(name) || _vectors.count(name) || _textures.count(name);
}

CullMode Material::cullMode() const {
    auto it = _floats.find("_Cull");
    if (it == _floats.end()) return CullMode::Back;
    // Rounds to the nearest mode; a number other than 0 or 1 means Back.
    int mode = static_cast<int>(std::lround(it->second));
    return mode == 0 ? CullMode::Off : mode == 1 ? CullMode::Front : CullMode::Back;
}

// A negative queue defers to the shader, so it follows a later SetShader.
int Material::renderQueue() const { return _renderQueue >= 0 ? _renderQueue : _shader->renderQueue(); }

}  // namespace vb
