#include "engine/render/PostProcess.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace vb {

namespace {

// The camera whose effects are running: where a blit to "nothing" goes and whose depth it reads.
struct Context {
    bool running = false;
    RenderTexture* output = nullptr;  // nothing: the screen
    int viewport[4] = {0, 0, 1, 1};
    bool scissored = false;
    int scissor[4] = {0, 0, 1, 1};  // in the output's pixels
    Matrix4x4 inverseProjection;
    std::shared_ptr<RenderTexture> image;               // what the camera drew
    std::vector<std::shared_ptr<RenderTexture>> steps;  // between effects
    int blits = 0;
};
// The context is created on first use and not deleted, so the textures it holds are not destroyed
// along with static objects at program exit.
Context& C() {
    static Context* c = new Context;
    return *c;
}

}  // namespace

void PostProcess::Blit(const RenderTexture& source, RenderTexture* destination, const Material* material) {
    Context& c = C();
    if (destination == &source) return;
    BlitPass pass;
    pass.source = &source;
    pass.material = material;
    if (destination) {
        pass.target = destination;
        pass.viewport[2] = destination->width();
        pass.viewport[3] = destination->height();
    } else if (c.running) {
        pass.target = c.output;
        std::copy(c.viewport, c.viewport + 4, pass.viewport);
        pass.scissored = c.scissored;
        std::copy(c.scissor, c.scissor + 4, pass.scissor);
    } else {
        pass.viewport[2] = Screen::width();
        pass.viewport[3] = Screen::height();
    }
    // Checked again because a destination of nothing may have turned into the camera's target,
    // which can be the source itself. A pass dropped here or above is not counted.
    if (pass.target == &source) return;
    // The camera's depth stays readable through a chain of effects, whatever image each one reads.
    if (source.depthReadable())
        pass.depth = &source;
    else if (c.running && c.image && c.image->depthReadable())
        pass.depth = c.image.get();
    pass.inverseProjection = c.running ? c.inverseProjection : Matrix4x4::identity();
    // A target that was made but has no backing yet is created on its first use.
    if (pass.target && !pass.target->IsCreated()) pass.target->Create();
    ++c.blits;
    Renderer::backend().Blit(pass);
}

std::vector<ImageEffect*> PostProcess::EffectsOf(const Camera& camera) {
    std::vector<ImageEffect*> out;
    GameObject* go = camera.gameObject();
    if (!go) return out;
    for (auto& component : go->components())
        if (auto* effect = dynamic_cast<ImageEffect*>(component.get()); effect && component->isActiveAndEnabled())
            out.push_back(effect);
    return out;
}

bool PostProcess::Wanted(const Camera& camera, const std::vector<ImageEffect*>& effects) {
    if (!effects.empty()) return true;
    if ((camera.depthTextureMode() & DepthTextureMode::Depth) == 0) return false;
    // Only effects read the camera's depth: without any, the image would only be copied out, a whole
    // extra target and full-screen pass a frame. It stays where drawing straight into the target
    // would not give the same pixels: a camera that keeps the colour there (the image's own would
    // show), a target of another colour format or of other depth than the image's 24 bits.
    const CameraClearFlags clear = camera.clearFlags();
    if (clear != CameraClearFlags::Skybox && clear != CameraClearFlags::SolidColor) return true;
    const RenderTexture* target = camera.targetTexture().get();
    return target && (target->format() != RenderTextureFormat::ARGB32 || !target->hasStencil());
}

RenderTexture* PostProcess::Begin(const Camera& camera) {
    Context& c = C();
    int viewport[4];
    // The viewport is x, y, width, height, and the image takes the size alone: a rect of 640, 0,
    // 640, 720 gives a 640 by 720 image whose contents start at 0, 0. Finish puts the offset back.
    camera.PixelViewport(viewport);
    const bool depth = (camera.depthTextureMode() & DepthTextureMode::Depth) != 0;
    c.image = RenderTexture::GetTemporary(viewport[2], viewport[3], 24, RenderTextureFormat::ARGB32, depth);
    c.image->Create();
    return c.image.get();
}

std::shared_ptr<RenderTexture> PostProcess::image() { return C().image; }
void PostProcess::Resume(std::shared_ptr<RenderTexture> image) { C().image = std::move(image); }

void PostProcess::Finish(const Camera& camera, const std::vector<ImageEffect*>& effects, const int* drawn) {
    Context& c = C();
    // Without an image from Begin or Resume there is nothing to finish, and a second Finish ends
    // here too.
    if (!c.image) return;
    c.running = true;
    c.output = camera.targetTexture().get();
    camera.PixelViewport(c.viewport);
    c.scissored = drawn != nullptr;
    if (drawn) {
        // Drawn pixels count from the image's corner, the scissor from the output's: a viewport at
        // 100, 50 and drawn 10, 20, 30, 40 give a scissor of 110, 70, 30, 40.
        c.scissor[0] = c.viewport[0] + drawn[0];
        c.scissor[1] = c.viewport[1] + drawn[1];
        c.scissor[2] = drawn[2];
        c.scissor[3] = drawn[3];
    }
    c.inverseProjection = camera.projectionMatrix().inverse();
    std::shared_ptr<RenderTexture> image = c.image;
    if (effects.empty()) {
        Blit(*image, nullptr);
    } else {
        std::shared_ptr<RenderTexture> source = image;
        for (size_t i = 0; i < effects.size(); ++i) {
            std::shared_ptr<RenderTexture> destination;
            // The last effect gets no destination, which Blit takes as the camera's output. Three
            // effects therefore need two intermediate textures, and a single effect needs none.
            if (i + 1 < effects.size()) {
                destination = RenderTexture::GetTemporary(image->width(), image->height(), 0);
                c.steps.push_back(destination);
            }
            ImageEffect* effect = effects[i];
            auto* component = dynamic_cast<Component*>(effect);
            RenderTexture& from = *source;
            RenderTexture* to = destination.get();
            Engine::Guarded(component, "OnRenderImage", [effect, &from, to] { effect->OnRenderImage(from, to); });
            if (destination) source = destination;
        }
    }
    // Textures go back after the whole chain has run: each step is the next effect's source, and
    // Blit may read the first image's depth at any point in the chain.
    for (auto& t : c.steps) RenderTexture::ReleaseTemporary(t);
    c.steps.clear();
    RenderTexture::ReleaseTemporary(image);
    c.image.reset();
    // From here a Blit to nothing covers the whole screen again.
    c.running = false;
    c.scissored = false;
    c.output = nullptr;
}

int PostProcess::blitCount() { return C().blits; }
void PostProcess::ResetCounts() { C().blits = 0; }

}  // namespace vb
