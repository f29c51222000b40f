/*
 * Drives the emote panel's opening and closing. Awake connects the emotes' buttons to
 * OnEmotePressed, Start hides the panel unless Show came first, and Show and Hide switch the
 * object and record the choice in _shown.
 */
#include "ui/chat/EmotesSelectPanel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/chat/EmoteButton.h"

namespace Pellow {

VB_COMPONENT(EmotesSelectPanel);

void EmotesSelectPanel::Serialize(vb::FieldIO& io) {
    io("_emoteButtonTemplate", _emoteButtonTemplate);
    io("_emoteButtons", _emoteButtons);
    io("_viewport", _viewport);
}

void EmotesSelectPanel::Awake() {
    vb::Ref<EmotesSelectPanel> self(this);
    for (auto& emote : _emoteButtons) {
        if (!emote) continue;
        vb::Ref<EmoteButton> pressed = emote;
        if (auto* button = emote->GetComponent<vb::Button>())
            button->onClick.AddListener([self, pressed] {
                if (self) self->OnEmotePressed(pressed.get());
            });
    }
}

void EmotesSelectPanel::Start() {
    if (!_shown) gameObject()->SetActive(false);
}

void EmotesSelectPanel::Show() {
    _shown = true;
    gameObject()->SetActive(true);
    // A punch still running from an earlier Show would leave the scale off 1, so it is stopped and
    // the scale reset before the new one starts.
    vb::Tween::Kill(transform());
    transform()->SetLocalScale({1, 1, 1});
    vb::DOPunchScale(transform(), {cPunch, cPunch, cPunch}, cPunchSeconds, 6, 0.5f);
}

void EmotesSelectPanel::Hide() {
    _shown = false;
    gameObject()->SetActive(false);
}

void EmotesSelectPanel::OnEmotePressed(EmoteButton*) {}

// Reads the object's active flag, not _shown.
bool EmotesSelectPanel::IsShown() const { return gameObject()->activeSelf(); }

}  // namespace Pellow
