/*
 * Pools render textures in three lists of shared records. Each pooled record is in the generated
 * or the constant list; the in-use list refers again to those handed out, so a record missing from
 * it is free. A fetch takes a free record of the exact size or creates one, then marks it, and
 * RemoveTextureFromUse unmarks it. Start waits for the graphics controller, computes the sizes and
 * subscribes; from then on each announced quality destroys the generated textures and computes the
 * sizes again.
 */
#include "rendering/RenderTextureService.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/RenderTexturesConfig.h"
#include "foundation/services/Service.h"
#include "rendering/GraphicsController.h"

namespace Pellow {

VB_COMPONENT(RenderTextureService);

using ServiceLocator::Service;

namespace {
constexpr int kDepthBits = 32;

const char* LowerName(RenderTextureQuality q) {
    switch (q) {
        case RenderTextureQuality::Low: return "low";
        case RenderTextureQuality::Medium: return "medium";
        case RenderTextureQuality::High: return "high";
        default: return "none";
    }
}

std::string Size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// A factor of 0 gives a size of 0, which the configured minimum can then raise, instead of a
// division by zero.
int Divide(int value, int factor) { return factor != 0 ? value / factor : 0; }

bool Holds(const std::vector<RenderTextureService::Record>& list, const vb::RenderTexture* texture) {
    return std::any_of(list.begin(), list.end(), [texture](const auto& r) { return r->RenderTexture.get() == texture; });
}
}  // namespace

void RenderTextureService::Awake() { Service<RenderTextureService>::Register(this); }

// A routine, because the controller may not be registered yet or may not have its quality.
void RenderTextureService::Start() { vb::StartRoutine(this, WaitForGraphicsQuality()); }

void RenderTextureService::OnDestroy() {
    if (GraphicsController* graphics = _graphicsController.get())
        graphics->OnGraphicsQualityChangedOrSet.Unsubscribe(_qualitySubscription);
    // Every texture of the pool ends with it; holders see theirs as gone.
    for (auto* list : {&_generatedRenderTextures, &_constantRenderTextures})
        for (auto& record : *list)
            if (record->RenderTexture) record->RenderTexture->Destroy();
    // The in-use list needs no destroying of its own: its records are the same objects as in the
    // other two lists.
    _generatedRenderTextures.clear();
    _constantRenderTextures.clear();
    _inUseRenderTextures.clear();
    Service<RenderTextureService>::Unregister(this);
}

vb::Routine RenderTextureService::WaitForGraphicsQuality() {
    if (!_renderTextureConfig)
        if (ConfigFinder* finder = ConfigFinder::Instance()) _renderTextureConfig = finder->RenderTexturesConfig();
    while (!Service<GraphicsController>::Get()) co_await vb::WaitForNextFrame();
    _graphicsController = Service<GraphicsController>::Get();
    while (_graphicsController && !_graphicsController->GraphicsQualityIsSet()) co_await vb::WaitForNextFrame();
    // The reference can become empty while waiting; then no sizes are set and nothing is
    // subscribed.
    if (!_graphicsController) co_return;
    // The quality was set before the subscription below exists, so the first sizes are computed
    // directly and not left to the handler.
    SetResolutionOfTextures();
    _qualitySubscription = _graphicsController->OnGraphicsQualityChangedOrSet.Subscribe(
        this, [this](GraphicsQuality quality) { OnGraphicsQualityChangedOrSet(quality); });
}

int RenderTextureService::ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    // Finds the powers on both sides of the value: 540 lies between 512 and 1024, at distances 28
    // and 484, so the result is 512. The wide type keeps the doubling from overflowing for values
    // of 2^30 or more.
    long long lower = 1;
    while (lower * 2 <= value) lower *= 2;
    long long upper = lower * 2;
    return static_cast<int>(value - lower < upper - value ? lower : upper);
}

