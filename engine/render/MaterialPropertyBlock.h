#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace vb {

class Material;
class Texture;

// Property values one renderer draws over its (shared) material's, without touching the material:
//   MaterialPropertyBlock block;
//   block.SetColor("_Color", Color::red());
//   renderer->SetPropertyBlock(block, 0);  // slot 0 only; the other objects sharing it keep theirs
class MaterialPropertyBlock {
public:
    void SetFloat(const std::string& name, float v);
    void SetVector(const std::string& name, const Vector4& v);
    void SetColor(const std::string& name, const Color& c) { SetVector(name, {c.r, c.g, c.b, c.a}); }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t);
    // The block's value, or `fallback` when it does not set the property.
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    Vector4 GetVector(const std::string& name, const Vector4& fallback = {}) const;
    Color GetColor(const std::string& name, const Color& fallback = Color::white()) const;
    bool HasProperty(const std::string& name) const;
    bool isEmpty() const { return _floats.empty() && _vectors.empty() && _textures.empty(); }
    void Clear();
    // Grows with every change.
    uint64_t version() const { return _version; }

    // What a renderer draws with: a copy of `base` with the block's values over it, kept in the cache and
    // made again only when the base or the block has changed since.
    struct Cache {
        std::shared_ptr<Material> drawn;
        const Material* base = nullptr;
        uint64_t baseVersion = 0, blockVersion = 0;
    };
    const Material* Apply(const Material& base, Cache& cache) const;

private:
    std::map<std::string, float> _floats;
    std::map<std::string, Vector4> _vectors;
    std::map<std::string, std::shared_ptr<Texture>> _textures;
    uint64_t _version = 1;
};

}  // namespace vb
