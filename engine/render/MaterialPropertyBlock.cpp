/*
 * Holds property overrides and merges them with a base material on demand. The setters and Clear
 * raise the version, and Apply compares it, along with the base's identity and version, with what
 * the caller's cache recorded to decide whether the merged copy can be reused. The base itself is
 * never written.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/Material.h"

namespace vb {

void MaterialPropertyBlock::SetFloat(const std::string& name, float v) {
    _floats[name] = v;
    ++_version;
}

void MaterialPropertyBlock::SetVector(const std::string& name, const Vector4& v) {
    _vectors[name] = v;
    ++_version;
}

void MaterialPropertyBlock::SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
    _textures[name] = std::move(t);
    ++_version;
}

float MaterialPropertyBlock::GetFloat(const std::string& name, float fallback) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? fallback : it->second;
}

Vector4 MaterialPropertyBlock::GetVector(const std::string& name, const Vector4& fallback) const {
    auto it = _vectors.find(name);
    return it == _vectors.end() ? fallback : it->second;
}

Color MaterialPropertyBlock::GetColor(const std::string& name, const Color& fallback) const {
    Vector4 v = GetVector(name, {fallback.r, fallback.g, fallback.b, fallback.a});
    return {v.x, v.y, v.z, v.w};
}

bool MaterialPropertyBlock::HasProperty(const std::string& name) const {
    return _floats.count(name) || _vectors.count(name) || _textures.count(name);
}

void MaterialPropertyBlock::Clear() {
    _floats.clear();
    _vectors.clear();
    _textures.clear();
    // The version goes on rising instead of starting over, so a cache made before cannot match by
    // chance.
    ++_version;
}

const Material* MaterialPropertyBlock::Apply(const Material& base, Cache& cache) const {
    // Nothing to override, so no copy is made and the cache is left as it was.
    if (isEmpty()) return &base;
    if (cache.drawn && cache.base == &base && cache.baseVersion == base.version() && cache.blockVersion == _version)
        return cache.drawn.get();
    // Cloning afresh, not patching the old copy, also drops values the block no longer sets.
    cache.drawn = base.Clone();
    for (auto& [n, v] : _floats) cache.drawn->SetFloat(n, v);
    for (auto& [n, v] : _vectors) cache.drawn->SetVector(n, v);
    for (auto& [n, t] : _textures) cache.drawn->SetTexture(n, t);
    cache.base = &base;
    cache.baseVersion = base.version();
    cache.blockVersion = _version;
    return cache.drawn.get();
}

}  // namespace vb
