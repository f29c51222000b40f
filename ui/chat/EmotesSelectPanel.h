#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class RectTransform;
}

namespace Pellow {

class EmoteButton;

// The panel of emotes above the chat's input bar. It opens and closes; picking an emote does nothing
// yet.
class EmotesSelectPanel : public vb::Component {
public:
    static constexpr float cPunch = 0.05f;
    static constexpr float cPunchSeconds = 0.5f;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Start() override;

    void Show();
    void Hide();
    void OnEmotePressed(EmoteButton* emoteButton);
    bool IsShown() const;

    const std::vector<vb::Ref<EmoteButton>>& EmoteButtons() const { return _emoteButtons; }

private:
    vb::Ref<EmoteButton> _emoteButtonTemplate;
    std::vector<vb::Ref<EmoteButton>> _emoteButtons;
    vb::Ref<vb::RectTransform> _viewport;
    bool _shown = false;  // shown before its first frame: the first frame does not hide it again
};

}  // namespace Pellow
