/*
 * Lends square render textures by quality and takes them back for reuse. When a
 * RenderTextureService is registered, sizes, fetches, returns and events go to it; otherwise the
 * pool keeps its own records and sizes. RenewTextures drops those records and works the sizes out
 * again, with an event before and one after.
 */
#include "rendering/portals/PortalTexturePool.h"

#include <algorithm>

#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "foundation/services/Service.h"
#include "rendering/RenderTextureService.h"

namespace Pellow {

namespace {
std::unique_ptr<PortalTexturePool>& Slot() {
    static std::unique_ptr<PortalTexturePool> pool;
    return pool;
}

// The power of two closest to n (ties to the larger); 0 stays 0.
int ClosestPowerOfTwo(int n) {
    if (n <= 0) return 0;
    // For 540 the neighbours are 512 and 1024, at distances 28 and 484, giving 512. For 768 both
    // are 256 away, so the tie gives 1024.
    int lower = 1;
    while (lower * 2 <= n) lower *= 2;
    int upper = lower * 2;
    return (n - lower < upper - n) ? lower : upper;
}
}  // namespace

PortalTexturePool& PortalTexturePool::Instance() {
    if (!Slot()) Slot() = std::make_unique<PortalTexturePool>();
    return *Slot();
}

// References obtained from Instance dangle after this; the next Instance call builds a new pool
// with no records or listeners.
void PortalTexturePool::ResetInstance() { Slot().reset(); }

bool PortalTexturePool::Exists() { return Slot() != nullptr; }

RenderTextureService* PortalTexturePool::Service() { return ServiceLocator::Service<RenderTextureService>::Get(); }

// The choice is made at the time of the call, so a listener added before the service is registered
// stays on the pool's own event.
vb::Event<>& PortalTexturePool::PreDestroyEvent() {
    if (RenderTextureService* pool = Service()) return pool->OnPreRenderTextureDestroy;
    return OnPreRenderTextureDestroy;
}

vb::Event<>& PortalTexturePool::ResolutionsEvent() {
    if (RenderTextureService* pool = Service()) return pool->OnTextureResolutionsUpdated;
    return OnTextureResolutionsUpdated;
}

void PortalTexturePool::ComputeSizes() {
    // A height of 1080 gives 540, 270 and 180, hence 512, 256 and 128. The floor of 1 keeps the
    // height positive.
    const int height = std::max(1, vb::Screen::height());
    // The screen height divided by 2, 4 and 6, to the closest power of two, at least 256, 128, 128.
    _sizes[static_cast<int>(Quality::High)] = std::max(256, ClosestPowerOfTwo(height / 2));
    _sizes[static_cast<int>(Quality::Medium)] = std::max(128, ClosestPowerOfTwo(height / 4));
    _sizes[static_cast<int>(Quality::Low)] = std::max(128, ClosestPowerOfTwo(height / 6));
}

int PortalTexturePool::SizeOf(Quality quality) const {
    if (quality == Quality::None) return 0;
    if (RenderTextureService* pool = Service()) {
        // A size of zero or less makes the service set its resolutions, after which it is asked
        // once more.
        if (int size = pool->SizeOf(static_cast<RenderTextureQuality>(quality)); size > 0) return size;
        pool->SetResolutionOfTextures();
        return pool->SizeOf(static_cast<RenderTextureQuality>(quality));
    }
    // Zero marks sizes not yet worked out; the minimums in ComputeSizes keep a computed size from
    // being zero.
    if (_sizes[static_cast<int>(quality)] == 0) const_cast<PortalTexturePool*>(this)->ComputeSizes();
    return _sizes[static_cast<int>(quality)];
}

std::shared_ptr<vb::RenderTexture> PortalTexturePool::FetchRenderTexture(Quality quality) {
    if (RenderTextureService* pool = Service()) return pool->FetchRenderTexture(static_cast<RenderTextureQuality>(quality));
    const int size = SizeOf(quality);
    if (size <= 0) return nullptr;
    // Matched by size, not quality: at a height of 720, Medium and Low are both 128 and share
    // textures.
    for (Record& r : _records)
        if (!r.inUse && r.size == size) {
            r.inUse = true;
            return r.texture;
        }
    CreateNewRenderTextureData(quality);
    // The size was found positive above, so the call has just appended the record that back()
    // reads.
    _records.back().inUse = true;
    return _records.back().texture;
}

void PortalTexturePool::CreateNewRenderTextureData(Quality quality) {
    if (RenderTextureService* pool = Service()) {
        pool->CreateNewRenderTextureData(static_cast<RenderTextureQuality>(quality));
        return;
    }
    const int size = SizeOf(quality);
    if (size <= 0) return;
    Record r;
    r.size = size;
    r.texture = std::make_shared<vb::RenderTexture>(size, size, 32);
    r.texture->SetName(std::to_string(size) + "x" + std::to_string(size));
    _records.push_back(std::move(r));
}

// Found by pointer. A texture that is already idle, or whose record RenewTextures has dropped, is
// ignored.
void PortalTexturePool::RemoveTextureFromUse(const std::shared_ptr<vb::RenderTexture>& texture) {
    if (!texture) return;
    if (RenderTextureService* pool = Service()) {
        pool->RemoveTextureFromUse(texture.get());
        return;
    }
    for (Record& r : _records)
        if (r.texture == texture && r.inUse) {
            r.inUse = false;
            // The record keeps the texture object, so a later fetch of that size can hand it out
            // again.
            r.texture->Release();
            return;
        }
}

void PortalTexturePool::RenewTextures() {
    // Raised before the records go, so that holders can let go of their textures; the second event
    // waits until the new sizes can be read.
    OnPreRenderTextureDestroy.Invoke();
    _records.clear();
    ComputeSizes();
    OnTextureResolutionsUpdated.Invoke();
}

// Counts the pool's own records; textures lent by the service are not among them.
int PortalTexturePool::inUseCount() const {
    return static_cast<int>(std::count_if(_records.begin(), _records.end(), [](const Record& r) { return r.inUse; }));
}

}  // namespace Pellow