const RTQualityScalingFactor* RenderTextureService::ScalingFactors() const {
    if (!_renderTextureConfig) return nullptr;
    // Reads the engine's current level, not the value passed to the quality handler, so the engine
    // must have switched before the handler computes the sizes.
    switch (vb::QualitySettings::GetQualityLevel()) {
        case 2: return &_renderTextureConfig->HighQualityLevelScalingFactors;
        case 1: return &_renderTextureConfig->MediumQualityLevelScalingFactors;
        case 0: return &_renderTextureConfig->LowQualityLevelScalingFactors;
        default: return nullptr;
    }
}

// Each height goes through three steps: the screen height divided by its factor, rounding to a
// power of two, then the configured minimum. A screen height of 1080 with factor 4 gives 270, then
// 256, and a minimum of 512 lifts it to 512. Without factors the earlier heights take the last two
// steps again.
void RenderTextureService::SetResolutionOfTextures() {
    if (const RTQualityScalingFactor* factors = ScalingFactors()) {
        const int screen = vb::Screen::height();
        _highQualityLevelHeight = Divide(screen, factors->HighScalingFactor);
        _mediumQualityLevelHeight = Divide(screen, factors->MediumScalingFactor);
        _lowQualityLevelHeight = Divide(screen, factors->LowScalingFactor);
    }
    _highQualityLevelHeight = ClosestPowerOfTwo(_highQualityLevelHeight);
    _mediumQualityLevelHeight = ClosestPowerOfTwo(_mediumQualityLevelHeight);
    _lowQualityLevelHeight = ClosestPowerOfTwo(_lowQualityLevelHeight);
    // Applied after the rounding, so a minimum that is not a power of two is used as it is: 128
    // with a minimum of 200 becomes 200.
    if (const RenderTexturesConfig* c = _renderTextureConfig) {
        _highQualityLevelHeight = std::max(_highQualityLevelHeight, c->HighSettingMinimumRenderTextureSize);
        _mediumQualityLevelHeight = std::max(_mediumQualityLevelHeight, c->MediumSettingMinimumRenderTextureSize);
        _lowQualityLevelHeight = std::max(_lowQualityLevelHeight, c->LowSettingMinimumRenderTextureSize);
    }
    _highQualityLevelWidth = _highQualityLevelHeight;
    _mediumQualityLevelWidth = _mediumQualityLevelHeight;
    _lowQualityLevelWidth = _lowQualityLevelHeight;
    vb::Log::Info("[RenderTextureService] High resolution set to: " + std::to_string(_highQualityLevelHeight));
    vb::Log::Info("[RenderTextureService] Medium resolution set to: " + std::to_string(_mediumQualityLevelWidth));
    vb::Log::Info("[RenderTextureService] Low resolution set to: " + std::to_string(_lowQualityLevelHeight));
}

int RenderTextureService::SizeOf(RenderTextureQuality quality) const {
    switch (quality) {
        case RenderTextureQuality::Low: return _lowQualityLevelHeight;
        case RenderTextureQuality::Medium: return _mediumQualityLevelHeight;
        case RenderTextureQuality::High: return _highQualityLevelHeight;
        default: return 0;
    }
}

// Compares the record itself, whereas IsInUse looks for the texture.
bool RenderTextureService::InUse(const Record& record) const {
    return std::find(_inUseRenderTextures.begin(), _inUseRenderTextures.end(), record) != _inUseRenderTextures.end();
}

bool RenderTextureService::IsInUse(const vb::RenderTexture* texture) const {
    return texture && Holds(_inUseRenderTextures, texture);
}

RenderTextureService::Record RenderTextureService::CreateRenderTexture(int width, int height) {
    auto record = std::make_shared<RenderTextureData>();
    record->Width = width;
    record->Height = height;
    record->RenderTexture = std::make_shared<vb::RenderTexture>(width, height, kDepthBits);
    record->RenderTexture->SetName(Size(width, height));
    return record;
}

