/*
 * Keeps the loaded and showing state of a medium rectangle, and leaves the load, show and hide
 * operations to a concrete unit.
 */
#pragma once
#include "kit/monetisation/BLMediationAdAbstract.h"

namespace Brightloop {

// A medium-rectangle unit: shown at once when loaded; a show asked before then shows nothing.
class BLMediationAdMrecAbstract : public BLMediationAdAbstract {
public:
    BLAdType adType() const override { return BLAdType::MREC; }
    bool IsReady() const override;

protected:
    virtual void LoadAd() = 0;
    virtual void ShowAd() = 0;
    virtual void HideAd() = 0;
    void LoadImpl() override { LoadAd(); }
    void ShowImpl() override;
    void HideImpl() override;
    void TriggerLoadedEventImpl() override;
    void TriggerDisplayedEventImpl() override;
    void TriggerClosedEventImpl() override;
    void TriggerClickedEventImpl() override;
    void TriggerImpressionEventImpl() override;
    void TriggerLoadFailedEventImpl() override;

    // Set by the loaded event and kept across a hide.
    bool _isMrecLoaded = false;
    bool _showMrecAsked = false;
    // True from the show of a loaded rectangle until HideImpl; a second show in between is only
    // logged.
    bool _isMrecShowing = false;
};

}  // namespace Brightloop
