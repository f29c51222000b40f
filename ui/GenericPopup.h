#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "ui/Popup.h"

namespace vb {
class Button;
class Text;
}  // namespace vb

namespace Pellow {

// The one shared message dialog: a title, a body and Close, OK and Cancel buttons, each running the
// callback stored for it. Used through UIService's error and confirmation popups.
class GenericPopup : public Popup {
public:
    // True from a show until one of the buttons is pressed.
    static inline bool IsOpen = false;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDestroy() override;

    void Show() override;
    // Texts "None", OK and Cancel off, their callbacks cleared (Close is left as it is).
    void Reset();
    void SetText(const std::string& title, const std::string& body);
    // Close on, with its callback; closes a popup that is open, so the next show opens afresh.
    void ShowCloseButton(std::function<void()> callback);
    void ShowOKButton(const std::string& label, std::function<void()> callback);
    void ShowCancelButton(std::function<void()> callback);

    void OnClosePressed();
    void OnCancelPressed();
    void OnOKPressed();

    vb::Text* Header() const { return _textHeader.get(); }
    vb::Text* Body() const { return _textBody.get(); }
    vb::Button* OKButton() const { return _buttonOK.get(); }
    vb::Button* CancelButton() const { return _buttonCancel.get(); }
    vb::Button* CloseButton() const { return _closeButton.get(); }
    // The OK button's label (the text among its children).
    vb::Text* OKLabel() const;

private:
    void Pressed(std::function<void()>& callback, const char* sound);

    vb::Ref<vb::Text> _textHeader;
    vb::Ref<vb::Text> _textBody;
    vb::Ref<vb::Button> _closeButton;
    vb::Ref<vb::Button> _buttonOK;
    vb::Ref<vb::Button> _buttonCancel;
    std::function<void()> _closeCallback;
    std::function<void()> _cancelCallback;
    std::function<void()> _okCallback;
};

}  // namespace Pellow