RenderTextureService::Record RenderTextureService::CreateNewRenderTextureData(RenderTextureQuality quality) {
    if (quality == RenderTextureQuality::None) return nullptr;
    const int size = SizeOf(quality);
    Record record = CreateRenderTexture(size, size);
    record->RenderTextureQualityLevel = quality;
    // Listed but not marked in use, so CacheNewRenderTexture can prepare a texture that a later
    // fetch finds free; FetchRenderTexture marks it itself.
    _generatedRenderTextures.push_back(record);
    vb::Log::Info(std::string("[RenderTextureService] Created new ") + LowerName(quality) +
                  " resolution render texture at: " + Size(size, size));
    return record;
}

std::shared_ptr<vb::RenderTexture> RenderTextureService::FetchRenderTexture(RenderTextureQuality quality) {
    if (quality == RenderTextureQuality::None) {
        vb::Log::Error("[RenderTextureService] A render texture of quality None cannot be fetched");
        return nullptr;
    }
    // A fetch can come before the start routine has computed the sizes, so they are computed here
    // on demand.
    if (_highQualityLevelHeight == 0 || _mediumQualityLevelHeight == 0 || _lowQualityLevelHeight == 0)
        SetResolutionOfTextures();
    const int size = SizeOf(quality);
    for (const Record& record : _generatedRenderTextures) {
        // Only the size counts, not the quality the record was made for. If Low and Medium both
        // come to 256, a free Low texture serves a Medium request, and so does a free scaling
        // custom texture of 256x256.
        if (InUse(record) || record->Width != size || record->Height != size) continue;
        MarkInUse(record);
        vb::Log::Info(std::string("[RenderTextureService]  Found ") + LowerName(quality) +
                      " resolution render texture not in use, reusing: " + Size(record->Height, record->Width));
        return record->RenderTexture;
    }
    if (!_generatedRenderTextures.empty())
        vb::Log::Info(std::string("[RenderTextureService]  All render textures at: ") + vb::EnumToString(quality) +
                      " quality level in use or no exist at this resolution, creating new");
    Record record = CreateNewRenderTextureData(quality);
    MarkInUse(record);
    return record->RenderTexture;
}

// The list chosen here decides the lifetime: a generated record goes at the next quality change or
// DeleteAllNonConstantRenderTextures, a constant one stays until DeleteRenderTexure or OnDestroy.
std::shared_ptr<vb::RenderTexture> RenderTextureService::NewCustomRecord(int width, int height,
                                                                         bool allowScalingToQuality) {
    Record record = CreateRenderTexture(width, height);
    record->RenderTextureQualityLevel = RenderTextureQuality::None;
    (allowScalingToQuality ? _generatedRenderTextures : _constantRenderTextures).push_back(record);
    MarkInUse(record);
    return record->RenderTexture;
}

std::shared_ptr<vb::RenderTexture> RenderTextureService::FetchCustomResolutionTexture(int width, int height,
                                                                                      bool allowScalingToQuality) {
    if (allowScalingToQuality)
        if (const RTQualityScalingFactor* factors = ScalingFactors()) {
            // Both sides use the high factor of the current level. With factor 2, 1001x701 becomes
            // 500x350.
            width = Divide(width, factors->HighScalingFactor);
            height = Divide(height, factors->HighScalingFactor);
        }
    // Only the height has a minimum: 500x250 with a minimum of 256 becomes 500x256.
    if (_renderTextureConfig) height = std::max(height, _renderTextureConfig->LowSettingMinimumRenderTextureSize);
    // Integer division drops an odd last pixel, so 501 becomes 500. This has to come before the
    // search, which compares exact sizes.
    width = width / 2 * 2;
    height = height / 2 * 2;
    const std::string size = Size(width, height);

    if (_generatedRenderTextures.empty() && _constantRenderTextures.empty()) {
        vb::Log::Info("[RenderTextureService]  Created new custom res render texture at: " + size);
        return NewCustomRecord(width, height, allowScalingToQuality);
    }
    auto firstFree = [&](const std::vector<Record>& list) -> Record {
        for (const Record& record : list)
            if (!InUse(record) && record->Width == width && record->Height == height) return record;
        return nullptr;
    };
    // Both lists are searched, generated first, whatever allowScalingToQuality says; the flag
    // affects only the scaling above and the list for a new record.
    if (Record record = firstFree(_generatedRenderTextures)) {
        MarkInUse(record);
        vb::Log::Info("[RenderTextureService]  Found custom res texture not in use at: " + size + ", resuing");
        return record->RenderTexture;
    }
    if (Record record = firstFree(_constantRenderTextures)) {
        MarkInUse(record);
        vb::Log::Info("[RenderTextureService]  Found constant custom res texture not in use at: " + size + ", resuing");
        return record->RenderTexture;
    }
    vb::Log::Info("[RenderTextureService] All custom resolution render textures in use, creating new at: " + size);
    return NewCustomRecord(width, height, allowScalingToQuality);
}

