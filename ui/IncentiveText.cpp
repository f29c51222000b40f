/*
 * Shows a one- or two-line text on demand and lets its owner fade it and put it back in place.
 * Start or Init, whichever runs first, records the resting position that ResetPosition returns to.
 * Init must run before SetAlpha has any effect, since it finds or adds the canvas group.
 */
#include "ui/IncentiveText.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Pellow {

VB_COMPONENT(IncentiveText);

void IncentiveText::Serialize(vb::FieldIO& io) {
    io("_textUpper", _textUpper);
    io("_textLower", _textLower);
    io("_vfx", _vfx);
}

void IncentiveText::Start() { EnsureStarted(); }

void IncentiveText::EnsureStarted() {
    // When Init came first, a later Start must stop here, or it would switch off a text that is
    // already on show.
    if (_started || _initiated) return;
    _started = true;
    if (auto* r = Rect()) _initialAnchoredPosition = r->anchoredPosition();
    gameObject()->SetActive(false);
}

vb::RectTransform* IncentiveText::Rect() const { return GetComponent<vb::RectTransform>(); }

static void WriteLine(vb::Text* text, const std::string& s) {
    if (!text) return;
    text->SetText(s);
    text->gameObject()->SetActive(!s.empty());
}

void IncentiveText::Init(const std::string& lowerText, const std::string& upperText) {
    if (!_started) {
        // Shown before its first frame: record where it sits before it is ever moved.
        _started = true;
        if (auto* r = Rect()) _initialAnchoredPosition = r->anchoredPosition();
    }
    _lowerText = lowerText;
    _upperText = upperText;
    WriteLine(_textLower.get(), lowerText);
    WriteLine(_textUpper.get(), upperText);
    gameObject()->SetActive(true);
    if (_vfx) _vfx->Play();
    _canvasGroup = GetComponent<vb::CanvasGroup>();
    if (!_canvasGroup) _canvasGroup = gameObject()->AddComponent<vb::CanvasGroup>();
    // From the second Init on, this undoes the fade that ended the previous showing; the first
    // keeps the group's own alpha.
    if (_initiated) _canvasGroup->SetAlpha(1);
    _initiated = true;
}

void IncentiveText::SetAlpha(float alpha) {
    if (_initiated && _canvasGroup) _canvasGroup->SetAlpha(alpha);
}

// Reads 1 until the first Init, when there is no group yet.
float IncentiveText::Alpha() const { return _canvasGroup ? _canvasGroup->alpha() : 1.0f; }

void IncentiveText::ResetPosition() {
    if (auto* r = Rect()) r->SetAnchoredPosition(_initialAnchoredPosition);
}

}  // namespace Pellow
