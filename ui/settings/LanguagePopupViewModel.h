#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "ui/Popup.h"

namespace vb {
class Button;
class RectTransform;
class ScrollRect;
}  // namespace vb

namespace Pellow {

class LanguageButton;
class ResetScrollPanel;

// The language popup: a button with a flag per language (more are made from the template when
// there are too few), the current one tinted and scrolled into view.
class LanguagePopupViewModel : public Popup {
public:
    static constexpr float cSnapOffsetY = 380.0f;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Show() override;
    void FillLanguages();
    void UpdateButtonColours();
    void UpdateScrollPos();
    void SnapTo(vb::RectTransform* target);

    std::vector<LanguageButton*> Buttons() const;
    vb::Button* CloseButton() const { return _closeButton.get(); }
    vb::ScrollRect* ScrollRect() const { return _scrollRect.get(); }

private:
    std::vector<vb::Ref<LanguageButton>> _languageButtons;
    vb::Ref<LanguageButton> _buttonTemplate;
    vb::Ref<vb::RectTransform> _buttonContainer;
    vb::Ref<vb::ScrollRect> _scrollRect;
    vb::Ref<vb::RectTransform> _scrolledRect;
    vb::Ref<ResetScrollPanel> _resetScroll;
    vb::Ref<vb::Button> _closeButton;
};

}  // namespace Pellow
