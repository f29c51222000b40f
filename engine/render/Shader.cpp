/*
 * Keeps two process-wide stores behind Shader's static calls: a table of the built-in shaders,
 * filled once on first use, and the global property values. Find hands out pointers into the
 * table, which owns the shaders until the program ends. Each write to the globals also raises a
 * version number, so a reader can tell that something changed without comparing values.
 */
#include "engine/render/Shader.h"

#include <map>
#include <memory>
#include <set>

#include "engine/core/Log.h"

namespace vb {

namespace {
struct ShaderTable {
    std::vector<std::unique_ptr<Shader>> shaders;
    std::map<std::string, Shader*> byName;
    ShaderTable() {
        auto add = [&](std::initializer_list<const char*> names, ShaderKind kind) {
            shaders.push_back(std::make_unique<Shader>(*names.begin(), kind));
            // Aliases share one Shader, named after the first in the list: Find("Lit") and
            // Find("Standard") return the same pointer, and its name is "Standard".
            for (const char* n : names) byName[n] = shaders.back().get();
        };
        add({"Unlit/Color"}, ShaderKind::UnlitColor);
        add({"Unlit/Texture"}, ShaderKind::UnlitTexture);
        add({"Standard", "Lit"}, ShaderKind::Lit);
        add({"Transparent", "Unlit/Transparent"}, ShaderKind::Transparent);
        add({"Portal/Screen", "Unlit/ScreenTexture"}, ShaderKind::ScreenTexture);
        add({"Particles"}, ShaderKind::Particles);
        add({"Lines"}, ShaderKind::Lines);
        add({"Pellow/HoopShine"}, ShaderKind::Shine);
        add({"ImageEffect/Copy"}, ShaderKind::ImageCopy);
        add({"ImageEffect/DepthWave"}, ShaderKind::DepthWave);
    }
};
ShaderTable& T() {
    static ShaderTable t;
    return t;
}
struct Globals {
    std::map<std::string, float> floats;
    std::map<std::string, Vector4> vectors;
    uint64_t version = 1;
};
Globals& G() {
    static Globals g;
    return g;
}
}  // namespace

Shader::Shader(std::string name, ShaderKind kind) : _kind(kind) { SetName(std::move(name)); }

Shader* Shader::Find(const std::string& name) {
    auto it = T().byName.find(name);
    if (it != T().byName.end()) return it->second;
    Log::Warning("Shader '" + name + "' not found");
    return nullptr;
}

std::vector<std::string> Shader::names() {
    std::vector<std::string> out;
    for (auto& [n, s] : T().byName) out.push_back(n);
    return out;
}

bool Shader::transparent() const {
    // Judged by kind alone: a Shine shader stays in queue 2000 whatever a material's
    // _RenderingMode says.
    return _kind == ShaderKind::Transparent || _kind == ShaderKind::Particles;
}

bool Shader::HasProperty(const std::string& name) const {
    static const std::set<std::string> common{"_Color", "_MainTex", "_MainTex_ST", "sliceCentre", "sliceNormal"};
    static const std::set<std::string> shine{"_Albedo",        "_RenderingMode",  "_ShineTexture",
                                             "_ShineTexture_ST", "_HologramColor", "_ShineIntensity"};
    // The image effects answer before the common set is tried, so they refuse _Color and the slice
    // properties that the other kinds take.
    if (_kind == ShaderKind::DepthWave)
        return name == "_MainTex" || name == "_CameraDepthTexture" || name == "_WaveDistance" ||
               name == "_WaveWidth" || name == "_WaveColor";
    if (_kind == ShaderKind::ImageCopy) return name == "_MainTex";
    if (common.count(name)) return true;
    if (_kind == ShaderKind::ScreenTexture) return name == "displayMask";
    if (_kind == ShaderKind::Shine) return shine.count(name) > 0;
    return false;
}

void Shader::SetGlobalFloat(const std::string& name, float value) {
    G().floats[name] = value;
    // Counts writes, not differences: setting the value already held raises the version too.
    ++G().version;
}
void Shader::SetGlobalVector(const std::string& name, const Vector4& value) {
    G().vectors[name] = value;
    ++G().version;
}
float Shader::GetGlobalFloat(const std::string& name, float fallback) {
    auto it = G().floats.find(name);
    return it == G().floats.end() ? fallback : it->second;
}
bool Shader::TryGetGlobalVector(const std::string& name, Vector4& out) {
    auto it = G().vectors.find(name);
    // When the name is unset, out keeps what the caller put there.
    if (it == G().vectors.end()) return false;
    out = it->second;
    return true;
}
void Shader::ClearGlobals() {
    G().floats.clear();
    G().vectors.clear();
    // Raised rather than set back to 1, so a version number seen before the clear cannot come
    // round again.
    ++G().version;
}
uint64_t Shader::globalsVersion() { return G().version; }

}  // namespace vb
