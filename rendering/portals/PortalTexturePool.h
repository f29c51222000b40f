#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"

namespace vb {
class RenderTexture;
}

namespace Pellow {

class RenderTextureService;

// Where the portals take their view textures from: the game's render-texture pool when one is
// registered, else a small pool of its own (square textures sized from the screen height, reused by
// size) for scenes and tools without one. The portals only fetch, hand back and listen.
class PortalTexturePool {
public:
    enum class Quality { None = 0, Low = 1, Medium = 2, High = 3 };

    // The pool every portal uses.
    static PortalTexturePool& Instance();
    // Drops every texture and listener (the engine was reset).
    static void ResetInstance();
    static bool Exists();
    // The game's pool, when one is registered.
    static RenderTextureService* Service();
    // The events of the pool in use.
    vb::Event<>& PreDestroyEvent();
    vb::Event<>& ResolutionsEvent();

    // A texture of the quality's size, marked in use.
    std::shared_ptr<vb::RenderTexture> FetchRenderTexture(Quality quality);
    // Hands a texture back; its storage is released until it is drawn into again.
    void RemoveTextureFromUse(const std::shared_ptr<vb::RenderTexture>& texture);
    // A free texture of the quality's size, ready for a later fetch.
    void CreateNewRenderTextureData(Quality quality);
    // The side of the quality's square textures.
    int SizeOf(Quality quality) const;

    // Renews every texture: the pre-destroy event (holders detach), then the textures are dropped,
    // the sizes computed again and the resolutions event raised (holders fetch again).
    void RenewTextures();

    vb::Event<> OnPreRenderTextureDestroy;
    vb::Event<> OnTextureResolutionsUpdated;

    int inUseCount() const;
    int textureCount() const { return static_cast<int>(_records.size()); }

private:
    struct Record {
        std::shared_ptr<vb::RenderTexture> texture;
        int size = 0;
        bool inUse = false;
    };
    void ComputeSizes();
    std::vector<Record> _records;
    int _sizes[4] = {0, 0, 0, 0};
};

}  // namespace Pellow
