/*
 * Builds a modal consent form out of plain UI objects and hands the player's choice to a callback
 * a single time. Show stacks a canvas, a shade, a panel, the texts and two buttons, then puts the
 * dialog component on the canvas root. Both buttons lead to Answer, which closes the form and
 * reports; Dismiss closes it silently. The stored callback doubles as the mark that the form is
 * still unanswered.
 */
#include "hosted/ConsentFormDialog.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vb::hosted {

VB_COMPONENT(ConsentFormDialog);

namespace {
// Interface units: the screen is 360 wide, as a phone is in device-independent units.
constexpr float kReferenceWidth = 360.0f;
// Above the game's screens and the house adverts: the form is modal.
constexpr int kSortingOrder = 2000;
const Color kInk(0.11f, 0.13f, 0.25f, 1.0f);

// The size is added to the span between the anchors: with anchors {0, 1} to {1, 1} and size {-24,
// 48} in the 300 wide panel, the title comes out 276 wide and 48 high.
GameObject* Child(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                  Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return go;
}

void Fill(GameObject* go, const Color& color) { go->AddComponent<Image>()->SetColor(color); }

void Label(GameObject* go, const std::string& text, int size, const Color& color) {
    auto* label = go->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(TextAnchor::MiddleCenter);
    // Labels take no part in hit tests, which leaves presses to the images behind them.
    label->SetRaycastTarget(false);
}

// Buttons hang from the panel's bottom centre. With x at 70 and -70 and a width of 120, they cover
// 10 to 130 on either side, a gap of 20 between them.
Button* ChoiceButton(GameObject* panel, const char* name, const char* caption, float x, const Color& color) {
    GameObject* go = Child(panel, name, {0.5f, 0}, {0.5f, 0}, {x, 50}, {120, 52});
    Fill(go, color);
    Label(Child(go, "Caption", {0, 0}, {1, 1}, {0, 0}, {0, 0}), caption, 20, Color::white());
    return go->AddComponent<Button>();
}
}  // namespace

ConsentFormDialog* ConsentFormDialog::Show(std::function<void(bool)> answered) {
    GameObject* root = GameObject::Create("ConsentForm");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->SetSortingOrder(kSortingOrder);
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({kReferenceWidth, 640.0f});
    scaler->SetMatchWidthOrHeight(0.0f);
    DontDestroyOnLoad(root);
    // The shade takes every press that misses the buttons.
    GameObject* shade = Child(root, "Shade", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Fill(shade, Color(0.0f, 0.0f, 0.0f, 0.6f));
    GameObject* panel = Child(shade, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    Fill(panel, Color(0.96f, 0.96f, 0.98f, 1.0f));
    Label(Child(panel, "Title", {0, 1}, {1, 1}, {0, -36}, {-24, 48}), "Your data, your choice", 22, kInk);
    Label(Child(panel, "Body", {0, 0.5f}, {1, 0.5f}, {0, 16}, {-32, 120}),
          "We and our partners store and read\ninformation on your device for\npersonalised ads and measurement.",
          14, kInk);
    // It sits on the root, so destroying its object takes the whole form along.
    auto* dialog = root->AddComponent<ConsentFormDialog>();
    dialog->_answered = std::move(answered);
    dialog->acceptButton = ChoiceButton(panel, "Accept", "Accept", 70, Color(0.16f, 0.55f, 0.30f, 1.0f));
    dialog->refuseButton = ChoiceButton(panel, "Refuse", "Refuse", -70, Color(0.45f, 0.47f, 0.52f, 1.0f));
    Ref<ConsentFormDialog> self(dialog);
    dialog->acceptButton->onClick.AddListener([self] { if (self) self->Answer(true); });
    dialog->refuseButton->onClick.AddListener([self] { if (self) self->Answer(false); });
    return dialog;
}

void ConsentFormDialog::Answer(bool accepted) {
    if (!_answered) return;
    // The callback is taken out and the form destroyed before the call, so the callback may show
    // another form, and a second press finds nothing left to answer. A moved-from function has no
    // specified content, hence the explicit null.
    auto answered = std::move(_answered);
    _answered = nullptr;
    Destroy(gameObject());
    answered(accepted);
}

void ConsentFormDialog::Dismiss() {
    _answered = nullptr;
    Destroy(gameObject());
}

}  // namespace vb::hosted
