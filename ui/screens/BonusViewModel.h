#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "ui/ViewModel.h"

namespace vb {
class Button;
class Image;
class RenderTexture;
class VideoPlayer;
}

namespace Pellow {

// The bonus-campaign offer: play the bonus campaign through a rewarded advert, or decline and go on.
class BonusViewModel : public ViewModel {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Show() override;
    // Stops the preview and gives its texture back to the pool.
    void Hide() override;

    // The clip the preview plays: the bonus campaign's first bonus video (empty: none).
    static std::string PreviewClip();
    vb::VideoPlayer* VideoPlayer() const { return _bonusVideoPlayer.get(); }
    const std::shared_ptr<vb::RenderTexture>& PreviewTexture() const { return _previewTexture; }

    // Play: a rewarded advert, then the bonus campaign starts in the loaded offer level.
    void OnBonusLevelPressed();
    // Decline: the main campaign goes on as from the level-complete screen.
    void OnContinuePressed();

private:
    vb::Ref<vb::Button> _playButton;
    vb::Ref<vb::Button> _continueButton;
    vb::Ref<vb::Image> _bonusPreviewRenderImage;
    vb::Ref<vb::VideoPlayer> _bonusVideoPlayer;
    std::shared_ptr<vb::RenderTexture> _previewTexture;
    bool _leaving = false;

    void UpdateRenderTexture();
    void PlayPreview();
};

}  // namespace Pellow
