#pragma once
#include "engine/render/RenderBackend.h"

namespace vb {

// Draws nothing: for headless runs. Counts what it was asked to do, so tests can see that cameras,
// culling and hooks ran.
class NullBackend : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    bool drawsPixels() const override { return false; }
    bool CreateTarget(const RenderTexture&) override { return true; }
    void ReleaseTarget(const RenderTexture&) override {}
    void Forget(int64_t) override {}
    void BeginPass(const RenderPass&) override { ++passes; }
    void Draw(const DrawCommand&) override { ++draws; }
    void DrawSprites(const SpriteBatch&) override { ++spriteBatches; }
    void EndPass() override {}
    void DrawShadowMap(const ShadowMapPass&, const std::vector<DrawCommand>& casters) override {
        ++shadowMaps;
        shadowCasterDraws += static_cast<int>(casters.size());
    }
    void Blit(const BlitPass&) override { ++blits; }
    bool ReadPixels(const RenderTexture*, int, int, int, int, std::vector<uint8_t>&) override { return false; }
    void Present() override {}
    void Resize(int, int) override {}

    int passes = 0;
    int draws = 0;
    int spriteBatches = 0;
    int shadowMaps = 0;
    int shadowCasterDraws = 0;
    int blits = 0;
};

}  // namespace vb
