/*
 * Imitates a streamed-texture network by delaying its ready, playback and impression events; each
 * delayed step checks first that the channel still exists.
 */
#include "hosted/HouseAnzuSdk.h"

#include "engine/core/Ref.h"

namespace vb::hosted {

void HouseAnzuSdk::Start() {
    AnzuSdk::Start();
    Later([this] { OnReady.Invoke(); });
}

void HouseAnzuSdk::ChannelAdded(AnzuAd* ad) {
    AnzuSdk::ChannelAdded(ad);
    Ref<AnzuAd> channel(ad);
    Later([this, channel] {
        if (!channel) return;
        channel->OnPlaybackStarted.Invoke();
        Later([channel] {
            if (channel) channel->OnChannelImpression.Invoke();
        }, 1.0f);
    });
}

}  // namespace vb::hosted
