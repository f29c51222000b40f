#pragma once

namespace vb {

class RenderTexture;

// A step after a camera has drawn: a component on a camera's object that also derives from this gets
// the camera's image (with its depth readable when the camera produces a depth texture, Camera::
// SetDepthTextureMode) and writes the image that is shown instead, usually with PostProcess::Blit.
// Several effects on one camera run in the order of the object's components, each reading what the
// one before wrote. An effect that writes nothing leaves the camera's output as it was before the
// camera drew.
class ImageEffect {
public:
    virtual ~ImageEffect() = default;
    // `destination` nothing: the camera's own output (its target texture or the screen, over its rect).
    virtual void OnRenderImage(RenderTexture& source, RenderTexture* destination) = 0;
};

}  // namespace vb
