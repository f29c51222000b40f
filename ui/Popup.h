#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/ViewModel.h"

namespace Pellow {

// A modal dialog: its body (the holder) scales in when shown, and an optional backdrop (the scrim)
// fades in under it. Hiding switches the holder off at once and fades the scrim out; the screen's
// object goes off when that fade ends (without a scrim it stays on).
//
// The plain ViewModel Show and Hide (what ViewStack::HideAll uses) only switch the object and leave
// Showing() as it was.
class Popup : public ViewModel {
public:
    static constexpr float cStartScale = 0.965f;
    static constexpr float cScaleInSeconds = 1.0f;
    static constexpr float cScrimInSeconds = 0.2f;
    static constexpr float cScrimOutSeconds = 0.1f;

    void Serialize(vb::FieldIO& io) override;
    void OnEnable() override;

    void Show() override;
    void Hide() override;

    bool Showing() const { return _showing; }
    vb::GameObject* Holder() const { return _holder.get(); }
    vb::CanvasGroup* Scrim() const { return _scrimCanvasGroup.get(); }
    void SetHolder(vb::GameObject* holder) { _holder = holder; }
    void SetScrim(vb::CanvasGroup* scrim) { _scrimCanvasGroup = scrim; }

protected:
    // Runs once, the first time the object is enabled.
    virtual void OnFirstEnable();

    vb::Ref<vb::GameObject> _holder;
    vb::Ref<vb::CanvasGroup> _scrimCanvasGroup;
    bool _showing = false;

private:
    bool _enabledOnce = false;
};

}  // namespace Pellow
