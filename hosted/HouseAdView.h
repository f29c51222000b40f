#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Button;
class Text;
}  // namespace vb

namespace vb::hosted {

// One house-network placeholder on screen. A full-screen one has a close button; a rewarded one
// counts down its watch time (unscaled) and rewards only when the countdown has ended.
class HouseAdView : public Component {
public:
    std::string adUnitId;
    bool rewarded = false;
    float watchSeconds = 0.0f;
    Ref<Button> closeButton;
    Ref<Text> countdown;
    // Called once when closed, with whether the watch time was reached.
    std::function<void(bool)> onClosed;

    void Update() override;
    // What the close button does.
    void Close();
    bool watched() const { return _elapsed >= watchSeconds; }
    float remaining() const { return watchSeconds > _elapsed ? watchSeconds - _elapsed : 0.0f; }

private:
    float _elapsed = 0.0f;
    bool _closed = false;
};

}  // namespace vb::hosted
