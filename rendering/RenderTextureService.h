#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "rendering/GraphicsQuality.h"
#include "rendering/RenderTextureData.h"
#include "rendering/RenderTextureQuality.h"

namespace vb {
class RenderTexture;
}

namespace Pellow {

class GraphicsController;
class RenderTexturesConfig;
struct RTQualityScalingFactor;

// The one owner of the textures cameras draw into off screen. Hands out square textures of three
// sizes (from the screen height and the graphics quality level) and textures of custom sizes, reuses
// free ones of the exact size, and destroys the quality-sized ones (and custom ones that scale with
// quality) when the quality changes or a map is completed, telling its users before and after.
// Constant custom textures live as long as the pool. A destroyed texture reads as gone through every
// handle and a camera drawing into it draws nothing, so a holder that missed the announcement is safe.
// Registered as a service while it lives.
class RenderTextureService : public vb::Component {
public:
    using Record = std::shared_ptr<RenderTextureData>;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A texture of the square size of `quality` (Low, Medium or High; nothing for None), marked in use.
    std::shared_ptr<vb::RenderTexture> FetchRenderTexture(RenderTextureQuality quality);
    // A texture of a custom size (even, at least the low minimum high), marked in use.
    std::shared_ptr<vb::RenderTexture> FetchCustomResolutionTexture(int width, int height, bool allowScalingToQuality);
    // Hands a texture back: its storage is freed until it is next drawn into.
    void RemoveTextureFromUse(const vb::RenderTexture* texture);
    // A free quality-sized record, listed; nothing for None.
    Record CreateNewRenderTextureData(RenderTextureQuality quality);
    void CacheNewRenderTexture(RenderTextureQuality quality) { CreateNewRenderTextureData(quality); }
    // A record and its texture, not listed.
    static Record CreateRenderTexture(int width, int height);
    // Hands the texture back, forgets it and destroys it.
    void DeleteRenderTexure(const vb::RenderTexture* texture);
    // Destroys every quality-sized and scaling custom texture; constant ones stay as they are.
    void DeleteAllNonConstantRenderTextures(bool updateCameraTextures);
    void OnGraphicsQualityChangedOrSet(GraphicsQuality quality);
    void SetResolutionOfTextures();

    int MaxRenderTextureResolution() const { return _highQualityLevelHeight; }
    int MinRenderTextureResolution() const { return _lowQualityLevelHeight; }
    RenderTextureQuality GetRenderTextureQualityLevel() const { return _renderTextureQualityLevel; }
    // The square size of a quality (0 before the sizes are computed or for None).
    int SizeOf(RenderTextureQuality quality) const;
    // Whether the pool counts the texture as handed out.
    bool IsInUse(const vb::RenderTexture* texture) const;

    const std::vector<Record>& GeneratedRenderTextures() const { return _generatedRenderTextures; }
    const std::vector<Record>& InUseRenderTextures() const { return _inUseRenderTextures; }
    const std::vector<Record>& ConstantRenderTextures() const { return _constantRenderTextures; }

    // The configuration; found in the registry at start when none was given.
    void SetConfig(const RenderTexturesConfig* config) { _renderTextureConfig = config; }

    vb::Event<> OnTextureResolutionsUpdated;
    vb::Event<> OnPreRenderTextureDestroy;

    // The power of two closest to `value`, the larger one at exactly halfway; 0 stays 0.
    static int ClosestPowerOfTwo(int value);

private:
    vb::Routine WaitForGraphicsQuality();
    // The factor set of the engine's quality level (nothing at level 3 or without a configuration).
    const RTQualityScalingFactor* ScalingFactors() const;
    void MarkInUse(const Record& record) { _inUseRenderTextures.push_back(record); }
    bool InUse(const Record& record) const;
    std::shared_ptr<vb::RenderTexture> NewCustomRecord(int width, int height, bool allowScalingToQuality);

    std::vector<Record> _generatedRenderTextures;
    std::vector<Record> _inUseRenderTextures;
    std::vector<Record> _constantRenderTextures;
    int _highQualityLevelHeight = 0, _highQualityLevelWidth = 0;
    int _mediumQualityLevelHeight = 0, _mediumQualityLevelWidth = 0;
    int _lowQualityLevelHeight = 0, _lowQualityLevelWidth = 0;
    vb::Ref<GraphicsController> _graphicsController;
    const RenderTexturesConfig* _renderTextureConfig = nullptr;
    RenderTextureQuality _renderTextureQualityLevel = RenderTextureQuality::None;
    int _qualitySubscription = 0;
};

}  // namespace Pellow