void RenderTextureService::RemoveTextureFromUse(const vb::RenderTexture* texture) {
    // Released before the lookup, so this happens even for a texture the in-use list does not
    // hold. The record stays in its own list, where the next fetch of that size can take it.
    if (texture) const_cast<vb::RenderTexture*>(texture)->Release();
    auto it = std::find_if(_inUseRenderTextures.begin(), _inUseRenderTextures.end(),
                           [texture](const Record& r) { return r->RenderTexture.get() == texture; });
    if (it != _inUseRenderTextures.end()) {
        _inUseRenderTextures.erase(it);
        return;
    }
    // A constant texture handed back twice passes silently; null, an unknown texture or a
    // generated one that is already free is logged.
    if (!texture || !Holds(_constantRenderTextures, texture))
        vb::Log::Error("[RenderTextureService] Trying to remove a render texture from use that doesn't seem to be in use");
}

void RenderTextureService::DeleteRenderTexure(const vb::RenderTexture* texture) {
    RemoveTextureFromUse(texture);
    if (!texture) return;
    // Matches by texture, since the caller passes no record; a list without it is left unchanged.
    auto drop = [texture](std::vector<Record>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [texture](const Record& r) { return r->RenderTexture.get() == texture; }),
                   list.end());
    };
    drop(_generatedRenderTextures);
    // A constant record of a destroyed texture would hand it out again.
    drop(_constantRenderTextures);
    const_cast<vb::RenderTexture*>(texture)->Destroy();
}

void RenderTextureService::DeleteAllNonConstantRenderTextures(bool updateCameraTextures) {
    // Announced while the textures still exist, so that listeners can let go of them. Those still
    // in use afterwards are destroyed as well.
    OnPreRenderTextureDestroy.Invoke();
    for (const Record& record : _generatedRenderTextures)
        if (record->RenderTexture) record->RenderTexture->Destroy();
    // Constant records stay, and those handed out stay handed out: their holders still draw into them.
    _inUseRenderTextures.erase(std::remove_if(_inUseRenderTextures.begin(), _inUseRenderTextures.end(),
                                              [this](const Record& r) {
                                                  // Looks for the record itself in the constant list:
                                                  // of three in use with one constant, only that one
                                                  // stays marked.
                                                  return std::find(_constantRenderTextures.begin(),
                                                                   _constantRenderTextures.end(),
                                                                   r) == _constantRenderTextures.end();
                                              }),
                               _inUseRenderTextures.end());
    _generatedRenderTextures.clear();
    // With false, the caller has to make this announcement itself, as the quality handler does.
    if (updateCameraTextures) OnTextureResolutionsUpdated.Invoke();
    vb::Log::Info("[RenderTextureService] Deleted all non-constant render textures");
}

void RenderTextureService::OnGraphicsQualityChangedOrSet(GraphicsQuality) {
    OnPreRenderTextureDestroy.Invoke();
    // Passes false because the sizes are still the old ones here. Listeners told now could fetch
    // textures of the outdated size, so the announcement waits until SetResolutionOfTextures has
    // run.
    DeleteAllNonConstantRenderTextures(false);
    SetResolutionOfTextures();
    OnTextureResolutionsUpdated.Invoke();
    vb::Log::Info("[RenderTextureService] Updated all non-constant render textures with qualityLevel resolutions");
}

}  // namespace Pellow
