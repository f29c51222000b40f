#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"

namespace vb {

// The 32 layers by name, and which pairs of layers collide (data/config/layers.json).
class LayerSettings : public DataAsset {
public:
    // Index = layer number; empty names are unused layers.
    std::vector<std::string> layers;
    // Pairs of layer names that never collide with each other.
    std::vector<std::vector<std::string>> ignoreCollisions;

    void Serialize(FieldIO& io) override;
    // At most 32 layers, no name twice, "Default" first (an empty table keeps the engine's), and each pair of ignoreCollisions two layers
    // of the table.
    void CheckData(std::vector<std::string>& problems) const override;
};

// Layer names and masks, and the collision matrix the physics reads.
class Layers {
public:
    // -1 when no layer has the name.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // Mask of the named layers (unknown names are skipped).
    static int32_t GetMask(std::initializer_list<const char*> names);
    // The engine's mask test: the signed value of mask AND (1 << layer) is above zero, so layer 31
    // never matches.
    static bool MaskContains(int32_t mask, int layer) {
        if (layer < 0 || layer > 31) return false;
        return static_cast<int32_t>(static_cast<uint32_t>(mask) & (1u << layer)) > 0;
    }
    static bool CanCollide(int a, int b);
    static void SetIgnoreCollision(int a, int b, bool ignore);
    // Reads the settings from the asset "layers" (defaults when there is none).
    static void Reload();
    // Grows whenever the collision matrix changes, so that physics can filter its pairs again.
    static uint64_t version();
};

}  // namespace vb
