#pragma once
#include <memory>
#include <vector>

#include "engine/math/Matrix4x4.h"

namespace vb {

class Camera;
class ImageEffect;
class Material;
class RenderTexture;

// Full-screen passes over a camera's image. The renderer sends a camera with image effects, or one
// that produces a depth texture, through here: it draws into an image of its own (Begin), then its
// effects turn that image into the camera's output (Finish).
class PostProcess {
public:
    // Draws `source` over all of `destination` through `material` (nothing: a plain copy). The
    // material's shader is an image-effect shader ("ImageEffect/Copy", "ImageEffect/DepthWave"); it
    // samples the source as "_MainTex" and, when the source's depth is readable, that depth as
    // "_CameraDepthTexture". A destination of nothing is the output of the camera whose effects are
    // running (its target or the screen, over its rect), else the whole screen. Nothing happens when
    // source and destination are the same texture.
    static void Blit(const RenderTexture& source, RenderTexture* destination, const Material* material = nullptr);

    // The enabled image effects on the camera's object, in component order.
    static std::vector<ImageEffect*> EffectsOf(const Camera& camera);
    // Whether the camera draws through an image of its own: for its effects, or for a depth texture
    // where drawing straight into its target would not show the same.
    static bool Wanted(const Camera& camera, const std::vector<ImageEffect*>& effects);
    // The image the camera draws into: its pixel rect's size, depth readable when it produces a
    // depth texture. Give it to Finish.
    static RenderTexture* Begin(const Camera& camera);
    // The image Begin made, until Finish; and handing it back as the one Finish reads (a camera whose
    // image is drawn in steps before its own pass, while other cameras draw in between).
    static std::shared_ptr<RenderTexture> image();
    static void Resume(std::shared_ptr<RenderTexture> image);
    // Runs the effects over the image (a plain copy without any) into the camera's output, then
    // gives the intermediate images back. `drawn`: the pixels of the image the camera drew (x, y,
    // width, height), the only ones written to its output; nothing: all.
    static void Finish(const Camera& camera, const std::vector<ImageEffect*>& effects, const int* drawn = nullptr);
    // Full-screen passes in the last frame (for tests and tools); RenderFrame starts it at 0.
    static int blitCount();
    static void ResetCounts();
};

}  // namespace vb
