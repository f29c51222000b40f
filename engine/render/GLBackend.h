#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace vb {

// OpenGL 3.3 core through SDL2: a window (hidden unless asked; with SDL_VIDEODRIVER=offscreen it is
// an EGL surface with no display at all). Cameras that draw to the screen draw into an offscreen
// image of the Screen's size, which Present() copies to a visible window.
class GLBackend : public RenderBackend {
public:
    // Nothing, with the reason in `error`, when no 3.3 core context can be made.
    static std::unique_ptr<GLBackend> Create(int width, int height, bool visible, const std::string& title,
                                             bool vsync, std::string& error);
    ~GLBackend() override;

    const char* name() const override { return "opengl"; }
    bool drawsPixels() const override { return true; }
    bool CreateTarget(const RenderTexture& texture) override;
    void ReleaseTarget(const RenderTexture& texture) override;
    void Forget(int64_t instanceId) override;
    void BeginPass(const RenderPass& pass) override;
    void Draw(const DrawCommand& command) override;
    void DrawSprites(const SpriteBatch& batch) override;
    void EndPass() override;
    void DrawShadowMap(const ShadowMapPass& pass, const std::vector<DrawCommand>& casters) override;
    void Blit(const BlitPass& pass) override;
    bool ReadPixels(const RenderTexture* target, int x, int y, int width, int height,
                    std::vector<uint8_t>& rgba) override;
    void Present() override;
    void Resize(int width, int height) override;
    const BackendCounts& counts() const override;
    void ResetCounts() override;
    void SetCountFragments(bool on) override;

    // The GL version and renderer strings ("4.5 (Core Profile) Mesa ...", "llvmpipe ...").
    std::string description() const;
    // The id of the thread a Mesa driver carries out a context's calls on when it runs them on a
    // thread of its own (named after the program, then ":gl0"); 0 when the process has none.
    static int DriverThreadId();

private:
    struct Impl;
    GLBackend();
    std::unique_ptr<Impl> _impl;
};

}  // namespace vb
