/*
 * Keeps the 32 layer names and a symmetric bit matrix that says which layers collide. The table is
 * built on first use: lookups go through L(), which fills in the defaults and then lays the asset
 * "layers" over them. Reload only marks the table stale, and the next lookup rebuilds it. Pairs
 * changed at run time live in the same matrix, so a rebuild drops them. A version number lets
 * callers notice that the matrix may have changed.
 */
#include "engine/core/Layers.h"

#include <algorithm>

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

VB_ASSET(LayerSettings);

void LayerSettings::Serialize(FieldIO& io) {
    io("layers", layers);
    io("ignoreCollisions", ignoreCollisions);
}

void LayerSettings::CheckData(std::vector<std::string>& problems) const {
    if (layers.size() > 32) problems.push_back("field 'layers': " + std::to_string(layers.size()) + " layers, at most 32");
    if (!layers.empty() && layers[0] != "Default") problems.push_back("field 'layers[0]': the first layer is \"Default\"");
    // Each name is compared only with the ones before it, so a clash is reported at the later
    // index: with the same name at 1 and 3, the problem is given for layer 3. Unused layers may
    // share the empty name.
    for (size_t i = 0; i < layers.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (!layers[i].empty() && layers[i] == layers[k])
                problems.push_back("field 'layers[" + std::to_string(i) + "]': \"" + layers[i] + "\" is also layer " + std::to_string(k));
    for (size_t i = 0; i < ignoreCollisions.size(); ++i) {
        const auto& pair = ignoreCollisions[i];
        std::string where = "field 'ignoreCollisions[" + std::to_string(i) + "]': ";
        if (pair.size() != 2) {
            problems.push_back(where + "each entry is a pair of layer names");
            continue;
        }
        // An empty name is refused on its own, because the search would otherwise match an unused
        // layer.
        for (const std::string& name : pair)
            if (name.empty() || std::find(layers.begin(), layers.end(), name) == layers.end())
                problems.push_back(where + "no layer \"" + name + "\"");
    }
}

namespace {
struct LayerState {
    bool loaded = false;
    uint64_t version = 0;
    std::array<std::string, 32> names{};
    std::array<uint32_t, 32> collides{};
};

LayerState& L() {
    static LayerState s;
    if (!s.loaded) {
        // Set before the asset is loaded, so that a call back into Layers during the load gets the
        // defaults instead of starting another build.
        s.loaded = true;
        ++s.version;
        s.names = {};
        s.names[0] = "Default";
        s.names[1] = "TransparentFX";
        s.names[2] = "Ignore Raycast";
        s.names[4] = "Water";
        s.names[5] = "UI";
        s.collides.fill(0xFFFFFFFFu);
        if (auto* settings = AssetDatabase::Load<LayerSettings>("layers")) {
            for (size_t i = 0; i < 32; ++i) s.names[i] = i < settings->layers.size() ? settings->layers[i] : "";
            for (auto& pair : settings->ignoreCollisions) {
                if (pair.size() != 2) {
                    Log::Error(settings->path() + ": field 'ignoreCollisions': each entry is a pair of layer names");
                    continue;
                }
                int a = -1, b = -1;
                for (int i = 0; i < 32; ++i) {
                    if (!s.names[i].empty() && s.names[i] == pair[0]) a = i;
                    if (!s.names[i].empty() && s.names[i] == pair[1]) b = i;
                }
                if (a < 0 || b < 0) {
                    Log::Error(settings->path() + ": field 'ignoreCollisions': unknown layer in [\"" + pair[0] +
                               "\", \"" + pair[1] + "\"]");
                    continue;
                }
                // Both rows change, so the answer is the same in either order: ignoring 4 with 5
                // clears bit 5 of row 4 (0xFFFFFFDF) and bit 4 of row 5 (0xFFFFFFEF).
                s.collides[a] &= ~(1u << b);
                s.collides[b] &= ~(1u << a);
            }
        }
    }
    return s;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    auto& s = L();
    for (int i = 0; i < 32; ++i)
        if (s.names[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return L().names[layer];
}

int32_t Layers::GetMask(std::initializer_list<const char*> names) {
    // Unsigned, so that layer 31 can set the top bit. With the default names, "Default" and "UI"
    // give 1 | 32 = 33.
    uint32_t mask = 0;
    for (const char* n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1u << l;
    }
    return static_cast<int32_t>(mask);
}

bool Layers::CanCollide(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (L().collides[a] >> b) & 1u;
}

void Layers::SetIgnoreCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& s = L();
    if (ignore) {
        s.collides[a] &= ~(1u << b);
        s.collides[b] &= ~(1u << a);
    } else {
        s.collides[a] |= 1u << b;
        s.collides[b] |= 1u << a;
    }
    // Raised on each call that gets this far, even when the pair already had the requested state.
    ++s.version;
}

// Going through L() carries out a pending reload first, so the number returned already counts it.
uint64_t Layers::version() { return L().version; }

void Layers::Reload() { L().loaded = false; }

}  // namespace vb
